#pragma once
// The stored records of the car family, named once: the game's serializers read car
// descriptions through these tables and the content tool writes them through the same tables.
// Header-only (docs/modules/serialization.md, "Adding a serializer").
//
// Each starts with the behaviour set and, for entities, ends with the node's flags. Asset
// references are resource paths under the field's name + "Path"; references inside the block are
// index paths. Stored names are the stored data's own (`traicng`, `wight`).
#include <string>
#include <tuple>

#include "framework/serialization/serializers/record_parts.h"
#include "game/entities/car/color_gradient.h"

namespace Tolvar::Application {

// Car, CarCabriolet and CarPolice store the same fields.
struct CarRecord : BehaviourFields, EntityFields {
    std::string soundFilePath;         // a CarAudio asset
    std::string settingsFilePath;      // a CarSettings asset
    ObjectPath bodies;                 // -> Node (the visual body)
    ObjectPath cube;                   // -> Node (the steering-target marker)
    ObjectPath headlight;              // -> Node
    ObjectPath currentGroundElement;   // -> BlockInfo
    ObjectPath previousGroundElement;  // -> BlockInfo
    ObjectPath skinController;         // -> CarSkinController
    ObjectPath smoke;                  // -> Particle, and the four below
    ObjectPath speed;
    ObjectPath boost;
    ObjectPath crash;
    ObjectPath holdBoost;
    ObjectPaths launch;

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

struct WheelRecord : BehaviourFields, EntityFields {
    static constexpr float defaultParticleOffset = 0.3f;

    ObjectPath collider;  // -> wheel collider (on another object than the visible wheel)
    bool isSteering = false;
    bool isPowered = false;
    bool isBrakeable = false;
    ObjectPath sand;  // -> ParticleSand
    ObjectPath ice;   // -> ParticleIce
    float particleOffset = defaultParticleOffset;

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
struct TeredTrailRendererRecord : BehaviourFields {
    static constexpr float defaultWight = 1.0f;
    static constexpr float defaultStep = 0.2f;

    bool traicng = false;
    Entities::ColorGradient gradient;
    float wight = defaultWight;
    float step = defaultStep;

    using R = TeredTrailRendererRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("traicng", &R::traicng), MakeField("gradient", &R::gradient),
                       MakeField("wight", &R::wight), MakeField("step", &R::step)});
    }
};

struct ShaftRecord : BehaviourFields, EntityFields {
    ObjectPath wheel1;  // -> Wheel
    ObjectPath wheel2;  // -> Wheel

    using R = ShaftRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("wheel1", &R::wheel1), MakeField("wheel2", &R::wheel2)},
                              EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
