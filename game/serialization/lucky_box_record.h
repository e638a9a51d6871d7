#pragma once
// The stored record of the lucky box dropped at the finish (docs/modules/serialization.md,
// "Adding a serializer"); its spawn point stores the behaviour and entity sets only (NodeRecord).
#include <tuple>

#include "engine/core/vector.h"
#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar::Application {

struct LuckyBoxRecord : BehaviourFields, EntityFields {
    ObjectPath explosionParticle;       // -> particle system
    Engine::Vector3 boxExplosionPoint;  // from the box's position
    ObjectPaths luckyBoxWalls;          // -> rigid bodies
    ObjectPaths luckyBoxCoins;          // -> rigid bodies

    using R = LuckyBoxRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("explosionParticle", &R::explosionParticle),
                                         MakeField("boxExplosionPoint", &R::boxExplosionPoint),
                                         MakeField("luckyBoxWalls", &R::luckyBoxWalls),
                                         MakeField("luckyBoxCoins", &R::luckyBoxCoins)},
                              EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
