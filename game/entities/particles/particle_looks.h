#pragma once
// The look of each particle kind: shape, rate, lifetime, size and colour over life, written into
// the kind's system (and its renderer, when there is one on the same object) once, when the
// particle entity first wakes. Kinds without a look of their own (the plain Particle) keep what
// their template gave them. Sizes are metres, speeds metres per second.
namespace Engine {
class ParticleSystem;
}

namespace Tolvar::Application::Entities {

class Particle;

void ApplyParticleLook(const Particle& particle, Engine::ParticleSystem& system);

}  // namespace Tolvar::Application::Entities
