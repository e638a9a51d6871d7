#pragma once
// The particle kinds of the car and the track. Each is its own kind so that it has its own pool
// and template ("Prefabs/Particles/..."); each gives its system its look when first woken
// (particle_looks.h), before anything reads the system's values.
//
// ParticleSmoke follows its own motion: the farther it moved since the last frame (m metres),
// the shorter its puffs live and the more of them it emits, so a fast car leaves a thin streak
// and a standing one a lazy cloud:
//   start lifetime = time scale * startLifeTime / (m * speedFactorModification + 1)
//   emission rate  = (m * speedFactorModification + 1) * startEmissionRate / time scale
// While time stands still (scale 0) the system is left as it is.
#include "engine/core/vector.h"
#include "game/entities/particle.h"

namespace Tolvar::Application::Entities {

class ScalableChild;

class ParticleSmoke : public Particle {
public:
    static constexpr float defaultSpeedFactorModification = 80.0f;

    Engine::Vector3 prevPos;
    float speedFactor = 0.0f;  // metres moved during the last frame
    float startEmissionRate = 0.0f;
    float startLifeTime = 0.0f;
    float speedFactorModification = defaultSpeedFactorModification;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

// The hold boost's burst: enabling its emission also sends its ring (the ScalableChild below it)
// out, growing and fading, to the ring's end node ("ring.end", a sibling of the ring) unless
// the ring names another.
class ParticleHoldBoost : public Particle {
public:
    static constexpr const char* ringEndName = "ring.end";

    ScalableChild* ring = nullptr;

    void Awake() override;
    void SetEmission(bool enable) override;
};

class ParticleBoost : public Particle {};
class ParticleCrash : public Particle {};
class ParticleLaunch : public Particle {};
class ParticleSpeed : public Particle {};

}  // namespace Tolvar::Application::Entities
