#pragma once
// The light bar of a police car: a red and a blue flasher pulsing in turn (each shrinks to half
// over `animationTime` and grows back, the blue one `animationTime` later), on real time so slow
// motion never slows them, both holders turned to the camera every frame.
#include "framework/entities/node.h"

namespace Engine {
class Transform;
}

namespace Tolvar::Application::Entities {

class PoliceFlasher : public ::Tolvar::Entities::Node {
public:
    static constexpr float defaultAnimationTime = 0.2f;

    Engine::Transform* redFlasherHolder = nullptr;
    Engine::Transform* blueFlasherHolder = nullptr;
    float animationTime = defaultAnimationTime;
    ::Tolvar::Entities::Node* redFlasher = nullptr;
    ::Tolvar::Entities::Node* blueFlasher = nullptr;

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void StartFlasherAnimation(::Tolvar::Entities::Node* flasher, float startDelay);
};

}  // namespace Tolvar::Application::Entities
