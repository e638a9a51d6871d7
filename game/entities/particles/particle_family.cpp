/*
 * Adds behaviour to three particle kinds on top of the shared Particle wrapper. Smoke rescales its
 * system every frame from the distance moved, the hold boost drives a ring along with its
 * emission, and the blast plays once with a fading light and then destroys itself.
 */
#include "game/entities/particles/particle_family.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "game/entities/mechanisms/scalable_child.h"

namespace Tolvar::Application::Entities {

void ParticleSmoke::Awake() {
    // Must come first: it applies the look whose lifetime and rate are recorded below as the base
    // values.
    Particle::Awake();
    if (Engine::ParticleSystem* s = System()) {
        startLifeTime = s->startLifetime;
        startEmissionRate = s->rateOverTime;
    }
    prevPos = GetTransform().Position();
}

void ParticleSmoke::OnEnable() {
    Particle::OnEnable();
    // A copy handed out somewhere new has not moved there.
    prevPos = GetTransform().Position();
}

void ParticleSmoke::Update() {
    Engine::ParticleSystem* s = System();
    const Engine::Vector3 position = GetTransform().Position();
    speedFactor = (position - prevPos).Magnitude();
    // Updated before the early return, so movement during a pause does not show up as one big jump
    // afterwards.
    prevPos = position;
    const float scale = Engine::Time::TimeScale();
    if (!s || scale <= 0.0f)
        return;
    // At time scale 1, a move of 0.1 gives k = 9: a base lifetime of 0.6 drops to about 0.067 and
    // a rate of 24 rises to 216. Working from the stored base values keeps the change from
    // compounding.
    const float k = speedFactor * speedFactorModification + 1.0f;
    s->startLifetime = scale * startLifeTime / k;
    s->rateOverTime = k * startEmissionRate / scale;
}

void ParticleHoldBoost::Awake() {
    Particle::Awake();
    if (!ring)
        ring = Object().GetComponentInChildren<ScalableChild>(true);
    if (!ring)
        return;
    if (!ring->moveFinishPosition)
        if (Engine::Transform* end = GetTransform().Find(ringEndName))
            ring->moveFinishPosition = end->Object().GetComponent<::Tolvar::Entities::Node>();
    // Hides the ring and sets the pose its first start grows from.
    ring->ResetAnimation();
}

void ParticleHoldBoost::SetEmission(bool enable) {
    Particle::SetEmission(enable);
    // Unlike the burst restart in the base class, this runs on every enabling call, even if
    // emission was already on.
    if (enable && ring)
        ring->StartAnimation();
}

void ParticleBlow::OnCreate() {
    Particle::OnCreate();
    if (!point)
        point = Object().GetComponentInChildren<Engine::Light>(true);
    StopTweens(false, false);
    PlayParticle();
    if (point) {
        point->intensity = flashIntensity;
        Engine::Light* light = point;
        Value(lightTime, flashIntensity, 0, [light](float v) { light->intensity = v; });
        // Closes the flash as a sequence of its own, so the wait below does not queue behind it;
        // in one chain the blast would last 0.5 + 4 = 4.5 seconds.
        Sequence();
    }
    Delay(lifeTime, [this] { Destroy(); });
    Sequence();
}

}  // namespace Tolvar::Application::Entities
