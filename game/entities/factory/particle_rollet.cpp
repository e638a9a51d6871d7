#include "game/entities/factory/particle_rollet.h"

#include "engine/render/particle_system.h"
#include "game/entities/particles/particle_looks.h"
#include "game/managers/skin_manager.h"

namespace Tolvar::Application::Entities {

// A door's systems are parts of the finish block, added after the entity woke: the look is
// given once the block is built.
void ParticleRollet::OnCreate() {
    Particle::OnCreate();
    if (Engine::ParticleSystem* system = System())
        ApplyParticleLook(*this, *system);
    if (Managers::SkinManager::IsAllSkinsUnlocked())
        DeactivateParticle();
    else
        ActivateRolletClosedParticle();
}

void ParticleRollet::SetRolletProperties(const RolletParticleSettings& settings) {
    Engine::ParticleSystem* system = System();
    if (!system)
        return;
    system->looping = settings.isLoop;
    system->startLifetime = settings.lifeTime;
    system->simulationSpeed = settings.simulationSpeed;
    system->rateOverTime = settings.rateOverTime;
    // The engine's particles are square: the x size stands for all three.
    system->startSize = settings.startSizeX;
}

void ParticleRollet::ActivateRolletOpenParticle() {
    SetRolletProperties(openRolletSettings);
    EnableEmission();
    PlayParticle();
    Delay(openRolletParticleDuration, [this] { DeactivateParticle(); });
    Sequence();
}

void ParticleRollet::ActivateRolletClosedParticle() {
    SetRolletProperties(closeRolletSettings);
    EnableEmission();
    PlayParticle();
}

void ParticleRollet::DeactivateParticle() {
    DisableEmission();
}

void ParticleRolletSmoke::OnCreate() {
    Particle::OnCreate();
    if (Engine::ParticleSystem* system = System()) {
        ApplyParticleLook(*this, *system);
        system->Stop(true);
    }
}

}  // namespace Tolvar::Application::Entities
