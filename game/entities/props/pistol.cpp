/*
 * Times a pistol's shots and flies the projectiles they launch. Pistol::OnCreate sets up a looping
 * delay that calls StartShoot until StopShoot ends it; a shot takes a Projectile from the pool,
 * places it at the pistol and calls Launch. A projectile's OnEnable has to come before its
 * OnCreate and Launch, because it finds the body and trail they use.
 */
#include "game/entities/props/pistol.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "framework/managers/pools_manager.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void Pistol::OnCreate() {
    Node::OnCreate();
    StopTweens(false, false);
    Delay(Engine::Random::Range(timeBetweenShoot.x, timeBetweenShoot.y), [this] { StartShoot(); });
    Loops();
    Sequence();
}

void Pistol::OnDestroy() {
    Node::OnDestroy();
    StopShoot();
}

// The test is made at the time of each shot, since a pistol can be put away after its loop was set
// up.
void Pistol::StartShoot() {
    // The pistol on the side away from the police is put away, and stays quiet.
    if (!IsActiveAndEnabled())
        return;
    Events::PistolShoot.Call(this);
    if (::Tolvar::Managers::PoolsManager::GetPools<Projectile>().empty())
        return;  // a world without the shot's template: the bang only
    const Engine::Vector3 at = GetTransform().Position();
    const Engine::Vector3 forward = GetTransform().Forward();
    auto* projectile = ::Tolvar::Managers::PoolsManager::CreateElement<Projectile>(
        [at](::Tolvar::Entities::Node* node) { node->GetTransform().SetPosition(at); });
    projectile->Launch(forward);
}

void Pistol::StopShoot() {
    StopTweens(false, false);
}

void Projectile::OnEnable() {
    Node::OnEnable();
    rb = Object().GetComponent<Engine::Rigidbody>();
    if (rb)
        rb->SetIsKinematic(false);
    trailRenderer = Object().GetComponent<Engine::TrailRenderer>();
    if (trailRenderer)
        trailRenderer->SetEnabled(false);
}

void Projectile::OnCreate() {
    Node::OnCreate();
    if (trailRenderer) {
        // Points left from the last flight are dropped before the trail shows, or it would draw a
        // streak from that flight's end to the new start.
        trailRenderer->Clear();
        trailRenderer->SetEnabled(true);
    }
}

void Projectile::Launch(Engine::Vector3 direction) {
    if (rb)
        rb->SetVelocity(direction * velocity);
    // At the default speed of 50 and a life of 1 s, an unhindered shot covers about 50 m.
    Delay(lifeTime, [this] {
        if (trailRenderer)
            trailRenderer->SetEnabled(false);
        Destroy();
    });
    Sequence();
}

}  // namespace Tolvar::Application::Entities
