#pragma once
// The stored records of the track's markers and block entities, named once: the game's
// serializers read block descriptions through these tables and the content tool writes them
// through the same tables. Header-only (docs/modules/serialization.md, "Adding a serializer").
//
// Each starts with the behaviour set, then the class's own fields in declaration order, then,
// for classes derived from the framework's Node, the entity set. References to objects of the
// same block are index paths; the point arrays are optional (absent: the list stays as it was).
#include <tuple>

#include "engine/core/vector.h"
#include "framework/serialization/serializers/record_parts.h"
#include "game/generation/scenario_type.h"

namespace Tolvar::Application {

struct BlockInfoRecord : BehaviourFields {
    bool usePlayerPointsForCamera = false;
    ObjectPath playerNavigationPointsParent;  // -> transform
    ObjectPath botNavigationPointsParent;     // -> transform
    bool isPlayerNavigationPoints = false;
    bool isBotNavigationPoints = false;
    ObjectPaths playerNavigationPoints;  // -> transforms, in driving order
    ObjectPaths botNavigationPoints;
    int32_t blockIndex = 0;

    using R = BlockInfoRecord;
    static constexpr auto BlockInfoFieldSet() {
        return std::tuple{MakeField("usePlayerPointsForCamera", &R::usePlayerPointsForCamera),
                          MakeField("playerNavigationPointsParent", &R::playerNavigationPointsParent),
                          MakeField("botNavigationPointsParent", &R::botNavigationPointsParent),
                          MakeField("isPlayerNavigationPoints", &R::isPlayerNavigationPoints),
                          MakeField("isBotNavigationPoints", &R::isBotNavigationPoints),
                          MakeField("playerNavigationPoints", &R::playerNavigationPoints),
                          MakeField("botNavigationPoints", &R::botNavigationPoints),
                          MakeField("blockIndex", &R::blockIndex)};
    }
    static constexpr auto Fields() { return std::tuple_cat(BehaviourFieldSet(), BlockInfoFieldSet()); }
};

// FinishBlockInfo stores exactly what BlockInfo stores.
struct FinishBlockInfoRecord : BlockInfoRecord {};

struct RotaryBlockInfoRecord : BlockInfoRecord {
    Engine::Vector3 turn;    // Euler degrees
    ObjectPath endPosition;  // -> transform: the exit

    using R = RotaryBlockInfoRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("turn", &R::turn), MakeField("endPosition", &R::endPosition)},
                              BlockInfoFieldSet());
    }
};

struct ScenarioBlockInfoRecord : BlockInfoRecord {
    ScenarioType type = ScenarioType::None;
    ObjectPath playerSpawn;  // -> entity
    ObjectPath botSpawn;     // -> entity

    using R = ScenarioBlockInfoRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("type", &R::type), MakeField("playerSpawn", &R::playerSpawn),
                                         MakeField("botSpawn", &R::botSpawn)},
                              BlockInfoFieldSet());
    }
};

// Node and the block entities without fields of their own (StartGate, Remover, Tree).
struct NodeRecord : BehaviourFields, EntityFields {
    static constexpr auto Fields() { return std::tuple_cat(BehaviourFieldSet(), EntityFieldSet()); }
};

struct CreaterRecord : BehaviourFields, EntityFields {
    static constexpr float defaultInterval = 1.0f;
    float interval = defaultInterval;  // seconds between two bots

    using R = CreaterRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("interval", &R::interval)},
                              EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
