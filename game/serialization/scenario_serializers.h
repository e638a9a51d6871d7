#pragma once
// The serializers of the scenarios' pieces (records in scenario_records.h). The pieces without
// fields of their own (BankFinishDoor, BankScenario.Block, MonsterBlockFinish,
// MonsterBlockStadium, MonsterWinChecker, PlayerStadiumStop) store the node record.
#include "framework/serialization/base_serializer.h"
#include "game/serialization/block_marker_serializers.h"
#include "game/serialization/scenario_records.h"

namespace Tolvar::Application {

class BankDoorSerializer : public RecordSerializer<BankDoorRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class MoneyBagSerializer : public RecordSerializer<MoneyBagRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class PassengerSerializer : public RecordSerializer<PassengerRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class PoliceManSerializer : public RecordSerializer<PoliceManRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class DriverSerializer : public RecordSerializer<DriverRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class MonsterCameraFinishSerializer : public RecordSerializer<MonsterCameraFinishRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class MonsterCarIdleTubeParticlesControllerSerializer
    : public RecordSerializer<MonsterCarIdleTubeParticlesControllerRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class MonsterPedestalLiftSerializer : public RecordSerializer<MonsterPedestalLiftRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class MonsterTrafficLightSerializer : public RecordSerializer<MonsterTrafficLightRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class PistolSerializer : public RecordSerializer<PistolRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class PoliceFlasherSerializer : public RecordSerializer<PoliceFlasherRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// The field-less pieces: the behaviour and entity sets only. The bank block's piece is stored
// under its short name, "Block", so its serializer is registered as "BlockSerializer".
class BankFinishDoorSerializer : public NodeSerializer {};
class BankScenarioBlockSerializer : public NodeSerializer {};
class MonsterBlockFinishSerializer : public NodeSerializer {};
class MonsterBlockStadiumSerializer : public NodeSerializer {};
class MonsterWinCheckerSerializer : public NodeSerializer {};
class PlayerStadiumStopSerializer : public NodeSerializer {};

// Registers the scenario kinds and their serializers.
void RegisterScenarioSerializers();

}  // namespace Tolvar::Application
