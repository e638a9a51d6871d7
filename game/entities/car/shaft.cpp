/*
 * Places the shaft from the two wheels' world positions, and leaves it alone while either wheel is
 * unset.
 */
#include "game/entities/car/shaft.h"

#include "engine/core/transform.h"
#include "game/entities/car/wheel.h"

namespace Tolvar::Application::Entities {

void Shaft::Update() {
    if (!wheel1 || !wheel2)
        return;
    const Engine::Vector3 a = wheel1->GetTransform().Position(), b = wheel2->GetTransform().Position();
    GetTransform().SetPosition((a + b) * 0.5f);
    // Wheels within 0.0001 of each other give no direction to face, so the last rotation stays.
    if ((a - b).SqrMagnitude() > 1e-8f)
        GetTransform().LookAt(a);
}

}  // namespace Tolvar::Application::Entities
