#pragma once
// The stored records of the track's mechanisms, named once: the game's serializers read block
// descriptions through these tables and the content tool writes them through the same tables.
// Header-only (docs/modules/serialization.md, "Adding a serializer"). Each starts with the
// behaviour set, then the class's own fields in declaration order, then, for entities, the entity
// set. References are index paths within the block.
#include <tuple>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/tween/ease.h"
#include "framework/serialization/serializers/record_parts.h"
#include "game/settings/camera_state.h"

namespace Tolvar::Application {

// A record with no fields of its own between the two sets (ExplosionBarier).
struct MechanismNodeRecord : BehaviourFields, EntityFields {
    static constexpr auto Fields() { return std::tuple_cat(BehaviourFieldSet(), EntityFieldSet()); }
};

struct ArrowRoadPartRecord : BehaviourFields, EntityFields {
    ObjectPath rigidbody;  // -> rigid body

    using R = ArrowRoadPartRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("rigidbody", &R::rigidbody)},
                              EntityFieldSet());
    }
};

struct CollapseBridgePartRecord : BehaviourFields, EntityFields {
    ObjectPaths parts;  // -> entities, each with a rigid body below it

    using R = CollapseBridgePartRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("parts", &R::parts)},
                              EntityFieldSet());
    }
};

struct CollapseBridgeRecord : BehaviourFields, EntityFields {
    ObjectPaths parts;      // -> CollapseBridgePart
    ObjectPath pushButton;  // -> PushButton

    using R = CollapseBridgeRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("parts", &R::parts), MakeField("pushButton", &R::pushButton)},
            EntityFieldSet());
    }
};

struct DrawBridgeRecord : BehaviourFields, EntityFields {
    ObjectPath firstBridgePart;   // -> entity
    ObjectPath secondBridgePart;  // -> entity
    ObjectPaths gears;            // -> entities
    ObjectPath pushButton;        // -> PushButton

    using R = DrawBridgeRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("firstBridgePart", &R::firstBridgePart),
                       MakeField("secondBridgePart", &R::secondBridgePart), MakeField("gears", &R::gears),
                       MakeField("pushButton", &R::pushButton)},
            EntityFieldSet());
    }
};

// A plain component: the behaviour set only.
struct DynamicPlatformRecord : BehaviourFields {
    static constexpr auto Fields() { return BehaviourFieldSet(); }
};

struct ExplosionBarierRecord : MechanismNodeRecord {};

struct GravityScaleRecord : BehaviourFields {
    float scale = 0;

    using R = GravityScaleRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("scale", &R::scale)});
    }
};

struct LiftRecord : BehaviourFields, EntityFields {
    ObjectPath pin;           // -> entity
    ObjectPath liftPlatform;  // -> entity (with the rigid body)
    ObjectPath pushButton;    // -> PushButton
    Engine::Ease moveEasing = Engine::Ease::Linear;
    float moveTime = 0;
    Engine::Vector3 liftPositionOffset;  // block-local
    Engine::Vector3 pinRotationOffset;   // degrees

    using R = LiftRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("pin", &R::pin), MakeField("liftPlatform", &R::liftPlatform),
                       MakeField("pushButton", &R::pushButton), MakeField("moveEasing", &R::moveEasing),
                       MakeField("moveTime", &R::moveTime),
                       MakeField("liftPositionOffset", &R::liftPositionOffset),
                       MakeField("pinRotationOffset", &R::pinRotationOffset)},
            EntityFieldSet());
    }
};

struct HorizontalLiftRecord : LiftRecord {};

// The lamp's two colours are designer content (white until given).
struct LaunchLightRecord : BehaviourFields, EntityFields {
    Engine::Color color1{1, 1, 1, 1};
    Engine::Color color2{1, 1, 1, 1};

    using R = LaunchLightRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("color1", &R::color1), MakeField("color2", &R::color2)},
                              EntityFieldSet());
    }
};

struct LoopRecord : BehaviourFields, EntityFields {
    Settings::CameraMoveState cameraMoveAwayState;
    float cameraToDefaultTime = 0;
    Engine::Ease cameraToDefaultEase = Engine::Ease::Linear;
    float playerSteeringTarget = 0;  // the lane after the loop

    using R = LoopRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("cameraMoveAwayState", &R::cameraMoveAwayState),
                                         MakeField("cameraToDefaultTime", &R::cameraToDefaultTime),
                                         MakeField("cameraToDefaultEase", &R::cameraToDefaultEase),
                                         MakeField("playerSteeringTarget", &R::playerSteeringTarget)},
                              EntityFieldSet());
    }
};

struct PushButtonRecord : BehaviourFields, EntityFields {
    ObjectPath boundsHelper;  // -> entity whose renderer gives the bounds
    ObjectPath model;         // -> entity: the plate that sinks and turns green

    using R = PushButtonRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("boundsHelper", &R::boundsHelper), MakeField("model", &R::model)},
            EntityFieldSet());
    }
};

struct RaftPartRecord : BehaviourFields, EntityFields {
    ObjectPaths points;  // -> entities, visited in order
    int32_t currentPointIndex = 0;
    ObjectPath rigidbody;                               // -> rigid body
    Engine::Ease movingEase = Engine::Ease::InOutBack;  // a raft that carries cars moves gently

    using R = RaftPartRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("points", &R::points), MakeField("currentPointIndex", &R::currentPointIndex),
                       MakeField("rigidbody", &R::rigidbody), MakeField("movingEase", &R::movingEase)},
            EntityFieldSet());
    }
};

struct RaftRecord : BehaviourFields, EntityFields {
    ObjectPaths raftParts;  // -> RaftPart

    using R = RaftRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("raftParts", &R::raftParts)},
                              EntityFieldSet());
    }
};

struct SandEffectRecord : BehaviourFields, EntityFields {
    static constexpr float defaultDelay = 1.0f;
    float delay = defaultDelay;
    bool isSpawnBull = false;

    using R = SandEffectRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("delay", &R::delay), MakeField("isSpawnBull", &R::isSpawnBull)},
            EntityFieldSet());
    }
};

struct ScalableChildRecord : BehaviourFields, EntityFields {
    static constexpr Engine::Vector3 defaultFinishScale{1, 1, 1};
    static constexpr float defaultChildAnimationTime = 1.0f;
    ObjectPath moveFinishPosition;  // -> entity
    Engine::Vector3 finishScale = defaultFinishScale;
    float childAnimationTime = defaultChildAnimationTime;

    using R = ScalableChildRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(),
                              std::tuple{MakeField("moveFinishPosition", &R::moveFinishPosition),
                                         MakeField("finishScale", &R::finishScale),
                                         MakeField("childAnimationTime", &R::childAnimationTime)},
                              EntityFieldSet());
    }
};

struct WaveRoadRecord : BehaviourFields, EntityFields {
    ObjectPaths waveRoadPars;  // -> entities with kinematic bodies, spelt as stored
    float speed = 0;
    float widthFactor = 0;

    using R = WaveRoadRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("waveRoadPars", &R::waveRoadPars), MakeField("speed", &R::speed),
                       MakeField("widthFactor", &R::widthFactor)},
            EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
