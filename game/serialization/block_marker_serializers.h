#pragma once
// Serializers of the track's markers (BlockInfo and its kinds) and of the block entities
// (Node, StartGate, Remover, Tree, Creater): each reads its record (block_marker_records.h) and
// writes it into the live component, references resolved against the block root.
#include "framework/serialization/base_serializer.h"
#include "game/serialization/block_marker_records.h"

namespace Tolvar::Application {

namespace Generation {
class BlockInfo;
}

// The block-info fields shared by the four marker serializers.
template <class TRecord>
class BlockInfoSerializerOf : public RecordSerializer<TRecord> {
protected:
    void WriteBlockInfo(Generation::BlockInfo& info) const;
};

class BlockInfoSerializer : public BlockInfoSerializerOf<BlockInfoRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class FinishBlockInfoSerializer : public BlockInfoSerializerOf<FinishBlockInfoRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class RotaryBlockInfoSerializer : public BlockInfoSerializerOf<RotaryBlockInfoRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class ScenarioBlockInfoSerializer : public BlockInfoSerializerOf<ScenarioBlockInfoRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

// Node, StartGate, Remover and Tree: nothing but the behaviour and entity sets.
class NodeSerializer : public RecordSerializer<NodeRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};
class StartGateSerializer : public NodeSerializer {};
class RemoverSerializer : public NodeSerializer {};
class TreeSerializer : public NodeSerializer {};

class CreaterSerializer : public RecordSerializer<CreaterRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar::Application
