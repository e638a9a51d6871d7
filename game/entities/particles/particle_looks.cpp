#include "game/entities/particles/particle_looks.h"

#include <typeindex>

#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "game/entities/factory/particle_rollet.h"
#include "game/entities/particles/particle_family.h"

namespace Tolvar::Application::Entities {

namespace {

using Engine::Color;
using Engine::ParticleShape;
using Engine::ParticleSimulationSpace;
using Engine::ParticleSystem;
using Engine::ParticleSystemRenderer;

struct Look {
    ParticleShape shape = ParticleShape::Cone;
    float angle = 15.0f;  // cone half angle, degrees
    float radius = 0.05f;
    Engine::Vector3 box{1, 1, 1};
    float rate = 20.0f;
    int burst = 0;  // particles at the start of each play (emission on)
    float lifetime = 0.5f, lifetimeMax = -1.0f;
    float speed = 1.0f, speedMax = -1.0f;
    float size = 0.2f, sizeMax = -1.0f;
    float endSize = 1.0f;
    Color start = Color::White();
    Color end{1, 1, 1, 0};  // multiplies the start colour at the end of life
    float gravity = 0.0f;   // negative rises
    bool world = true;      // left behind by a moving car
    bool loop = true;
    bool playOnAwake = true;
    float duration = 5.0f;
    int max = 48;
    bool stretch = false;  // drawn as streaks along their motion
    float velocityScale = 0.0f;
};

Look LookOf(const Particle& p) {
    Look l;
    if (dynamic_cast<const ParticleSmoke*>(&p)) {
        // Exhaust: light grey puffs that swell, rise a little and fade.
        l.angle = 12, l.rate = 24, l.lifetime = 0.6f, l.lifetimeMax = 0.8f, l.speed = 0.8f, l.speedMax = 1.4f;
        l.size = 0.2f, l.sizeMax = 0.32f, l.endSize = 3.5f, l.gravity = -0.04f;
        l.start = {0.7f, 0.7f, 0.72f, 0.7f};
    } else if (dynamic_cast<const ParticleBoost*>(&p)) {
        // Flame: short-lived, bright yellow turning red, shrinking; it rides with the exhaust.
        l.angle = 8, l.radius = 0.08f, l.rate = 90, l.lifetime = 0.12f, l.lifetimeMax = 0.2f;
        l.speed = 5, l.speedMax = 7, l.size = 0.5f, l.sizeMax = 0.7f, l.endSize = 0.2f;
        l.start = {1, 0.85f, 0.3f, 0.95f}, l.end = {1, 0.35f, 0.1f, 0}, l.world = false, l.max = 40;
    } else if (dynamic_cast<const ParticleSpeed*>(&p)) {
        // Speed lines: white streaks from a slab ahead of the car rushing past it.
        l.shape = ParticleShape::Box, l.box = {3.2f, 1.6f, 0.5f}, l.rate = 60, l.lifetime = 0.35f;
        l.speed = 14, l.speedMax = 18, l.size = 0.07f, l.endSize = 1, l.start = {1, 1, 1, 0.85f};
        l.world = false, l.max = 32, l.stretch = true, l.velocityScale = 0.08f;
    } else if (dynamic_cast<const ParticleCrash*>(&p)) {
        // Crash: a burst of hot dust, then dark smoke from the wreck.
        l.shape = ParticleShape::Sphere, l.radius = 0.6f, l.rate = 14, l.burst = 36;
        l.lifetime = 0.7f, l.lifetimeMax = 1.3f, l.speed = 2, l.speedMax = 6, l.size = 0.3f, l.sizeMax = 0.6f;
        l.endSize = 2.2f, l.gravity = 0.3f, l.start = {0.95f, 0.62f, 0.25f, 0.95f};
        l.end = {0.3f, 0.3f, 0.3f, 0}, l.duration = 1000, l.max = 64;
    } else if (dynamic_cast<const ParticleBlow*>(&p)) {
        // Blast: one big ball of fire flung out, turning to dark smoke that hangs and rises.
        l.shape = ParticleShape::Sphere, l.radius = 0.8f, l.rate = 0, l.burst = 60, l.loop = false;
        l.lifetime = 0.8f, l.lifetimeMax = 1.6f, l.speed = 3, l.speedMax = 9, l.size = 0.6f, l.sizeMax = 1.1f;
        l.endSize = 2.8f, l.gravity = -0.15f, l.start = {1, 0.7f, 0.25f, 1};
        l.end = {0.25f, 0.25f, 0.25f, 0}, l.duration = 2, l.max = 80;
    } else if (dynamic_cast<const ParticleHoldBoost*>(&p)) {
        // Hold boost: a ring of cold light bursting out behind the car.
        l.shape = ParticleShape::Circle, l.radius = 0.8f, l.rate = 120, l.lifetime = 0.35f, l.speed = 3;
        l.size = 0.25f, l.endSize = 0.3f, l.start = {0.6f, 0.9f, 1, 0.9f}, l.world = false;
    } else if (dynamic_cast<const ParticleLaunch*>(&p)) {
        // Launch: blue jets.
        l.angle = 10, l.radius = 0.06f, l.rate = 70, l.lifetime = 0.15f, l.lifetimeMax = 0.25f;
        l.speed = 4, l.speedMax = 6, l.size = 0.25f, l.sizeMax = 0.4f, l.endSize = 0.2f;
        l.start = {0.55f, 0.85f, 1, 0.9f}, l.end = {0.4f, 0.5f, 1, 0}, l.world = false, l.max = 24;
    } else if (dynamic_cast<const ParticleSand*>(&p)) {
        // Sand thrown up behind a wheel, falling back.
        l.angle = 30, l.radius = 0.15f, l.rate = 60, l.lifetime = 0.4f, l.lifetimeMax = 0.7f;
        l.speed = 2, l.speedMax = 4, l.size = 0.2f, l.sizeMax = 0.35f, l.endSize = 2.2f, l.gravity = 1;
        l.start = {0.93f, 0.8f, 0.52f, 0.95f}, l.max = 48;
    } else if (dynamic_cast<const ParticleIce*>(&p)) {
        // Ice: a fine glitter.
        l.angle = 25, l.radius = 0.15f, l.rate = 35, l.lifetime = 0.3f, l.lifetimeMax = 0.5f;
        l.speed = 1.5f, l.speedMax = 3, l.size = 0.1f, l.sizeMax = 0.18f, l.endSize = 0.6f, l.gravity = 0.5f;
        l.start = {0.85f, 0.95f, 1, 0.95f}, l.max = 24;
    } else if (dynamic_cast<const ParticleRollet*>(&p)) {
        // A factory door's glow: warm motes rising from a strip along the door's foot (the strip's
        // length on the system's y, which the door turns along its width; the door's
        // own settings give its lifetime, rate and size for the closed and the opening door).
        l.shape = ParticleShape::Box, l.box = {0.15f, 4.6f, 0.1f}, l.speed = 0.6f, l.speedMax = 1.2f;
        l.size = 0.35f, l.endSize = 0.4f, l.start = {1, 0.86f, 0.4f, 0.85f}, l.end = {1, 0.6f, 0.2f, 0};
        l.gravity = -0.02f, l.rate = 28, l.lifetime = 0.9f, l.max = 160;
    } else if (dynamic_cast<const ParticleRolletSmoke*>(&p)) {
        // The door's opening: one burst of pale dust shaken from the rolled panel, drifting down.
        l.shape = ParticleShape::Box, l.box = {0.2f, 4.6f, 0.2f}, l.rate = 0, l.burst = 40, l.loop = false;
        l.duration = 0.5f, l.lifetime = 0.9f, l.lifetimeMax = 1.5f, l.speed = 0.4f, l.speedMax = 1.2f;
        l.size = 0.35f, l.sizeMax = 0.6f, l.endSize = 3, l.gravity = 0.08f;
        l.start = {0.82f, 0.78f, 0.72f, 0.8f}, l.max = 48;
    } else if (dynamic_cast<const ParticleLuckyBox*>(&p)) {
        // Lucky box: one burst of gold sparks with a purple glow, thrown out and up, falling back.
        l.shape = ParticleShape::Sphere, l.radius = 0.45f, l.rate = 0, l.burst = 70;
        l.lifetime = 0.8f, l.lifetimeMax = 1.5f, l.speed = 4, l.speedMax = 9, l.size = 0.3f, l.sizeMax = 0.6f;
        l.endSize = 0.35f, l.gravity = 0.9f, l.start = {1, 0.93f, 0.45f, 1}, l.end = {0.8f, 0.5f, 1, 0};
        l.loop = false, l.playOnAwake = false, l.duration = 1.5f, l.max = 72;
    } else {
        l.max = -1;  // no look of its own
    }
    return l;
}

}  // namespace

void ApplyParticleLook(const Particle& particle, ParticleSystem& s) {
    const Look l = LookOf(particle);
    if (l.max < 0)
        return;
    s.shape = l.shape;
    s.angle = l.angle;
    s.radius = l.radius;
    s.boxSize = l.box;
    s.rateOverTime = l.rate;
    s.bursts.clear();
    if (l.burst > 0)
        s.bursts.push_back({0.0f, l.burst});
    s.startLifetime = l.lifetime;
    s.startLifetimeMax = l.lifetimeMax;
    s.startSpeed = l.speed;
    s.startSpeedMax = l.speedMax;
    s.startSize = l.size;
    s.startSizeMax = l.sizeMax;
    s.endSizeMultiplier = l.endSize;
    s.startColor = l.start;
    s.endColor = l.end;
    s.gravityModifier = l.gravity;
    s.simulationSpace = l.world ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
    s.looping = l.loop;
    s.playOnAwake = l.playOnAwake;
    s.duration = l.duration;
    s.maxParticles = l.max;
    if (auto* r = s.Object().GetComponent<ParticleSystemRenderer>()) {
        r->renderMode =
            l.stretch ? Engine::ParticleRenderMode::Stretch : Engine::ParticleRenderMode::Billboard;
        r->velocityScale = l.velocityScale;
        r->lengthScale = l.stretch ? 1.0f : r->lengthScale;
    }
}

}  // namespace Tolvar::Application::Entities
