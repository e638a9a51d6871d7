/*
 * Wraps one particle system, found on first use and cached, and switches its emission. Awake gives
 * the system the look of its kind before other code reads its values, and disabling the entity
 * clears what was emitted.
 */
#include "game/entities/particle.h"

#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "framework/helpers/extensions.h"
#include "game/entities/particles/particle_family.h"
#include "game/entities/particles/particle_looks.h"

namespace Tolvar::Application::Entities {

Engine::ParticleSystem* Particle::System() {
    if (!system)
        system = Object().GetComponentInChildren<Engine::ParticleSystem>(true);
    return system;
}

void Particle::Awake() {
    if (Engine::ParticleSystem* s = System())
        ApplyParticleLook(*this, *s);
}

void Particle::OnDisable() {
    Entity::OnDisable();
    // Uses the cached pointer rather than System(), so disabling does not start a search.
    if (system)
        system->Clear();
}

void Particle::SetEmission(bool enable) {
    Engine::ParticleSystem* s = System();
    if (!s)
        return;
    // Read before the switch, so that enabling an effect that is already on does not restart it
    // and repeat its burst.
    const bool was = ParticleSystem_Emission::GetEmission(*s);
    ParticleSystem_Emission::SetEmission(*s, enable);
    // A system with bursts starts over when switched on, so each switch-on gives its burst.
    if (enable && !was && !s->bursts.empty()) {
        // The burst sits at time 0 of a play, so the system has to be stopped and played again to
        // reach it.
        s->Stop(false);
        s->Play();
    }
}

void Particle::PlayParticle() {
    if (Engine::ParticleSystem* s = System())
        s->Play();
}

void ParticleLuckyBox::OnEnable() {
    Particle::OnEnable();
    if (Engine::ParticleSystem* s = System())
        s->Stop(true);
}

}  // namespace Tolvar::Application::Entities
