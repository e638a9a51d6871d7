#pragma once
// Serializers of the track's mechanisms (mechanism_records.h). Each writes the behaviour set,
// the class's own fields in record order (references resolved against the block root at that
// moment), then, for entities, the node's flags. An absent reference array leaves the class's
// list as it was.
#include "framework/serialization/base_serializer.h"
#include "game/serialization/mechanism_records.h"

namespace Tolvar::Application {

class ArrowRoadPartSerializer : public RecordSerializer<ArrowRoadPartRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CollapseBridgePartSerializer : public RecordSerializer<CollapseBridgePartRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CollapseBridgeSerializer : public RecordSerializer<CollapseBridgeRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class DrawBridgeSerializer : public RecordSerializer<DrawBridgeRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class DynamicPlatformSerializer : public RecordSerializer<DynamicPlatformRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class ExplosionBarierSerializer : public RecordSerializer<ExplosionBarierRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class GravityScaleSerializer : public RecordSerializer<GravityScaleRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class HorizontalLiftSerializer : public RecordSerializer<HorizontalLiftRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class LiftSerializer : public RecordSerializer<LiftRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class LoopSerializer : public RecordSerializer<LoopRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class LaunchLightSerializer : public RecordSerializer<LaunchLightRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class PushButtonSerializer : public RecordSerializer<PushButtonRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class RaftPartSerializer : public RecordSerializer<RaftPartRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class RaftSerializer : public RecordSerializer<RaftRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class SandEffectSerializer : public RecordSerializer<SandEffectRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class ScalableChildSerializer : public RecordSerializer<ScalableChildRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class WaveRoadSerializer : public RecordSerializer<WaveRoadRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// The mechanisms' serializers and component kinds, including the kinds that store nothing
// (the suspension bridges, sand bursts, lamps, trailers, joints). Safe to call more than once.
void RegisterMechanismSerializers();

}  // namespace Tolvar::Application
