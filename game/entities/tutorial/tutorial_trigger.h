#pragma once
// The tutorial's pause: on the tutorial level, the first time since the application started
// that a collider on the "Character" layer (a car) enters it, TutorialTriggerConnected is raised
// (the drive freezes in slow motion and the instruction shows).
#include <string_view>

#include "game/entities/entity.h"

namespace Engine {
class Collider;
}

namespace Tolvar::Application::Entities::Tutorial {

class TutorialTrigger : public Entity {
public:
    static constexpr std::string_view characterLayerName = "Character";

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Tolvar::Application::Entities::Tutorial
