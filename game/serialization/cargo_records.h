#pragma once
// The stored records of the load and the finish factory's delivery pieces, named once: the game's
// serializers read block descriptions through these tables and the content tool writes them
// through the same tables. Header-only (docs/modules/serialization.md, "Adding a serializer").
#include <tuple>

#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar::Application {

// Cargo stores nothing of its own. Every piece lies on the layer the load is counted on.
struct CargoRecord : BehaviourFields, EntityFields {
    static constexpr const char* layerName = "Cargo";
    static constexpr auto Fields() { return std::tuple_cat(BehaviourFieldSet(), EntityFieldSet()); }
};

struct CargoBlowableRecord : BehaviourFields, EntityFields {
    static constexpr float defaultExplosionTarget = 10.0f;
    static constexpr float defaultExplosionDelayMin = 0.5f;
    static constexpr float defaultExplosionDelayMax = 1.0f;
    float explosionTarget = defaultExplosionTarget;  // m/s at the contact
    float explosionDelayMin = defaultExplosionDelayMin;
    float explosionDelayMax = defaultExplosionDelayMax;

    using R = CargoBlowableRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("explosionTarget", &R::explosionTarget),
                                         MakeField("explosionDelayMin", &R::explosionDelayMin),
                                         MakeField("explosionDelayMax", &R::explosionDelayMax)},
                              EntityFieldSet());
    }
};

struct FinishTubeRecord : BehaviourFields, EntityFields {
    ObjectPath pickupCargoPoint;       // -> entity
    ObjectPath spawnBeforeGlassPoint;  // -> entity
    ObjectPath removeAfterGlassPoint;  // -> entity
    ObjectPath throat;                 // -> entity
    ObjectPaths stars;                 // -> StarCell

    using R = FinishTubeRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("pickupCargoPoint", &R::pickupCargoPoint),
                                         MakeField("spawnBeforeGlassPoint", &R::spawnBeforeGlassPoint),
                                         MakeField("removeAfterGlassPoint", &R::removeAfterGlassPoint),
                                         MakeField("throat", &R::throat), MakeField("stars", &R::stars)},
                              EntityFieldSet());
    }
};

struct StarCellRecord : BehaviourFields, EntityFields {
    ObjectPath star;              // -> entity
    ObjectPath starParticle;      // -> ParticleStar
    ObjectPath starMeshRenderer;  // -> mesh renderer

    using R = StarCellRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("star", &R::star), MakeField("starParticle", &R::starParticle),
                       MakeField("starMeshRenderer", &R::starMeshRenderer)},
            EntityFieldSet());
    }
};

struct FinishFactoryProgressRecord : BehaviourFields, EntityFields {
    ObjectPath progress;      // -> entity
    ObjectPath textPercents;  // -> 3D text

    using R = FinishFactoryProgressRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("progress", &R::progress), MakeField("textPercents", &R::textPercents)},
            EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
