#pragma once
// CPU particles: emission by rate and bursts from a shape, lifetime, start size/speed/colour,
// gravity and colour/size over lifetime. Particles live in a pool sized by maxParticles, so a
// running system allocates nothing. ParticleSystemRenderer draws them as camera-facing quads.
#include <cstdint>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/render/renderer.h"

namespace Engine {

enum class ParticleShape : int { Sphere = 0, Hemisphere = 1, Cone = 2, Box = 3, Mesh = 4, Circle = 5 };
enum class ParticleSimulationSpace : int { Local = 0, World = 1 };

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
        float rotation;
    };

    // Main module.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startLifetimeMax = -1.0f;  // >= 0: random between startLifetime and this
    float startSpeed = 5.0f;
    float startSpeedMax = -1.0f;
    float startSize = 1.0f;
    float startSizeMax = -1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    float simulationSpeed = 1.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;
    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape (in the object's space).
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half angle, degrees
    Vector3 boxSize{1, 1, 1};
    const Mesh* shapeMesh = nullptr;
    // Over lifetime: linear from start to end multipliers.
    Color endColor = Color::White();  // multiplies startColor at the end of life
    float endSizeMultiplier = 1.0f;

    void Play();
    void Stop(bool clear = false);  // stops emitting; clear also removes live particles
    void Pause() { paused = true; }
    void Clear() { count = 0; }
    void Emit(int n);
    // Advances by dt seconds of scaled time (the Update hook calls it with Time::DeltaTime()).
    void Simulate(float dt);
    bool IsPlaying() const { return playing && !paused; }
    bool IsEmitting() const { return playing && emitting; }
    bool IsAlive() const { return IsPlaying() || count > 0; }
    int ParticleCount() const { return count; }
    const Particle& ParticleAt(int i) const { return particles[i]; }
    float Time() const { return time; }
    void SetTime(float t) { time = t; }
    // World position of a particle (local-space systems follow their object).
    Vector3 WorldPosition(const Particle& p) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Reserve();
    void Spawn();
    float RandomValue();
    float RandomRange(float a, float b) { return a + (b - a) * RandomValue(); }
    float Pick(float minValue, float maxValue) {
        return maxValue >= 0 ? RandomRange(minValue, maxValue) : minValue;
    }

    std::vector<Particle> particles;
    int count = 0;
    bool playing = false;
    bool paused = false;
    bool emitting = false;
    float time = 0.0f;
    float emitAccumulator = 0.0f;
    float delayLeft = 0.0f;
    uint64_t rng = 0x853C49E6748FEA9Bull;
    int nextBurst = 0;
};

enum class ParticleRenderMode : int {
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4
};

class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer() {
        drawKind = RendererKind::Particles;
        shadowCastingMode = ShadowCastingMode::Off;
        receiveShadows = false;
    }
    int alignment = 0;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    int sortMode = 0;
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    float cameraVelocityScale = 0.0f;
    float normalDirection = 1.0f;
    float shadowBias = 0.0f;
    float sortingFudge = 0.0f;
    float minParticleSize = 0.0f;
    float maxParticleSize = 0.5f;  // fraction of the view height
    Vector3 pivot;
    Vector3 flip;
    int maskInteraction = 0;
    Material* trailMaterial = nullptr;
    bool enableGPUInstancing = false;
    bool allowRoll = true;
};

}  // namespace Engine
