#pragma once
// A trigger volume on a track block that reframes the main camera when the user's car enters
// it: to its own framing (offset, rotation, field of view), or with `restoreToDefault` back to
// the driving framing (the hold-boost one while a hold boost runs). The tween runs in game time,
// so it slows down in slow motion. The trigger then switches itself off until its block is
// built again; a bot's car changes nothing.
#include "engine/core/vector.h"
#include "engine/tween/ease.h"
#include "framework/entities/node.h"

namespace Engine {
class Collider;
}

namespace Tolvar::Application::Entities {

class CameraTrigger : public ::Tolvar::Entities::Node {
public:
    bool restoreToDefault = false;
    Engine::Vector3 offset;
    Engine::Vector3 rotation;
    float fov = 60;
    float time = 0;
    Engine::Ease easing = Engine::Ease::Unset;

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Tolvar::Application::Entities
