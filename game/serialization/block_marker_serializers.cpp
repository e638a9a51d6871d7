/*
 * Copies stored marker and block entity records into live components. Each serializer is itself
 * the record it reads, so its fields must be loaded before Deserialize runs. Deserialize then
 * applies the behaviour set, the class's own fields and finally the shared block-info or entity
 * set. The casts are unchecked, so the caller must pass a component of the matching kind.
 */
#include "game/serialization/block_marker_serializers.h"

#include "engine/core/transform.h"
#include "framework/entities/node.h"
#include "framework/serialization/serializers/record_apply.h"
#include "game/entities/block_entities.h"
#include "game/generation/block_info.h"

namespace Tolvar::Application {

using Generation::BlockInfo;

// Defined in this .cpp, so a further marker serializer that calls it has to be defined here too or
// have the template instantiated here.
template <class TRecord>
void BlockInfoSerializerOf<TRecord>::WriteBlockInfo(BlockInfo& info) const {
    // The base class depends on TRecord, so its fields cannot be named bare; this reference
    // reaches the shared part of whichever record is used.
    const BlockInfoRecord& r = *this;
    info.usePlayerPointsForCamera = r.usePlayerPointsForCamera;
    info.playerNavigationPointsParent = this->template Resolve<Engine::Transform>(r.playerNavigationPointsParent);
    info.botNavigationPointsParent = this->template Resolve<Engine::Transform>(r.botNavigationPointsParent);
    info.isPlayerNavigationPoints = r.isPlayerNavigationPoints;
    info.isBotNavigationPoints = r.isBotNavigationPoints;
    this->ResolveInto(r.playerNavigationPoints, info.playerNavigationPoints);
    this->ResolveInto(r.botNavigationPoints, info.botNavigationPoints);
    info.blockIndex = r.blockIndex;
}

void BlockInfoSerializer::Deserialize(Engine::Component& component) {
    auto& info = static_cast<BlockInfo&>(component);
    ApplyBehaviourFields(info, *this);
    WriteBlockInfo(info);
}

void FinishBlockInfoSerializer::Deserialize(Engine::Component& component) {
    auto& info = static_cast<Generation::FinishBlockInfo&>(component);
    ApplyBehaviourFields(info, *this);
    WriteBlockInfo(info);
}

void RotaryBlockInfoSerializer::Deserialize(Engine::Component& component) {
    auto& info = static_cast<Generation::RotaryBlockInfo&>(component);
    ApplyBehaviourFields(info, *this);
    info.turn = turn;
    info.endPosition = Resolve<Engine::Transform>(endPosition);
    WriteBlockInfo(info);
}

void ScenarioBlockInfoSerializer::Deserialize(Engine::Component& component) {
    auto& info = static_cast<Generation::ScenarioBlockInfo&>(component);
    ApplyBehaviourFields(info, *this);
    info.type = type;
    // Spawns are resolved as Node components, unlike the navigation parents and the rotary exit,
    // which are transforms.
    info.playerSpawn = Resolve<::Tolvar::Entities::Node>(playerSpawn);
    info.botSpawn = Resolve<::Tolvar::Entities::Node>(botSpawn);
    WriteBlockInfo(info);
}

// StartGate, Remover and Tree inherit this method, so the cast goes only as far as their common
// base.
void NodeSerializer::Deserialize(Engine::Component& component) {
    auto& node = static_cast<::Tolvar::Entities::Node&>(component);
    ApplyBehaviourFields(node, *this);
    ApplyEntityFields(node, *this);
}

void CreaterSerializer::Deserialize(Engine::Component& component) {
    auto& creater = static_cast<Entities::Creater&>(component);
    ApplyBehaviourFields(creater, *this);
    creater.interval = interval;
    ApplyEntityFields(creater, *this);
}

}  // namespace Tolvar::Application
