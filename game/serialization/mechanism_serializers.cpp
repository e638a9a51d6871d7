/*
 * Turns stored mechanism records into live component state and registers the types involved. Each
 * serializer carries its record's fields as members of its own, so a Deserialize body reads names
 * such as rigidbody from itself and writes them to the component. The bodies share one order: the
 * behaviour set, the class's own fields, then the entity set where the record has one.
 * RegisterMechanismSerializers ties the serializers to their component types through Add, and the
 * unchecked static_casts in the bodies rely on those pairings.
 */
#include "game/serialization/mechanism_serializers.h"

#include "engine/core/kind.h"
#include "engine/physics/rigidbody.h"
#include "framework/serialization/serializers/record_apply.h"
#include "framework/serialization/serializers_manager.h"
#include "game/entities/dynamic_platform.h"
#include "game/entities/mechanisms/arrow_road_part.h"
#include "game/entities/mechanisms/collapse_bridge.h"
#include "game/entities/mechanisms/draw_bridge.h"
#include "game/entities/mechanisms/explosion_barier.h"
#include "game/entities/mechanisms/launch_light.h"
#include "game/entities/mechanisms/lift.h"
#include "game/entities/mechanisms/loop.h"
#include "game/entities/mechanisms/push_button.h"
#include "game/entities/mechanisms/raft.h"
#include "game/entities/mechanisms/sand_effect.h"
#include "game/entities/mechanisms/scalable_child.h"
#include "game/entities/mechanisms/spine_looper.h"
#include "game/entities/mechanisms/track_helpers.h"
#include "game/entities/mechanisms/wave_road.h"

namespace Tolvar::Application {

using Node = ::Tolvar::Entities::Node;
namespace Mech = Entities;

void ArrowRoadPartSerializer::Deserialize(Engine::Component& component) {
    // The cast has no run-time check, and a component of another type would be undefined
    // behaviour, so this type must match the one paired with the serializer in Add.
    auto& c = static_cast<Mech::ArrowRoadPart&>(component);
    ApplyBehaviourFields(c, *this);
    c.rigidbody = Resolve<Engine::Rigidbody>(rigidbody);
    ApplyEntityFields(c, *this);
}

void CollapseBridgePartSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::CollapseBridgePart&>(component);
    ApplyBehaviourFields(c, *this);
    ResolveInto(parts, c.parts);
    ApplyEntityFields(c, *this);
}

void CollapseBridgeSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::CollapseBridge&>(component);
    ApplyBehaviourFields(c, *this);
    // No element type is named because it follows from c.parts, which refers to CollapseBridgePart
    // components here but to plain entities in CollapseBridgePart itself.
    ResolveInto(parts, c.parts);
    c.pushButton = Resolve<Mech::PushButton>(pushButton);
    ApplyEntityFields(c, *this);
}

void DrawBridgeSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::DrawBridge&>(component);
    ApplyBehaviourFields(c, *this);
    // A single reference is assigned whatever Resolve returns, unlike the gears list below, which
    // keeps its contents when the record has no array.
    c.firstBridgePart = Resolve<Node>(firstBridgePart);
    c.secondBridgePart = Resolve<Node>(secondBridgePart);
    ResolveInto(gears, c.gears);
    c.pushButton = Resolve<Mech::PushButton>(pushButton);
    ApplyEntityFields(c, *this);
}

void DynamicPlatformSerializer::Deserialize(Engine::Component& component) {
    // No cast is needed, since no member of DynamicPlatform itself is written. The record has no
    // EntityFields, so there is no entity step either.
    ApplyBehaviourFields(component, *this);
}

void ExplosionBarierSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::ExplosionBarier&>(component);
    ApplyBehaviourFields(c, *this);
    ApplyEntityFields(c, *this);
}

void GravityScaleSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<GravityScale&>(component);
    ApplyBehaviourFields(c, *this);
    // Overwrites the component's own scale even when the record still holds its starting value of
    // 0.
    c.scale = scale;
}

void LiftSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::Lift&>(component);
    ApplyBehaviourFields(c, *this);
    c.pin = Resolve<Node>(pin);
    c.liftPlatform = Resolve<Node>(liftPlatform);
    c.pushButton = Resolve<Mech::PushButton>(pushButton);
    c.moveEasing = moveEasing;
    c.moveTime = moveTime;
    c.liftPositionOffset = liftPositionOffset;
    c.pinRotationOffset = pinRotationOffset;
    ApplyEntityFields(c, *this);
}

// HorizontalLiftRecord inherits its fields and their table from LiftRecord, yet the copying is
// repeated here for the HorizontalLift type. A field added to LiftRecord therefore joins both
// records at once but reaches both components only if both bodies copy it.
void HorizontalLiftSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::HorizontalLift&>(component);
    ApplyBehaviourFields(c, *this);
    c.pin = Resolve<Node>(pin);
    c.liftPlatform = Resolve<Node>(liftPlatform);
    c.pushButton = Resolve<Mech::PushButton>(pushButton);
    c.moveEasing = moveEasing;
    c.moveTime = moveTime;
    c.liftPositionOffset = liftPositionOffset;
    c.pinRotationOffset = pinRotationOffset;
    ApplyEntityFields(c, *this);
}

void LoopSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::Loop&>(component);
    ApplyBehaviourFields(c, *this);
    // The whole state is assigned at once, so a member added to CameraMoveState needs no extra
    // line here.
    c.cameraMoveAwayState = cameraMoveAwayState;
    c.cameraToDefaultTime = cameraToDefaultTime;
    c.cameraToDefaultEase = cameraToDefaultEase;
    c.playerSteeringTarget = playerSteeringTarget;
    ApplyEntityFields(c, *this);
}

void LaunchLightSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::LaunchLight&>(component);
    ApplyBehaviourFields(c, *this);
    // A record whose colours were never set still writes its white {1, 1, 1, 1} over both lamp
    // colours.
    c.color1 = color1;
    c.color2 = color2;
    ApplyEntityFields(c, *this);
}

void PushButtonSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::PushButton&>(component);
    ApplyBehaviourFields(c, *this);
    c.boundsHelper = Resolve<Node>(boundsHelper);
    c.model = Resolve<Node>(model);
    ApplyEntityFields(c, *this);
}

void RaftPartSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::RaftPart&>(component);
    ApplyBehaviourFields(c, *this);
    ResolveInto(points, c.points);
    c.currentPointIndex = currentPointIndex;
    c.rigidbody = Resolve<Engine::Rigidbody>(rigidbody);
    // The record starts this ease at InOutBack, not at Linear as LiftRecord does, so an unset
    // value still gives the raft its gentle motion.
    c.movingEase = movingEase;
    ApplyEntityFields(c, *this);
}

void RaftSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::Raft&>(component);
    ApplyBehaviourFields(c, *this);
    ResolveInto(raftParts, c.raftParts);
    ApplyEntityFields(c, *this);
}

void SandEffectSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::SandEffect&>(component);
    ApplyBehaviourFields(c, *this);
    c.delay = delay;
    c.isSpawnBull = isSpawnBull;
    ApplyEntityFields(c, *this);
}

void ScalableChildSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::ScalableChild&>(component);
    ApplyBehaviourFields(c, *this);
    c.moveFinishPosition = Resolve<Node>(moveFinishPosition);
    c.finishScale = finishScale;
    c.childAnimationTime = childAnimationTime;
    ApplyEntityFields(c, *this);
}

void WaveRoadSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Mech::WaveRoad&>(component);
    ApplyBehaviourFields(c, *this);
    // With no stored array the road keeps its current list, while speed and widthFactor below are
    // still overwritten, with 0 each if the record never received them.
    ResolveInto(waveRoadPars, c.waveRoadPars);
    c.speed = speed;
    c.widthFactor = widthFactor;
    ApplyEntityFields(c, *this);
}

namespace {
// Registers the component's kind and then its serializer under the given name. The template
// arguments run serializer first, component second. The name is separate text, so renaming a
// serializer class leaves the registered name as it was until the literal is changed too.
template <class TSerializer, class TComponent>
void Add(std::string_view serializerClassName) {
    Engine::ComponentKinds::Register<TComponent>();
    SerializersManager::RegisterFor<TSerializer, TComponent>(serializerClassName);
}
}  // namespace

// Works in two parts: kinds registered alone, then kinds paired with a serializer through Add. A
// new mechanism with stored fields belongs in the second part, since the first gives it no
// serializer.
void RegisterMechanismSerializers() {
    // Kinds that blocks and templates carry without stored values of their own.
    Engine::ComponentKinds::Register<Mech::SandBull>();
    Engine::ComponentKinds::Register<Mech::SpineLooper>();
    Engine::ComponentKinds::Register<Mech::SuspensionBridge>();
    Engine::ComponentKinds::Register<Mech::SuspensionBridgeLong>();
    Engine::ComponentKinds::Register<Mech::SuspensionBridgeMiddle>();
    Engine::ComponentKinds::Register<Mech::SuspensionBridgeShort>();
    Engine::ComponentKinds::Register<Mech::Trailer>();
    Engine::ComponentKinds::Register<Mech::FlashLight>();
    Engine::ComponentKinds::Register<ResetableJoint>();
    Engine::ComponentKinds::Register<BrakeableResetableJoint>();

    Add<ArrowRoadPartSerializer, Mech::ArrowRoadPart>("ArrowRoadPartSerializer");
    Add<CollapseBridgePartSerializer, Mech::CollapseBridgePart>("CollapseBridgePartSerializer");
    Add<CollapseBridgeSerializer, Mech::CollapseBridge>("CollapseBridgeSerializer");
    Add<DrawBridgeSerializer, Mech::DrawBridge>("DrawBridgeSerializer");
    Add<DynamicPlatformSerializer, Mech::DynamicPlatform>("DynamicPlatformSerializer");
    Add<ExplosionBarierSerializer, Mech::ExplosionBarier>("ExplosionBarierSerializer");
    Add<GravityScaleSerializer, GravityScale>("GravityScaleSerializer");
    Add<HorizontalLiftSerializer, Mech::HorizontalLift>("HorizontalLiftSerializer");
    Add<LiftSerializer, Mech::Lift>("LiftSerializer");
    Add<LaunchLightSerializer, Mech::LaunchLight>("LaunchLightSerializer");
    Add<LoopSerializer, Mech::Loop>("LoopSerializer");
    Add<PushButtonSerializer, Mech::PushButton>("PushButtonSerializer");
    Add<RaftPartSerializer, Mech::RaftPart>("RaftPartSerializer");
    Add<RaftSerializer, Mech::Raft>("RaftSerializer");
    Add<SandEffectSerializer, Mech::SandEffect>("SandEffectSerializer");
    Add<ScalableChildSerializer, Mech::ScalableChild>("ScalableChildSerializer");
    Add<WaveRoadSerializer, Mech::WaveRoad>("WaveRoadSerializer");
}

}  // namespace Tolvar::Application
