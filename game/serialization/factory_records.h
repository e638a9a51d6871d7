#pragma once
// The stored records of the finish factory's doors and signs, named once: the game's serializers
// read the finish block through these tables and the content tool writes it through the same
// tables. Header-only. Each is an entity: the behaviour set, its fields, the node's flags.
#include <tuple>

#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar::Application {

// A particle system's look at one moment of a door (ParticleRollet's open and closed glow).
struct RolletParticleSettings {
    bool isLoop = false;
    float lifeTime = 1.0f;
    float simulationSpeed = 1.0f;
    float rateOverTime = 10.0f;
    float startSizeX = 1.0f;
    float startSizeY = 1.0f;
    float startSizeZ = 1.0f;

    using R = RolletParticleSettings;
    static constexpr auto Fields() {
        return std::tuple{MakeField("isLoop", &R::isLoop),
                          MakeField("lifeTime", &R::lifeTime),
                          MakeField("simulationSpeed", &R::simulationSpeed),
                          MakeField("rateOverTime", &R::rateOverTime),
                          MakeField("startSizeX", &R::startSizeX),
                          MakeField("startSizeY", &R::startSizeY),
                          MakeField("startSizeZ", &R::startSizeZ)};
    }
};

// FactoryRollet, FactoryRolletNewCar and FactoryRolletChestRoom store the same fields.
struct FactoryRolletRecord : BehaviourFields, EntityFields {
    ObjectPaths rolletParticles;  // -> ParticleRollet
    ObjectPaths smokeParticles;   // -> ParticleRolletSmoke
    float rolletOffsetY = 0.0f;   // metres the panel rises when the door opens
    ObjectPath rollet;            // -> Node (the door panel)

    using R = FactoryRolletRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("rolletParticles", &R::rolletParticles),
                       MakeField("smokeParticles", &R::smokeParticles),
                       MakeField("rolletOffsetY", &R::rolletOffsetY), MakeField("rollet", &R::rollet)},
            EntityFieldSet());
    }
};
struct FactoryRolletNewCarRecord : FactoryRolletRecord {};
struct FactoryRolletChestRoomRecord : FactoryRolletRecord {};

struct ParticleRolletRecord : BehaviourFields, EntityFields {
    RolletParticleSettings openRolletSettings;
    RolletParticleSettings closeRolletSettings;

    using R = ParticleRolletRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("openRolletSettings", &R::openRolletSettings),
                                         MakeField("closeRolletSettings", &R::closeRolletSettings)},
                              EntityFieldSet());
    }
};

struct FactoryCommingSoonPlateRecord : BehaviourFields, EntityFields {
    static constexpr auto Fields() { return std::tuple_cat(BehaviourFieldSet(), EntityFieldSet()); }
};

struct FactoryRaceRecord : BehaviourFields, EntityFields {
    ObjectPath textRace;  // -> TextMesh

    using R = FactoryRaceRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("textRace", &R::textRace)},
                              EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
