#pragma once
// The stored records of the particle kinds that store something of their own and of the skin
// tube's particle switch (docs/modules/serialization.md, "Adding a serializer"). Header-only.
#include <tuple>

#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar::Application {

struct CarTubeParticlesControllerRecord : BehaviourFields, EntityFields {
    ObjectPaths smokeParticles;  // -> Particle
    ObjectPaths boostParticles;  // -> Particle

    using R = CarTubeParticlesControllerRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("smokeParticles", &R::smokeParticles),
                                         MakeField("boostParticles", &R::boostParticles)},
                              EntityFieldSet());
    }
};

struct ParticleSmokeRecord : BehaviourFields, EntityFields {
    float speedFactorModification = 80.0f;

    using R = ParticleSmokeRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("speedFactorModification", &R::speedFactorModification)},
                              EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
