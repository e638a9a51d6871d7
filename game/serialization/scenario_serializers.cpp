/*
 * Copies filled scenario records into live components and registers the serializers under the
 * names the data uses. RegisterScenarioSerializers pairs each serializer with one component type,
 * and the static_cast that opens each Deserialize here relies on that pairing, since it checks
 * nothing at run time. Each Deserialize then follows the order of the record's table: behaviour
 * fields, own fields, entity fields. Plain values are assigned as they are, while paths go through
 * Resolve or ResolveInto, so the objects they name must be there by then.
 */
#include "game/serialization/scenario_serializers.h"

#include "engine/core/kind.h"
#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "framework/serialization/serializers/record_apply.h"
#include "framework/serialization/serializers_manager.h"
#include "game/entities/particle.h"
#include "game/entities/props/money_bag.h"
#include "game/entities/props/passenger.h"
#include "game/entities/props/pistol.h"
#include "game/entities/props/player_stadium_stop.h"
#include "game/entities/props/police_flasher.h"
#include "game/entities/props/poolable_ragdoll.h"
#include "game/scenarios/bank_blocks.h"
#include "game/scenarios/monster_blocks.h"
#include "game/scenarios/monster_win_checker.h"

namespace Tolvar::Application {

using Node = ::Tolvar::Entities::Node;

// The bare explosionForce is the serializer's own member, inherited through its record, so the
// assignment reads from this object and writes to the door. Values are copied and not moved, which
// leaves the record filled afterwards.
void BankDoorSerializer::Deserialize(Engine::Component& component) {
    auto& door = static_cast<Scenarios::BankDoor&>(component);
    ApplyBehaviourFields(door, *this);
    door.explosionForce = explosionForce;
    ApplyEntityFields(door, *this);
}

// The component must really be a MoneyBag: the cast is not checked, and another type would give
// undefined behaviour.
void MoneyBagSerializer::Deserialize(Engine::Component& component) {
    auto& bag = static_cast<Entities::MoneyBag&>(component);
    ApplyBehaviourFields(bag, *this);
    bag.jumpForce = jumpForce;
    ApplyEntityFields(bag, *this);
}

// The five values replace whatever the camera was constructed with, including those the data left
// at the record's starting numbers.
void MonsterCameraFinishSerializer::Deserialize(Engine::Component& component) {
    auto& camera = static_cast<Scenarios::MonsterCameraFinish&>(component);
    ApplyBehaviourFields(camera, *this);
    camera.offset = offset;
    camera.rotation = rotation;
    camera.fov = fov;
    camera.time = time;
    camera.easing = easing;
    ApplyEntityFields(camera, *this);
}

void MonsterCarIdleTubeParticlesControllerSerializer::Deserialize(Engine::Component& component) {
    auto& controller = static_cast<Scenarios::MonsterCarIdleTubeParticlesController&>(component);
    ApplyBehaviourFields(controller, *this);
    // ResolveInto takes no explicit type; the controller's list, passed as the target, determines
    // what the paths are resolved to.
    ResolveInto(smokeParticles, controller.smokeParticles);
    ResolveInto(boostParticles, controller.boostParticles);
    ApplyEntityFields(controller, *this);
}

void MonsterPedestalLiftSerializer::Deserialize(Engine::Component& component) {
    auto& lift = static_cast<Scenarios::MonsterPedestalLift&>(component);
    ApplyBehaviourFields(lift, *this);
    // Resolve is asked for the framework's Node, named by the alias above. The result is assigned
    // without a test, so a path that resolves to null leaves the lift with a null pedestal.
    lift.pedestal = Resolve<Node>(pedestal);
    lift.liftTime = liftTime;
    lift.liftOffsetY = liftOffsetY;
    lift.liftRotatation = liftRotatation;
    ApplyEntityFields(lift, *this);
}

void MonsterTrafficLightSerializer::Deserialize(Engine::Component& component) {
    auto& light = static_cast<Scenarios::MonsterTrafficLight&>(component);
    ApplyBehaviourFields(light, *this);
    // The three lists must keep their stored order, because a light's renderer and its two flashes
    // share only a position.
    ResolveInto(lightsRenderers, light.lightsRenderers);
    ResolveInto(leftFlashLights, light.leftFlashLights);
    ResolveInto(rightFlashLights, light.rightFlashLights);
    light.redFlashColor = redFlashColor;
    light.yellowFlashColor = yellowFlashColor;
    light.greenFlashColor = greenFlashColor;
    ApplyEntityFields(light, *this);
}

// The body and the two pistols are resolved one by one, so a missing pistol affects its own
// pointer and not the other.
void PassengerSerializer::Deserialize(Engine::Component& component) {
    auto& passenger = static_cast<Entities::Passenger&>(component);
    ApplyBehaviourFields(passenger, *this);
    passenger.rb = Resolve<Engine::Rigidbody>(rb);
    passenger.downForce = downForce;
    passenger.leftPistol = Resolve<Entities::Pistol>(leftPistol);
    passenger.rightPistol = Resolve<Entities::Pistol>(rightPistol);
    ApplyEntityFields(passenger, *this);
}

// The officer's joint pointer is overwritten even when the reference is absent, in which case it
// becomes null.
void PoliceManSerializer::Deserialize(Engine::Component& component) {
    auto& officer = static_cast<Entities::PoliceMan&>(component);
    ApplyBehaviourFields(officer, *this);
    officer.fixedJoint = Resolve<Engine::FixedJoint>(fixedJoint);
    ApplyEntityFields(officer, *this);
}

// Fills both joint pointers independently; connecting the hands is not done here.
void DriverSerializer::Deserialize(Engine::Component& component) {
    auto& driver = static_cast<Entities::Driver&>(component);
    ApplyBehaviourFields(driver, *this);
    driver.leftHandJoint = Resolve<Engine::FixedJoint>(leftHandJoint);
    driver.rightHandJoint = Resolve<Engine::FixedJoint>(rightHandJoint);
    ApplyEntityFields(driver, *this);
}

// Minimum and maximum are copied together as one vector, so the pistol cannot end up with one end
// of the range from the data and the other from its constructor.
void PistolSerializer::Deserialize(Engine::Component& component) {
    auto& pistol = static_cast<Entities::Pistol&>(component);
    ApplyBehaviourFields(pistol, *this);
    pistol.timeBetweenShoot = timeBetweenShoot;
    ApplyEntityFields(pistol, *this);
}

// The holders are resolved as transforms and not as entities, so the flasher receives
// Engine::Transform pointers.
void PoliceFlasherSerializer::Deserialize(Engine::Component& component) {
    auto& flasher = static_cast<Entities::PoliceFlasher&>(component);
    ApplyBehaviourFields(flasher, *this);
    flasher.redFlasherHolder = Resolve<Engine::Transform>(redFlasherHolder);
    flasher.blueFlasherHolder = Resolve<Engine::Transform>(blueFlasherHolder);
    flasher.animationTime = animationTime;
    ApplyEntityFields(flasher, *this);
}

namespace {
// Neither type appears in the parameter list, so both must be spelled out at the call. The
// component's kind is registered first, then the serializer for that kind under the given name.
template <class TSerializer, class TComponent>
void Add(std::string_view serializerClassName) {
    // Registers without looking the kind up first, unlike RegisterKind in skin_serializers.cpp, so
    // Add is meant to run once per component type.
    Engine::ComponentKinds::Register<TComponent>();
    SerializersManager::RegisterFor<TSerializer, TComponent>(serializerClassName);
}
}  // namespace

// Meant for a single call, as Add does not check for earlier registrations. The strings are
// independent of the C++ names; apart from the bank block's they happen to repeat the serializer's
// class name, and renaming a class must leave its string alone.
void RegisterScenarioSerializers() {
    Add<BankDoorSerializer, Scenarios::BankDoor>("BankDoorSerializer");
    // This serializer derives from NodeSerializer and declares nothing itself, so it needs a
    // registration but no Deserialize above.
    Add<BankFinishDoorSerializer, Scenarios::BankFinishDoor>("BankFinishDoorSerializer");
    Add<BankScenarioBlockSerializer, Scenarios::BankScenario::Block>("BlockSerializer");
    Add<MoneyBagSerializer, Entities::MoneyBag>("MoneyBagSerializer");
    Add<MonsterBlockFinishSerializer, Scenarios::MonsterBlockFinish>("MonsterBlockFinishSerializer");
    Add<MonsterBlockStadiumSerializer, Scenarios::MonsterBlockStadium>("MonsterBlockStadiumSerializer");
    Add<MonsterCameraFinishSerializer, Scenarios::MonsterCameraFinish>("MonsterCameraFinishSerializer");
    Add<MonsterCarIdleTubeParticlesControllerSerializer, Scenarios::MonsterCarIdleTubeParticlesController>(
        "MonsterCarIdleTubeParticlesControllerSerializer");
    Add<MonsterPedestalLiftSerializer, Scenarios::MonsterPedestalLift>("MonsterPedestalLiftSerializer");
    Add<MonsterTrafficLightSerializer, Scenarios::MonsterTrafficLight>("MonsterTrafficLightSerializer");
    Add<MonsterWinCheckerSerializer, Scenarios::MonsterWinChecker>("MonsterWinCheckerSerializer");
    Add<PassengerSerializer, Entities::Passenger>("PassengerSerializer");
    Add<PistolSerializer, Entities::Pistol>("PistolSerializer");
    Add<PlayerStadiumStopSerializer, Entities::PlayerStadiumStop>("PlayerStadiumStopSerializer");
    Add<PoliceFlasherSerializer, Entities::PoliceFlasher>("PoliceFlasherSerializer");
    Add<PoliceManSerializer, Entities::PoliceMan>("PoliceManSerializer");
    Add<DriverSerializer, Entities::Driver>("DriverSerializer");
}

}  // namespace Tolvar::Application
