#pragma once
// The stored records of the car family, named once: the game's serializers read car
// descriptions through these tables and the content tool writes them through the same tables.
// Header-only; depends on field tables and engine value types only.
//
// Layout as for every game record (block_marker_records.h): the behaviour set, the class's own
// fields in declaration order, then, for entities, the node's flags. Asset references are
// resource paths under the field's name + "Path"; references inside the block are index paths.
#include <string>
#include <tuple>
#include <vector>

#include "game/entities/car/color_gradient.h"
#include "game/serialization/block_marker_records.h"

namespace Tolvar::Application::Serialization {

// Car, CarCabriolet and CarPolice store the same fields. `launch` is optional in the file: an
// absent array leaves the car's list as it was (the serializer notes whether it was present).
struct CarRecord : EntityRecord {
    std::string soundFilePath;     // a CarAudio asset
    std::string settingsFilePath;  // a CarSettings asset
    StoredPath bodies;
    StoredPath cube;
    StoredPath headlight;
    StoredPath currentGroundElement;
    StoredPath previousGroundElement;
    StoredPath skinController;
    StoredPath smoke;
    StoredPath speed;
    StoredPath boost;
    StoredPath crash;
    StoredPath holdBoost;
    std::vector<StoredPath> launch;

    using R = CarRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("soundFilePath", &R::soundFilePath),
                       MakeField("settingsFilePath", &R::settingsFilePath), MakeField("bodies", &R::bodies),
                       MakeField("cube", &R::cube), MakeField("headlight", &R::headlight),
                       MakeField("currentGroundElement", &R::currentGroundElement),
                       MakeField("previousGroundElement", &R::previousGroundElement),
                       MakeField("skinController", &R::skinController), MakeField("smoke", &R::smoke),
                       MakeField("speed", &R::speed), MakeField("boost", &R::boost),
                       MakeField("crash", &R::crash), MakeField("holdBoost", &R::holdBoost),
                       MakeField("launch", &R::launch)},
            EntityFieldSet());
    }
};

struct CarCabrioletRecord : CarRecord {};
struct CarPoliceRecord : CarRecord {};

struct WheelRecord : EntityRecord {
    StoredPath collider;  // the wheel collider (on another object than the visible wheel)
    bool isSteering = false;
    bool isPowered = false;
    bool isBrakeable = false;
    StoredPath sand;
    StoredPath ice;
    float particleOffset = 0.3f;

    using R = WheelRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("collider", &R::collider), MakeField("isSteering", &R::isSteering),
                       MakeField("isPowered", &R::isPowered), MakeField("isBrakeable", &R::isBrakeable),
                       MakeField("sand", &R::sand), MakeField("ice", &R::ice),
                       MakeField("particleOffset", &R::particleOffset)},
            EntityFieldSet());
    }
};

// A plain component: no node flags.
struct TeredTrailRendererRecord : BehaviourRecord {
    bool traicng = false;
    Entities::ColorGradient gradient;
    float wight = 1.0f;
    float step = 0.2f;

    using R = TeredTrailRendererRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("traicng", &R::traicng), MakeField("gradient", &R::gradient),
                       MakeField("wight", &R::wight), MakeField("step", &R::step)});
    }
};

struct ShaftRecord : EntityRecord {
    StoredPath wheel1;
    StoredPath wheel2;

    using R = ShaftRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("wheel1", &R::wheel1), MakeField("wheel2", &R::wheel2)},
                              EntityFieldSet());
    }
};

}  // namespace Tolvar::Application::Serialization
