#pragma once
// Serializers of the load and the finish factory's delivery pieces: each reads its record
// (cargo_records.h) and writes it into the entity, references resolved against the block.
#include "framework/serialization/base_serializer.h"
#include "game/serialization/cargo_records.h"

namespace Tolvar::Application {

class CargoSerializer : public RecordSerializer<CargoRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CargoBlowableSerializer : public RecordSerializer<CargoBlowableRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class FinishTubeSerializer : public RecordSerializer<FinishTubeRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class StarCellSerializer : public RecordSerializer<StarCellRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class FinishFactoryProgressSerializer : public RecordSerializer<FinishFactoryProgressRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// The component kinds and serializers above, registered with the game's.
void RegisterCargoSerializers();

}  // namespace Tolvar::Application
