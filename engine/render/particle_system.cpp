/*
 * Runs a particle emitter on the CPU, with live particles packed in the first count slots of a
 * fixed pool. Each Update passes scaled time to Simulate, which ages and moves the live particles
 * first and only then emits new ones, so a newborn is not moved until the next step. Bursts, the
 * steady rate and manual Emit calls all end in Spawn, which does nothing once the pool is full.
 * Stopping ends emission only, while pausing freezes the whole simulation.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/render_index.h"

namespace Engine {

// A changed maxParticles takes effect at the next Play or Emit. Shrinking the pool drops the
// particles beyond the new size, and a negative maximum gives an empty pool.
void ParticleSystem::Reserve() {
    const size_t want = static_cast<size_t>(std::max(0, maxParticles));
    if (particles.size() != want) {
        particles.resize(want);
        count = std::min(count, static_cast<int>(want));
    }
}

void ParticleSystem::Awake() {
    // The lowest bit is forced on because a xorshift state of zero would stay zero forever.
    // Shifting the seed first keeps seeds distinct: 4 gives 9 and 5 gives 11.
    rng = useAutoRandomSeed ? EffectsRandom::NextBits() | 1u : (static_cast<uint64_t>(randomSeed) << 1) | 1u;
    Reserve();
    if (playOnAwake)
        Play();
    RenderIndex::ComponentsChanged(Object(), nullptr);
}

void ParticleSystem::OnDestroy() {
    RenderIndex::ComponentsChanged(Object(), this);
}

float ParticleSystem::RandomValue() {
    // xorshift64*: cheap, seeded per system so seeded effects repeat exactly.
    rng ^= rng >> 12;
    rng ^= rng << 25;
    rng ^= rng >> 27;
    // Keeps the top 24 bits of the product, which a float holds exactly, so the result runs from 0
    // up to but not including 1.
    return static_cast<float>((rng * 2685821657736338717ull) >> 40) / static_cast<float>(1u << 24);
}

// On a system that is paused but still playing this resumes where it was; only after a stop or a
// finished run do the clock, bursts and delay start over.
void ParticleSystem::Play() {
    Reserve();
    if (!playing) {
        time = 0.0f;
        nextBurst = 0;
        emitAccumulator = 0.0f;
        delayLeft = startDelay;
    }
    playing = true;
    emitting = true;
    paused = false;
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    emitting = false;
    if (clear)
        count = 0;
}

void ParticleSystem::Emit(int n) {
    Reserve();
    for (int i = 0; i < n; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    if (count >= static_cast<int>(particles.size()))
        return;
    Vector3 pos, dir{0, 0, 1};
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            Vector3 d{RandomRange(-1, 1), RandomRange(-1, 1), RandomRange(-1, 1)};
            d = d.Normalized();
            // A unit vector has squared length 1, so a smaller result means the sample was too
            // short to normalise.
            if (d.SqrMagnitude() < 0.5f)
                d = {0, 1, 0};
            if (shape == ParticleShape::Hemisphere && d.z < 0)
                d.z = -d.z;
            pos = d * (radius * RandomValue());
            dir = d;
            break;
        }
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc: a quarter of the samples fall
            // within half the radius, which is a quarter of the area.
            const float a = RandomRange(0, 2 * Mathf::PI), r = std::sqrt(RandomValue());
            const float spread = std::tan(angle * Mathf::Deg2Rad);
            const Vector3 onDisc{std::cos(a) * r, std::sin(a) * r, 0};
            pos = onDisc * radius;
            // The tilt grows with distance from the axis: straight ahead at the centre, the full
            // cone angle at the rim.
            dir = Vector3{onDisc.x * spread, onDisc.y * spread, 1}.Normalized();
            break;
        }
        case ParticleShape::Circle: {
            const float a = RandomRange(0, 2 * Mathf::PI), r = std::sqrt(RandomValue());
            dir = {std::cos(a), std::sin(a), 0};
            pos = dir * (r * radius);
            break;
        }
        case ParticleShape::Box:
            pos = {RandomRange(-0.5f, 0.5f) * boxSize.x, RandomRange(-0.5f, 0.5f) * boxSize.y,
                   RandomRange(-0.5f, 0.5f) * boxSize.z};
            dir = {0, 0, 1};
            break;
        case ParticleShape::Mesh:
            if (shapeMesh && !shapeMesh->vertices.empty()) {
                const size_t i = std::min(shapeMesh->vertices.size() - 1,
                                          static_cast<size_t>(RandomValue() * shapeMesh->vertices.size()));
                pos = shapeMesh->vertices[i];
                dir = i < shapeMesh->normals.size() ? shapeMesh->normals[i] : Vector3{0, 1, 0};
            }
            break;
    }
    // The slot may hold a dead particle's data, so every field has to be written below.
    Particle& p = particles[count++];
    const float speed = Pick(startSpeed, startSpeedMax);
    p.position = pos;
    p.velocity = dir * speed;
    // World-space particles are converted once, at birth, and then ignore the object's movement;
    // local ones are converted on reading, in WorldPosition.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(p.velocity);
    }
    p.color = startColor;
    p.size = Pick(startSize, startSizeMax);
    p.lifetime = std::max(1e-3f, Pick(startLifetime, startLifetimeMax));
    p.age = 0.0f;
    p.rotation = RandomRange(0, 360);
}

void ParticleSystem::Simulate(float dt) {
    if (paused || dt <= 0.0f)
        return;
    // Age and move; dead particles are replaced by the last one (order does not matter).
    const Vector3 gravity{0, -9.81f * gravityModifier * dt, 0};
    for (int i = 0; i < count;) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put so that the particle moved in is aged too. With 5 alive and slot
            // 1 dead, particle 4 moves to slot 1 and is handled next.
            p = particles[--count];
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing || !emitting)
        return;
    if (delayLeft > 0.0f) {
        delayLeft -= dt;
        if (delayLeft > 0.0f)
            return;
        // Only the time left after the delay counts: a delay of 0.25 and a step of 1 leave 0.75 to
        // emit in.
        dt = -delayLeft;
    }
    const float before = time;
    time += dt;
    // Bursts must be listed in ascending time, since the loop stops at the first one still ahead.
    for (; nextBurst < static_cast<int>(bursts.size()) && bursts[nextBurst].time <= time; ++nextBurst)
        if (emissionEnabled && (bursts[nextBurst].time >= before || before == 0.0f))
            Emit(bursts[nextBurst].count);
    if (emissionEnabled && rateOverTime > 0.0f) {
        // Carries fractions between steps: at rate 10 and steps of 0.016 each adds 0.16, so the
        // seventh reaches 1.12, spawns one and keeps 0.12.
        emitAccumulator += rateOverTime * dt;
        const int n = static_cast<int>(emitAccumulator);
        emitAccumulator -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) Spawn();
    }
    if (time >= duration) {
        if (looping) {
            time = std::fmod(time, std::max(duration, 1e-3f));
            nextBurst = 0;
        } else {
            emitting = false;
            playing = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime() * simulationSpeed);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p.position
                                                             : GetTransform().TransformPoint(p.position);
}

}  // namespace Engine
