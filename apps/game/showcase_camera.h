#pragma once
// A chase camera behind and above the car. It follows the car's heading and place with
// exponential smoothing, so turns swing it round gently and bumps do not shake it.
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace Engine {
class Transform;
}

namespace Tolvar {

class ShowcaseChaseCamera : public Engine::Component {
public:
    Engine::Transform* target = nullptr;
    // While set and true, the camera swings round to the car's side (the finish).
    const bool* celebrate = nullptr;
    float distance = 9.5f;
    float height = 6.6f;
    float lookAhead = 3.0f;   // metres in front of the car the camera looks at
    float followRate = 5.0f;  // 1/s
    float turnRate = 2.8f;    // 1/s

    // Jumps to the resting place behind the target (at start and after a reset).
    void Snap();
    void LateUpdate() override;

private:
    float Heading() const;
    Engine::Vector3 Wanted(float yaw) const;

    float yaw = 0;
    float swing = 0;  // degrees added to the heading
    Engine::Vector3 position;
    Engine::Vector3 focus;
    bool placed = false;
};

}  // namespace Tolvar
