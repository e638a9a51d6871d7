#pragma once
// Serializers of the skin tube's particle switch and of the exhaust smoke, and the registration
// of every particle kind (each has its own pool and template).
#include "framework/serialization/base_serializer.h"
#include "game/serialization/particle_records.h"

namespace Tolvar::Application {

class CarTubeParticlesControllerSerializer : public RecordSerializer<CarTubeParticlesControllerRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class ParticleSmokeSerializer : public RecordSerializer<ParticleSmokeRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// The particle kinds without stored values of their own. Safe to call more than once.
void RegisterParticleKinds();

}  // namespace Tolvar::Application
