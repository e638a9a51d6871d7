/*
 * Bursts the crate by handing its walls and coins over to physics, and keeps the manager's one
 * spawn point pointer in step with the point that is enabled.
 */
#include "game/entities/chests/lucky_box.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/managers/lucky_box_manager.h"

namespace Tolvar::Application::Entities {

void LuckyBox::Open() {
    if (explosionParticle)
        explosionParticle->Play();
    const Engine::Vector3 at = GetTransform().Position() + boxExplosionPoint;
    for (Engine::Rigidbody* wall : luckyBoxWalls) {
        if (!wall)
            continue;
        // The wall is released before the impulse, because a kinematic body does not respond to
        // forces.
        wall->SetIsKinematic(false);
        wall->SetUseGravity(true);
        wall->AddExplosionForce(explosionForce, at, explosionRadius, explosionUpwardsModifier,
                                Engine::ForceMode::Impulse);
    }
    for (Engine::Rigidbody* coin : luckyBoxCoins) {
        if (!coin)
            continue;
        coin->SetIsKinematic(false);
        coin->SetUseGravity(true);
    }
}

void LuckyBoxSpawnPoint::OnEnable() {
    Entity::OnEnable();
    Managers::LuckyBoxManager::luckyBoxSpawnPoint = this;
}

void LuckyBoxSpawnPoint::OnDisable() {
    // Another point may have registered since; its pointer must survive this one being disabled.
    if (Managers::LuckyBoxManager::luckyBoxSpawnPoint == this)
        Managers::LuckyBoxManager::luckyBoxSpawnPoint = nullptr;
    Entity::OnDisable();
}

}  // namespace Tolvar::Application::Entities
