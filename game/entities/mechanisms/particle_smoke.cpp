/*
 * Scales the particle system's lifetime and emission rate each frame from the values read in
 * Awake, so changes do not pile up.
 */
#include "game/entities/mechanisms/particle_smoke.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace Tolvar::Application::Entities {

void ParticleSmoke::Awake() {
    Particle::Awake();
    if (Engine::ParticleSystem* s = System()) {
        startLifeTime = s->startLifetime;
        startEmissionRate = s->rateOverTime;
    }
}

void ParticleSmoke::OnCreate() {
    // Without this the first frame would measure a jump from the old position.
    prevPos = GetTransform().Position();
}

void ParticleSmoke::Update() {
    Engine::ParticleSystem* s = System();
    if (!s)
        return;
    const Engine::Vector3 p = GetTransform().Position();
    speedFactor = (p - prevPos).Magnitude();
    prevPos = p;
    const float k = speedFactor * speedFactorModification + 1;
    const float scale = Engine::Time::TimeScale();
    // If the object moved 0.5 with a modification of 2, k is 2: half the life and twice the rate
    // at time scale 1.
    s->startLifetime = scale * startLifeTime / k;
    // A stopped clock would divide by zero, so emission is set to 0.
    s->rateOverTime = scale > 0 ? k * startEmissionRate / scale : 0;
}

}  // namespace Tolvar::Application::Entities
