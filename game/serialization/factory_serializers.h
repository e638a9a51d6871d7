/*
 * Declares serializers that fill factory entities from their stored records, with one template
 * serving the three doors.
 */
#pragma once
// Serializers of the finish factory's doors, their glow and the signs (factory_records.h).
#include "framework/serialization/base_serializer.h"
#include "game/serialization/factory_records.h"

namespace Tolvar::Application {

// Deserialize is defined in factory_serializers.cpp and instantiated there for the three door
// records, so using another record type also needs an instantiation in that file.
template <class TRecord>
class FactoryRolletSerializerOf : public RecordSerializer<TRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};
// The three doors are distinct classes with empty bodies, so that each can be registered for its
// own component type.
class FactoryRolletSerializer : public FactoryRolletSerializerOf<FactoryRolletRecord> {};
class FactoryRolletNewCarSerializer : public FactoryRolletSerializerOf<FactoryRolletNewCarRecord> {};
class FactoryRolletChestRoomSerializer : public FactoryRolletSerializerOf<FactoryRolletChestRoomRecord> {};

class ParticleRolletSerializer : public RecordSerializer<ParticleRolletRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class FactoryCommingSoonPlateSerializer : public RecordSerializer<FactoryCommingSoonPlateRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class FactoryRaceSerializer : public RecordSerializer<FactoryRaceRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// The factory family's component kinds.
void RegisterFactoryKinds();

}  // namespace Tolvar::Application
