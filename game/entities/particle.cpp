#include "game/entities/particle.h"

#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "framework/helpers/extensions.h"

namespace Tolvar::Application::Entities {

Engine::ParticleSystem* Particle::System() {
    if (!system)
        system = Object().GetComponentInChildren<Engine::ParticleSystem>(true);
    return system;
}

void Particle::SetEmission(bool enable) {
    if (Engine::ParticleSystem* s = System())
        ParticleSystem_Emission::SetEmission(*s, enable);
}

void Particle::PlayParticle() {
    if (Engine::ParticleSystem* s = System())
        s->Play();
}

}  // namespace Tolvar::Application::Entities
