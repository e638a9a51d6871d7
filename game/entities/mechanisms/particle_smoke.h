#pragma once
// Exhaust smoke that follows the car's speed: every frame, with m the distance moved since the
// last frame, the particles live startLifeTime / (m * speedFactorModification + 1) (times the time
// scale) and are emitted (m * speedFactorModification + 1) times as often (over the time scale),
// so a fast car leaves a short dense trail and a standing one a slow lazy puff.
#include "game/entities/particle.h"
#include "game/serialization/mechanism_records.h"

namespace Tolvar::Application::Entities {

class ParticleSmoke : public Particle {
public:
    Engine::Vector3 prevPos;
    float speedFactor = 0;
    float startEmissionRate = 0;
    float startLifeTime = 0;
    float speedFactorModification = ParticleSmokeRecord::defaultSpeedFactorModification;

    void Awake() override;
    void OnCreate() override;
    void Update() override;
};

}  // namespace Tolvar::Application::Entities
