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

namespace Engine {
class Light;
}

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

// A blast: one burst of fire and smoke with a flash of light (`point`, 3 down to 0 over
// `lightTime`); back to its pool 4 s after it was taken out.
class ParticleBlow : public Particle {
public:
    static constexpr float defaultLightTime = 0.5f;
    static constexpr float lifeTime = 4.0f;
    static constexpr float flashIntensity = 3.0f;

    Engine::Light* point = nullptr;
    float lightTime = defaultLightTime;

    int GetPoolStartElementsCount() override { return 5; }
    void OnCreate() override;
};

class ParticleBoost : public Particle {};
class ParticleCrash : public Particle {};
class ParticleLaunch : public Particle {};
class ParticleSpeed : public Particle {};

// The lucky box's burst: one shot of gold and purple sparks when the box is blown open. Quiet
// until then, whatever its system did when it woke; at most one box stands at a finish.
class ParticleLuckyBox : public Particle {
public:
    int GetPoolStartElementsCount() override { return 2; }
    void OnEnable() override;
};

}  // namespace Tolvar::Application::Entities
