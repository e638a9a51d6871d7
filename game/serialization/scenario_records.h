/*
 * Describes as plain data what is stored for the bank and monster pieces that have values of their
 * own. A record joins two shared bases, BehaviourFields and EntityFields, with its own members,
 * and its static Fields() ties stored names to members in one tuple. The serializers in
 * scenario_serializers.h wrap these records, and their Deserialize copies the values into the live
 * component. Links to other objects stay ObjectPath or ObjectPaths until that step, so a record
 * holds no pointers to live objects. A new member needs both an entry in Fields() and a copy in
 * the matching Deserialize.
 */
#pragma once
// The stored records of the scenarios' pieces: the block components of the bank robbery and the
// monster race, and the props on their cars (money bags, pistols, police lights, the stadium
// stop). Header-only, read by the game's serializers and written by the content tool through the
// same tables (docs/modules/serialization.md, "Adding a serializer").
#include <cstdint>
#include <tuple>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar::Application {

// A newly built record holds a force of 10. The member can be renamed freely, but the string in
// Fields() is the stored name and has to stay as the data has it.
struct BankDoorRecord : BehaviourFields, EntityFields {
    static constexpr float defaultExplosionForce = 10.0f;
    float explosionForce = defaultExplosionForce;

    using R = BankDoorRecord;
    // std::tuple_cat flattens the three parts into a single tuple, so code that walks it meets the
    // behaviour fields, then explosionForce, then the entity fields. Being static, the table can
    // be had without a record instance.
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("explosionForce", &R::explosionForce)}, EntityFieldSet());
    }
};

// Starts from the same number as the bank door, 10, but through a constant of its own, so changing
// one leaves the other alone.
struct MoneyBagRecord : BehaviourFields, EntityFields {
    static constexpr float defaultJumpForce = 10.0f;
    float jumpForce = defaultJumpForce;

    using R = MoneyBagRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("jumpForce", &R::jumpForce)},
                              EntityFieldSet());
    }
};

// Holds plain values and no references, so its Deserialize resolves nothing. The two vectors start
// as Engine::Vector3 leaves them, while fov, time and easing start at 60, 1 and 0.
struct MonsterCameraFinishRecord : BehaviourFields, EntityFields {
    Engine::Vector3 offset;
    Engine::Vector3 rotation;
    float fov = 60;
    float time = 1;
    // Handed to the component unchanged, with no range check on the way, so the data must hold a
    // number the camera accepts.
    int32_t easing = 0;  // ease number

    using R = MonsterCameraFinishRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("offset", &R::offset), MakeField("rotation", &R::rotation),
                                         MakeField("fov", &R::fov), MakeField("time", &R::time),
                                         MakeField("easing", &R::easing)},
                              EntityFieldSet());
    }
};

// Both lists start empty and hold paths only. The element type is settled in Deserialize, by the
// controller's list that each one is resolved into.
struct MonsterCarIdleTubeParticlesControllerRecord : BehaviourFields, EntityFields {
    ObjectPaths smokeParticles;  // -> Particle
    ObjectPaths boostParticles;  // -> Particle

    using R = MonsterCarIdleTubeParticlesControllerRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("smokeParticles", &R::smokeParticles),
                                         MakeField("boostParticles", &R::boostParticles)},
                              EntityFieldSet());
    }
};

// Mixes one reference with three numbers: pedestal is resolved to an entity, the rest is copied. A
// newly built record holds 2, 10 and -60.
struct MonsterPedestalLiftRecord : BehaviourFields, EntityFields {
    static constexpr float defaultLiftTime = 2.0f;
    static constexpr float defaultLiftOffsetY = 10.0f;
    static constexpr float defaultLiftRotatation = -60.0f;
    ObjectPath pedestal;  // -> entity
    float liftTime = defaultLiftTime;
    float liftOffsetY = defaultLiftOffsetY;
    // The spelling is part of the stored format, because Fields() uses the same text as the name.
    // Another spelling there would not match data stored under this one.
    float liftRotatation = defaultLiftRotatation;

    using R = MonsterPedestalLiftRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("pedestal", &R::pedestal), MakeField("liftTime", &R::liftTime),
                       MakeField("liftOffsetY", &R::liftOffsetY),
                       MakeField("liftRotatation", &R::liftRotatation)},
            EntityFieldSet());
    }
};

// The three lists are matched by position: 0 is red, 1 yellow, 2 green. Entry 1 of leftFlashLights
// and entry 1 of rightFlashLights thus belong to the yellow renderer, and reordering one list
// means reordering all three.
struct MonsterTrafficLightRecord : BehaviourFields, EntityFields {
    ObjectPaths lightsRenderers;  // -> renderer: red, yellow, green
    ObjectPaths leftFlashLights;  // -> flash sprite nodes, same order
    ObjectPaths rightFlashLights;
    // The colours are named fields and not a list, so only their names tie them to positions 0, 1
    // and 2 above.
    Engine::Color redFlashColor{1, 0.2f, 0.15f, 1};
    Engine::Color yellowFlashColor{1, 0.8f, 0.1f, 1};
    Engine::Color greenFlashColor{0.3f, 1, 0.3f, 1};

    using R = MonsterTrafficLightRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("lightsRenderers", &R::lightsRenderers),
                                         MakeField("leftFlashLights", &R::leftFlashLights),
                                         MakeField("rightFlashLights", &R::rightFlashLights),
                                         MakeField("redFlashColor", &R::redFlashColor),
                                         MakeField("yellowFlashColor", &R::yellowFlashColor),
                                         MakeField("greenFlashColor", &R::greenFlashColor)},
                              EntityFieldSet());
    }
};

// The pistols have a field each, so one can be absent without the other changing sides, which a
// list of two could not express.
struct PassengerRecord : BehaviourFields, EntityFields {
    static constexpr float defaultDownForce = 1.0f;
    ObjectPath rb;  // -> rigid body
    float downForce = defaultDownForce;
    ObjectPath leftPistol;   // -> Pistol
    ObjectPath rightPistol;  // -> Pistol

    using R = PassengerRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("rb", &R::rb), MakeField("downForce", &R::downForce),
                       MakeField("leftPistol", &R::leftPistol), MakeField("rightPistol", &R::rightPistol)},
            EntityFieldSet());
    }
};

// The pair travels as one vector, minimum in the first component: the starting value means 2 to 5
// seconds. Neither the record nor its serializer sorts the two, so the data must give them in that
// order.
struct PistolRecord : BehaviourFields, EntityFields {
    Engine::Vector2 timeBetweenShoot{2, 5};  // seconds, minimum and maximum

    using R = PistolRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("timeBetweenShoot", &R::timeBetweenShoot)},
                              EntityFieldSet());
    }
};

// The joint is stored as a path and becomes an Engine::FixedJoint pointer in Deserialize.
struct PoliceManRecord : BehaviourFields, EntityFields {
    ObjectPath fixedJoint;  // -> fixed joint

    using R = PoliceManRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("fixedJoint", &R::fixedJoint)},
                              EntityFieldSet());
    }
};

// The getaway driver: both hands held to the convertible by fixed joints (connected once).
struct DriverRecord : BehaviourFields, EntityFields {
    ObjectPath leftHandJoint;   // -> fixed joint
    ObjectPath rightHandJoint;  // -> fixed joint

    using R = DriverRecord;
    // Each hand has its own stored name, so exchanging the two strings would swap the hands of
    // drivers already stored.
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("leftHandJoint", &R::leftHandJoint),
                                         MakeField("rightHandJoint", &R::rightHandJoint)},
                              EntityFieldSet());
    }
};

// The two holders are resolved separately, each to a transform, and share the one animationTime,
// which starts at 0.2.
struct PoliceFlasherRecord : BehaviourFields, EntityFields {
    static constexpr float defaultAnimationTime = 0.2f;
    ObjectPath redFlasherHolder;   // -> transform
    ObjectPath blueFlasherHolder;  // -> transform
    float animationTime = defaultAnimationTime;

    using R = PoliceFlasherRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("redFlasherHolder", &R::redFlasherHolder),
                                         MakeField("blueFlasherHolder", &R::blueFlasherHolder),
                                         MakeField("animationTime", &R::animationTime)},
                              EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
