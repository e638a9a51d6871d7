#pragma once
// The glow along a roller door: looping while a car is left to win, a short burst when the door
// opens (the open settings for 0.1 s, then off), off once every car is owned. The smoke of the
// door's opening is a particle kind of its own.
#include "game/entities/particle.h"
#include "game/serialization/factory_records.h"

namespace Tolvar::Application::Entities {

class ParticleRollet : public Particle {
public:
    using RolletParticleSettings = Application::RolletParticleSettings;

    static constexpr float openRolletParticleDuration = 0.1f;

    RolletParticleSettings openRolletSettings;
    RolletParticleSettings closeRolletSettings;

    void OnCreate() override;
    void SetRolletProperties(const RolletParticleSettings& settings);
    void ActivateRolletOpenParticle();
    void ActivateRolletClosedParticle();
    void DeactivateParticle();
};

// Still until the door opens: a block laid with the factory must not puff at once.
class ParticleRolletSmoke : public Particle {
public:
    void OnCreate() override;
};

}  // namespace Tolvar::Application::Entities
