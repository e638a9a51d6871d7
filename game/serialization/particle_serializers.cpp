/*
 * Restores the tube's particle switch and the exhaust smoke from their records, and separately
 * registers seven particle kinds, which do not include ParticleSmoke or the tube controller.
 */
#include "game/serialization/particle_serializers.h"

#include <typeindex>

#include "engine/core/kind.h"
#include "framework/serialization/serializers/record_apply.h"
#include "game/entities/particles/car_tube_particles_controller.h"
#include "game/entities/particles/particle_family.h"

namespace Tolvar::Application {

void CarTubeParticlesControllerSerializer::Deserialize(Engine::Component& component) {
    // A dynamic_cast to a reference throws std::bad_cast for a component of another type, here
    // before any field has been written.
    auto& tube = dynamic_cast<Entities::CarTubeParticlesController&>(component);
    ApplyBehaviourFields(tube, *this);
    ResolveInto(smokeParticles, tube.smokeParticles);
    ResolveInto(boostParticles, tube.boostParticles);
    ApplyEntityFields(tube, *this);
}

void ParticleSmokeSerializer::Deserialize(Engine::Component& component) {
    auto& smoke = dynamic_cast<Entities::ParticleSmoke&>(component);
    ApplyBehaviourFields(smoke, *this);
    smoke.speedFactorModification = speedFactorModification;
    ApplyEntityFields(smoke, *this);
}

namespace {
// Looks the type up first and registers it only when Find comes back empty, so a repeated
// RegisterParticleKinds call does not register a kind twice.
template <class TComponent>
void RegisterKind() {
    if (!Engine::ComponentKinds::Find(std::type_index(typeid(TComponent))))
        Engine::ComponentKinds::Register<TComponent>();
}
}  // namespace

void RegisterParticleKinds() {
    RegisterKind<Entities::ParticleBlow>();
    RegisterKind<Entities::ParticleBoost>();
    RegisterKind<Entities::ParticleCrash>();
    RegisterKind<Entities::ParticleHoldBoost>();
    RegisterKind<Entities::ParticleLaunch>();
    RegisterKind<Entities::ParticleLuckyBox>();
    RegisterKind<Entities::ParticleSpeed>();
}

}  // namespace Tolvar::Application
