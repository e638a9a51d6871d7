#pragma once
// The stored records of the skin family, named once: the game's serializers read car
// descriptions through these tables and the content tool writes them through the same tables.
// Header-only (docs/modules/serialization.md, "Adding a serializer"). Both are plain components:
// the behaviour set, then their own fields.
#include <string>
#include <tuple>

#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar::Application {

struct CarSkinControllerRecord : BehaviourFields {
    std::string skinSettingsPath;  // a CarSkinSettings asset
    ObjectPaths wheels;            // -> mesh filters of the wheels
    ObjectPath leftGlass;          // -> mesh filter, and the four below (each optional)
    ObjectPath rightGlass;
    ObjectPath tube;
    ObjectPath bumperFront;
    ObjectPath bumperBack;

    using R = CarSkinControllerRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("skinSettingsPath", &R::skinSettingsPath), MakeField("wheels", &R::wheels),
                       MakeField("leftGlass", &R::leftGlass), MakeField("rightGlass", &R::rightGlass),
                       MakeField("tube", &R::tube), MakeField("bumperFront", &R::bumperFront),
                       MakeField("bumperBack", &R::bumperBack)});
    }
};

struct CarSkinParticleControllerRecord : BehaviourFields {
    ObjectPaths wheelsParticles;  // -> particle systems
    ObjectPaths bumperParticles;
    ObjectPaths glassParticles;
    ObjectPaths tubeParticles;

    using R = CarSkinParticleControllerRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("wheelsParticles", &R::wheelsParticles),
                                         MakeField("bumperParticles", &R::bumperParticles),
                                         MakeField("glassParticles", &R::glassParticles),
                                         MakeField("tubeParticles", &R::tubeParticles)});
    }
};

}  // namespace Tolvar::Application
