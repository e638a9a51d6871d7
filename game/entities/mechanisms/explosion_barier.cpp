/*
 * Collects the rigid bodies below the object when created and holds that list for the first
 * Explode call, which throws every piece at once.
 */
#include "game/entities/mechanisms/explosion_barier.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace Tolvar::Application::Entities {

void ExplosionBarier::OnCreate() {
    wasExplosion = false;
    // The pieces' poses are the block's stored values; they stand weightless until hit.
    barierParts.clear();
    Object().GetComponentsInChildren<Engine::Rigidbody>(barierParts, true);
    for (Engine::Rigidbody* body : barierParts) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        // Speed left over from before would let a weightless piece drift away.
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

void ExplosionBarier::Explode(Engine::Vector3 direction) {
    if (wasExplosion)
        return;
    wasExplosion = true;
    direction += lift;
    for (Engine::Rigidbody* body : barierParts) {
        body->SetUseGravity(true);
        body->WakeUp();
        // Direction (0, 0, 1) at the default force gives an impulse of (0, 6, 20), so lighter
        // pieces fly off faster.
        body->AddForce(direction * force, Engine::ForceMode::Impulse);
    }
}

}  // namespace Tolvar::Application::Entities
