#pragma once
// A decoration on a button that catches the eye every few seconds: it plays its animation once
// when enabled and again every 3 s. Without a skeletal animation beside it (no art for it), the
// decoration gives the same rhythm as a short pulse of its own scale.
#include <string>

#include "engine/core/scene_object.h"
#include "framework/entities/node.h"

namespace Tolvar::Entities {
class Spine;
}

namespace Tolvar::Application::Entities {

class ButtonBlinkSpine : public ::Tolvar::Entities::Node {
public:
    static constexpr float repeatDelay = 3.0f;

    ::Tolvar::Entities::Spine* spine = nullptr;
    std::string animationName = "button_yellow";

    // Glints over the top-right corner of `button` ("Skeletons/Sparkles"), replaying every 3 s.
    static ButtonBlinkSpine& Decorate(Engine::SceneObject& button);

    void OnEnable() override;
    void RunAnimation();

private:
    void Replay();
    void Pulse();
};

}  // namespace Tolvar::Application::Entities
