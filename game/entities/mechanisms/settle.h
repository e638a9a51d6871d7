#pragma once
// Pooled pieces of a block come back with their stored pose already written; a kinematic body
// may still hold a move aimed at its last life's place. Aiming it at where it stands now drops
// that move.
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace Tolvar::Application::Entities {

inline void Settle(Engine::Rigidbody& body) {
    body.SetVelocity({});
    body.SetAngularVelocity({});
    if (body.IsKinematic()) {
        body.MovePosition(body.GetTransform().Position());
        body.MoveRotation(body.GetTransform().Rotation());
    }
}

}  // namespace Tolvar::Application::Entities
