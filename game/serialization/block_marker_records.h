#pragma once
// The stored records of the track's markers and block entities, named once: the game's
// serializers read block descriptions through these tables and the content tool writes them
// through the same tables. Header-only; depends on field tables and engine value types only.
//
// Every record starts with the behaviour set (GUI-layout and enabled flags, the object's tag and
// name: empty keeps the object's own), then the class's own fields in declaration order, then,
// for classes derived from the framework's Node, the node's flags. References to objects of the
// same block are index paths ({"path": [..]}, [-1] the block root, [] nothing).
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/vector.h"
#include "framework/helpers/fields.h"
#include "game/generation/scenario_type.h"

namespace Tolvar::Application::Serialization {

struct StoredPath {
    std::vector<int32_t> path;

    static constexpr auto Fields() { return std::tuple{MakeField("path", &StoredPath::path)}; }
    bool operator==(const StoredPath&) const = default;
};

struct BehaviourRecord {
    bool useGUILayout = true;
    bool enabled = true;
    std::string tag;
    std::string name;

    using R = BehaviourRecord;
    static constexpr auto BehaviourFieldSet() {
        return std::tuple{MakeField("useGUILayout", &R::useGUILayout), MakeField("enabled", &R::enabled),
                          MakeField("tag", &R::tag), MakeField("name", &R::name)};
    }
};

// BlockInfo. The two point arrays are optional in the file: an absent array leaves the
// component's list as it was (the serializer notes which were present).
struct BlockInfoRecord : BehaviourRecord {
    bool usePlayerPointsForCamera = false;
    StoredPath playerNavigationPointsParent;
    StoredPath botNavigationPointsParent;
    bool isPlayerNavigationPoints = false;
    bool isBotNavigationPoints = false;
    std::vector<StoredPath> playerNavigationPoints;
    std::vector<StoredPath> botNavigationPoints;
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
    Engine::Vector3 turn;
    StoredPath endPosition;

    using R = RotaryBlockInfoRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("turn", &R::turn), MakeField("endPosition", &R::endPosition)},
            BlockInfoFieldSet());
    }
};

struct ScenarioBlockInfoRecord : BlockInfoRecord {
    ScenarioType type = ScenarioType::None;
    StoredPath playerSpawn;
    StoredPath botSpawn;

    using R = ScenarioBlockInfoRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("type", &R::type), MakeField("playerSpawn", &R::playerSpawn),
                       MakeField("botSpawn", &R::botSpawn)},
            BlockInfoFieldSet());
    }
};

// Node and the block entities without fields of their own (StartGate, Remover, Tree).
struct EntityRecord : BehaviourRecord {
    bool disableOnStart = false;
    bool saveTransforms = false;

    using R = EntityRecord;
    static constexpr auto EntityFieldSet() {
        return std::tuple{MakeField("disableOnStart", &R::disableOnStart),
                          MakeField("saveTransforms", &R::saveTransforms)};
    }
    static constexpr auto Fields() { return std::tuple_cat(BehaviourFieldSet(), EntityFieldSet()); }
};

struct CreaterRecord : EntityRecord {
    float interval = 1.0f;  // seconds between two bots

    using R = CreaterRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("interval", &R::interval)},
                              EntityFieldSet());
    }
};

}  // namespace Tolvar::Application::Serialization
