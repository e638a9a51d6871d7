#pragma once
// Particle effects of the world: an entity that wraps the first particle system found on its
// object or below it, and switches its emission. The family's kinds differ in their pools,
// templates and looks (game/entities/particles/): each kind's look is given to its system when
// the entity first wakes, so a template only names the kind, its system and its renderer.
#include "framework/managers/pool.h"
#include "game/entities/entity.h"

namespace Engine {
class ParticleSystem;
}

namespace Tolvar::Application::Entities {

class Particle : public Entity, public IPoolable {
public:
    int GetPoolStartElementsCount() override { return 50; }

    Engine::ParticleSystem* System();
    virtual void EnableEmission() { SetEmission(true); }
    virtual void DisableEmission() { SetEmission(false); }
    virtual void SetEmission(bool enable);
    virtual void PlayParticle();

    void Awake() override;
    // Back in its pool: what it had emitted goes with it, so a copy handed out elsewhere starts
    // clean.
    void OnDisable() override;

private:
    Engine::ParticleSystem* system = nullptr;
};

class ParticleSand : public Particle {};
class ParticleIce : public Particle {};

}  // namespace Tolvar::Application::Entities
