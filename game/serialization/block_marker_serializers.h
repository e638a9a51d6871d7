#pragma once
// Serializers of the track's markers (BlockInfo and its kinds) and of the block entities
// (Node, StartGate, Remover, Tree, Creater). Each reads its record (block_marker_records.h) and
// writes it into the live component: the behaviour set, the class's own fields in record order
// (references resolved against the block root at that moment), then the node's flags.
#include <string>

#include "framework/serialization/base_serializer.h"
#include "game/serialization/block_marker_records.h"

namespace Tolvar::Application::Generation {
class BlockInfo;
}

namespace Tolvar::Application::Serialization {

// The block-info fields shared by the four marker serializers.
template <class Derived, class TRecord>
class BlockInfoSerializerOf : public SerializerOf<Derived>, public TRecord {
public:
    static constexpr auto Fields() { return TRecord::Fields(); }

    void ReadJson(const nlohmann::json& values, const std::string& source) override {
        SerializerOf<Derived>::ReadJson(values, source);
        hasPlayerNavigationPoints = values.contains("playerNavigationPoints");
        hasBotNavigationPoints = values.contains("botNavigationPoints");
    }

protected:
    void WriteBlockInfo(Generation::BlockInfo& info) const;

    bool hasPlayerNavigationPoints = false;
    bool hasBotNavigationPoints = false;
};

class BlockInfoSerializer : public BlockInfoSerializerOf<BlockInfoSerializer, BlockInfoRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class FinishBlockInfoSerializer
    : public BlockInfoSerializerOf<FinishBlockInfoSerializer, FinishBlockInfoRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class RotaryBlockInfoSerializer
    : public BlockInfoSerializerOf<RotaryBlockInfoSerializer, RotaryBlockInfoRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class ScenarioBlockInfoSerializer
    : public BlockInfoSerializerOf<ScenarioBlockInfoSerializer, ScenarioBlockInfoRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// Node, StartGate, Remover and Tree: nothing but the behaviour set and the node's flags.
class NodeSerializer : public SerializerOf<NodeSerializer>, public EntityRecord {
public:
    static constexpr auto Fields() { return EntityRecord::Fields(); }
    void Deserialize(Engine::Component& component) override;
};
class StartGateSerializer : public NodeSerializer {};
class RemoverSerializer : public NodeSerializer {};
class TreeSerializer : public NodeSerializer {};

class CreaterSerializer : public SerializerOf<CreaterSerializer>, public CreaterRecord {
public:
    static constexpr auto Fields() { return CreaterRecord::Fields(); }
    void Deserialize(Engine::Component& component) override;
};

// Registers the game's kinds of these classes and their serializers (once; safe to repeat).
void RegisterBlockMarkers();

}  // namespace Tolvar::Application::Serialization
