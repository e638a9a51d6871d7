/*
 * Plain data records for physics components, with no behaviour of their own. Each concrete record
 * pairs members, whose initializers are the values of a newly built record, with a static Fields()
 * table that ties a text name to a member pointer. Code that walks the table can read or write a
 * record without knowing its type, and a member that is not in the table stays out of its sight.
 * The joint records derive from one base and join its field set to their own, so a change to the
 * base reaches all four joint kinds.
 */
#pragma once
// Stored records of the rigid body, the wheel collider and the joints. The wheel collider's
// defaults are the engine's (Engine::WheelColliderDefaults).
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/physics/wheel_collider.h"
#include "framework/helpers/fields.h"
#include "framework/serialization/serializers/engine_records.h"
#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar {

// Holds the body's motion (velocity and angularVelocity) next to its settings, so both travel
// together. A field that a reader leaves untouched keeps the initializer given here, for example a
// mass of 1 or an angularDrag of 0.05.
struct RigidbodyRecord {
    Engine::Vector3 velocity;
    Engine::Vector3 angularVelocity;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float mass = 1.0f;
    bool useGravity = true;
    float maxDepenetrationVelocity = 1e10f;
    bool isKinematic = false;
    bool freezeRotation = false;
    // This and the mode fields below are kept as bare integers. The record checks no range, so
    // code that turns them into engine types has to cope with any number that was stored.
    uint32_t constraints = 0;
    int32_t collisionDetectionMode = 0;
    Engine::Vector3 centerOfMass;
    // Has no initializer here, so its starting value is whatever Engine::Quaternion's default
    // constructor gives. The tensor below is set to ones explicitly.
    Engine::Quaternion inertiaTensorRotation;
    Engine::Vector3 inertiaTensor{1, 1, 1};
    bool detectCollisions = true;
    int32_t interpolation = 0;
    int32_t solverIterations = 6;
    float sleepThreshold = 0.005f;
    float maxAngularVelocity = 7.0f;
    int32_t solverVelocityIterations = 1;
    std::string tag;
    std::string name;

    using R = RigidbodyRecord;
    // The quoted names are the stored keys, so renaming one cuts it off from data already written
    // under the old name, while renaming a member alone is harmless as long as its string stays. A
    // new member needs an entry here as well; at present the 22 members have 22 entries.
    static constexpr auto Fields() {
        return std::tuple{MakeField("velocity", &R::velocity),
                          MakeField("angularVelocity", &R::angularVelocity),
                          MakeField("drag", &R::drag),
                          MakeField("angularDrag", &R::angularDrag),
                          MakeField("mass", &R::mass),
                          MakeField("useGravity", &R::useGravity),
                          MakeField("maxDepenetrationVelocity", &R::maxDepenetrationVelocity),
                          MakeField("isKinematic", &R::isKinematic),
                          MakeField("freezeRotation", &R::freezeRotation),
                          MakeField("constraints", &R::constraints),
                          MakeField("collisionDetectionMode", &R::collisionDetectionMode),
                          MakeField("centerOfMass", &R::centerOfMass),
                          MakeField("inertiaTensorRotation", &R::inertiaTensorRotation),
                          MakeField("inertiaTensor", &R::inertiaTensor),
                          MakeField("detectCollisions", &R::detectCollisions),
                          MakeField("interpolation", &R::interpolation),
                          MakeField("solverIterations", &R::solverIterations),
                          MakeField("sleepThreshold", &R::sleepThreshold),
                          MakeField("maxAngularVelocity", &R::maxAngularVelocity),
                          MakeField("solverVelocityIterations", &R::solverVelocityIterations),
                          MakeField("tag", &R::tag),
                          MakeField("name", &R::name)};
    }
};

// Mixes two sources of defaults. Values taken from D follow the engine's constants, so a change
// there alters new records without an edit here. The torques, the steer angle, the flags and
// contactOffset are literals that have to be kept up by hand.
struct WheelColliderRecord {
    using D = Engine::WheelColliderDefaults;

    Engine::Vector3 center;
    float radius = D::radius;
    float suspensionDistance = D::suspensionDistance;
    float forceAppPointDistance = D::forceAppPointDistance;
    float mass = D::mass;
    float wheelDampingRate = D::wheelDampingRate;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    bool enabled = true;
    bool isTrigger = false;
    float contactOffset = 0.01f;
    std::string tag;
    std::string name;
    // From here on the engine's nested structs are spread into single floats, named after the
    // struct and its member: D::suspensionSpring.spring becomes suspensionSpring_spring. Code that
    // applies the record has to gather them back into one spring and two friction sets.
    float suspensionSpring_spring = D::suspensionSpring.spring;
    float suspensionSpring_damper = D::suspensionSpring.damper;
    float suspensionSpring_targetPosition = D::suspensionSpring.targetPosition;
    float forwardFriction_extremumSlip = D::forwardFriction.extremumSlip;
    float forwardFriction_extremumValue = D::forwardFriction.extremumValue;
    float forwardFriction_asymptoteSlip = D::forwardFriction.asymptoteSlip;
    float forwardFriction_asymptoteValue = D::forwardFriction.asymptoteValue;
    float forwardFriction_stiffness = D::forwardFriction.stiffness;
    // The sideways set repeats the five forward members but takes its defaults from its own engine
    // constant, so the two can differ.
    float sidewaysFriction_extremumSlip = D::sidewaysFriction.extremumSlip;
    float sidewaysFriction_extremumValue = D::sidewaysFriction.extremumValue;
    float sidewaysFriction_asymptoteSlip = D::sidewaysFriction.asymptoteSlip;
    float sidewaysFriction_asymptoteValue = D::sidewaysFriction.asymptoteValue;
    float sidewaysFriction_stiffness = D::sidewaysFriction.stiffness;

    using W = WheelColliderRecord;
    // Nearly all entries here point to floats, so an entry that pairs a forward name with a
    // sideways member would still compile and would quietly swap the stored values. Check name and
    // pointer together when editing.
    static constexpr auto Fields() {
        return std::tuple{MakeField("center", &W::center),
                          MakeField("radius", &W::radius),
                          MakeField("suspensionDistance", &W::suspensionDistance),
                          MakeField("forceAppPointDistance", &W::forceAppPointDistance),
                          MakeField("mass", &W::mass),
                          MakeField("wheelDampingRate", &W::wheelDampingRate),
                          MakeField("motorTorque", &W::motorTorque),
                          MakeField("brakeTorque", &W::brakeTorque),
                          MakeField("steerAngle", &W::steerAngle),
                          MakeField("enabled", &W::enabled),
                          MakeField("isTrigger", &W::isTrigger),
                          MakeField("contactOffset", &W::contactOffset),
                          MakeField("tag", &W::tag),
                          MakeField("name", &W::name),
                          MakeField("suspensionSpring_spring", &W::suspensionSpring_spring),
                          MakeField("suspensionSpring_damper", &W::suspensionSpring_damper),
                          MakeField("suspensionSpring_targetPosition", &W::suspensionSpring_targetPosition),
                          MakeField("forwardFriction_extremumSlip", &W::forwardFriction_extremumSlip),
                          MakeField("forwardFriction_extremumValue", &W::forwardFriction_extremumValue),
                          MakeField("forwardFriction_asymptoteSlip", &W::forwardFriction_asymptoteSlip),
                          MakeField("forwardFriction_asymptoteValue", &W::forwardFriction_asymptoteValue),
                          MakeField("forwardFriction_stiffness", &W::forwardFriction_stiffness),
                          MakeField("sidewaysFriction_extremumSlip", &W::sidewaysFriction_extremumSlip),
                          MakeField("sidewaysFriction_extremumValue", &W::sidewaysFriction_extremumValue),
                          MakeField("sidewaysFriction_asymptoteSlip", &W::sidewaysFriction_asymptoteSlip),
                          MakeField("sidewaysFriction_asymptoteValue", &W::sidewaysFriction_asymptoteValue),
                          MakeField("sidewaysFriction_stiffness", &W::sidewaysFriction_stiffness)};
    }
};

// The joint set shared by every joint kind.
struct JointRecord {
    // Kept as a path because a pointer to a live body would mean nothing in stored text. It has to
    // be resolved to a body when the joint is applied.
    ObjectPath connectedBody;  // -> rigid body; an empty path: the world
    Engine::Vector3 axis{1, 0, 0};
    Engine::Vector3 anchor;
    Engine::Vector3 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;
    // Just below the largest float, about 3.4028e38. It is still a finite number and so can be
    // written as JSON, which has no way to express infinity.
    float breakForce = 3.4e38f;
    float breakTorque = 3.4e38f;
    bool enableCollision = false;
    bool enablePreprocessing = true;
    float massScale = 1.0f;
    float connectedMassScale = 1.0f;
    std::string tag;
    std::string name;

    using J = JointRecord;
    // Deliberately not called Fields: a derived record that forgot its own table would otherwise
    // inherit this one, compile, and silently lose its extra members. The pointers are to members
    // of JointRecord, and C++ lets them be applied to objects of the derived records too.
    static constexpr auto JointFieldSet() {
        return std::tuple{MakeField("connectedBody", &J::connectedBody),
                          MakeField("axis", &J::axis),
                          MakeField("anchor", &J::anchor),
                          MakeField("connectedAnchor", &J::connectedAnchor),
                          MakeField("autoConfigureConnectedAnchor", &J::autoConfigureConnectedAnchor),
                          MakeField("breakForce", &J::breakForce),
                          MakeField("breakTorque", &J::breakTorque),
                          MakeField("enableCollision", &J::enableCollision),
                          MakeField("enablePreprocessing", &J::enablePreprocessing),
                          MakeField("massScale", &J::massScale),
                          MakeField("connectedMassScale", &J::connectedMassScale),
                          MakeField("tag", &J::tag),
                          MakeField("name", &J::name)};
    }
};

// Adds no members to the shared set. It gives the fixed joint a type of its own and offers the 13
// shared entries under the name Fields.
struct FixedJointRecord : JointRecord {
    static constexpr auto Fields() { return JointFieldSet(); }
};

// The use flags are stored apart from the values they name, so motor and spring settings are kept
// in the record even while useMotor or useSpring is false.
struct HingeJointRecord : JointRecord {
    MotorData motor;
    SpringData spring;
    bool useMotor = false;
    bool useLimits = false;
    bool useSpring = false;
    // The limits are single floats here, unlike the nested SoftLimitData members of the character
    // joint. Their keys have a capital after the underscore, as in limits_Min, and must be spelled
    // that way in the table.
    float limits_Min = 0.0f;
    float limits_Max = 0.0f;
    float limits_Bounciness = 0.0f;
    float limits_BounceMinVelocity = 0.2f;
    float limits_ContactDistance = 0.0f;

    using H = HingeJointRecord;
    static constexpr auto Fields() {
        // tuple_cat makes one flat tuple from the three parts, 5 + 13 + 5 = 23 entries, so code
        // walking it does not see where the base's fields begin or end.
        return std::tuple_cat(
            std::tuple{MakeField("motor", &H::motor), MakeField("spring", &H::spring),
                       MakeField("useMotor", &H::useMotor), MakeField("useLimits", &H::useLimits),
                       MakeField("useSpring", &H::useSpring)},
            JointFieldSet(),
            std::tuple{MakeField("limits_Min", &H::limits_Min), MakeField("limits_Max", &H::limits_Max),
                       MakeField("limits_Bounciness", &H::limits_Bounciness),
                       MakeField("limits_BounceMinVelocity", &H::limits_BounceMinVelocity),
                       MakeField("limits_ContactDistance", &H::limits_ContactDistance)});
    }
};

// Adds ten members to the shared joint set. The springs and limits are nested records, so their
// starting values come from LimitSpringData and SoftLimitData and not from this struct.
struct CharacterJointRecord : JointRecord {
    // At right angles to the inherited default axis {1,0,0}: the dot product is 1*0 + 0*1 + 0*0 =
    // 0. Keep that in mind when changing either default.
    Engine::Vector3 swingAxis{0, 1, 0};
    LimitSpringData twistLimitSpring, swingLimitSpring;
    SoftLimitData lowTwistLimit, highTwistLimit, swing1Limit, swing2Limit;
    bool enableProjection = false;
    // The configurable joint has the same two defaults, 0.1 and 180, written out separately, so a
    // change here does not carry over to it.
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;

    using C = CharacterJointRecord;
    // C is an alias local to this struct, and the configurable joint has its own C. An entry such
    // as projectionDistance can be copied between the two and binds to the struct it stands in,
    // while one such as swingAxis would not compile there.
    static constexpr auto Fields() {
        return std::tuple_cat(
            std::tuple{MakeField("swingAxis", &C::swingAxis),
                       MakeField("twistLimitSpring", &C::twistLimitSpring),
                       MakeField("swingLimitSpring", &C::swingLimitSpring),
                       MakeField("lowTwistLimit", &C::lowTwistLimit),
                       MakeField("highTwistLimit", &C::highTwistLimit),
                       MakeField("swing1Limit", &C::swing1Limit), MakeField("swing2Limit", &C::swing2Limit),
                       MakeField("enableProjection", &C::enableProjection),
                       MakeField("projectionDistance", &C::projectionDistance),
                       MakeField("projectionAngle", &C::projectionAngle)},
            JointFieldSet());
    }
};

// The largest joint record, with 31 members beside the 13 shared ones. Y and Z have separate
// angular limits but share one limit spring and one drive, so a change to angularYZLimitSpring or
// angularYZDrive concerns both axes.
struct ConfigurableJointRecord : JointRecord {
    Engine::Vector3 secondaryAxis{0, 1, 0};
    // Each name needs its own "= 2": in a C++ declaration list an initializer belongs to one name,
    // so leaving it off would leave that integer uninitialized in a default-built record.
    int32_t xMotion = 2, yMotion = 2, zMotion = 2, angularXMotion = 2, angularYMotion = 2, angularZMotion = 2;
    LimitSpringData linearLimitSpring, angularXLimitSpring, angularYZLimitSpring;
    SoftLimitData linearLimit, lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit;
    Engine::Vector3 targetPosition, targetVelocity;
    DriveData xDrive, yDrive, zDrive;
    Engine::Quaternion targetRotation;
    Engine::Vector3 targetAngularVelocity;
    int32_t rotationDriveMode = 0;
    DriveData angularXDrive, angularYZDrive, slerpDrive;
    int32_t projectionMode = 0;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;
    bool configuredInWorldSpace = false;
    bool swapBodies = false;

    using C = ConfigurableJointRecord;
    // The record's own entries are split over two tuples of 15 and 16. Together with the joint set
    // this gives one flat tuple of 44, so a new entry may go into either part.
    static constexpr auto Fields() {
        return std::tuple_cat(
            std::tuple{MakeField("secondaryAxis", &C::secondaryAxis), MakeField("xMotion", &C::xMotion),
                       MakeField("yMotion", &C::yMotion), MakeField("zMotion", &C::zMotion),
                       MakeField("angularXMotion", &C::angularXMotion),
                       MakeField("angularYMotion", &C::angularYMotion),
                       MakeField("angularZMotion", &C::angularZMotion),
                       MakeField("linearLimitSpring", &C::linearLimitSpring),
                       MakeField("angularXLimitSpring", &C::angularXLimitSpring),
                       MakeField("angularYZLimitSpring", &C::angularYZLimitSpring),
                       MakeField("linearLimit", &C::linearLimit),
                       MakeField("lowAngularXLimit", &C::lowAngularXLimit),
                       MakeField("highAngularXLimit", &C::highAngularXLimit),
                       MakeField("angularYLimit", &C::angularYLimit),
                       MakeField("angularZLimit", &C::angularZLimit)},
            std::tuple{MakeField("targetPosition", &C::targetPosition),
                       MakeField("targetVelocity", &C::targetVelocity), MakeField("xDrive", &C::xDrive),
                       MakeField("yDrive", &C::yDrive), MakeField("zDrive", &C::zDrive),
                       MakeField("targetRotation", &C::targetRotation),
                       MakeField("targetAngularVelocity", &C::targetAngularVelocity),
                       MakeField("rotationDriveMode", &C::rotationDriveMode),
                       MakeField("angularXDrive", &C::angularXDrive),
                       MakeField("angularYZDrive", &C::angularYZDrive),
                       MakeField("slerpDrive", &C::slerpDrive),
                       MakeField("projectionMode", &C::projectionMode),
                       MakeField("projectionDistance", &C::projectionDistance),
                       MakeField("projectionAngle", &C::projectionAngle),
                       MakeField("configuredInWorldSpace", &C::configuredInWorldSpace),
                       MakeField("swapBodies", &C::swapBodies)},
            JointFieldSet());
    }
};

}  // namespace Tolvar
