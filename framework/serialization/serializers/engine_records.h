/*
 * Gives small groups of joint settings a stored form and a conversion to the engine's structures.
 * Each struct lists its keys in Fields() for reading and writing, and ToEngine() returns a fresh
 * engine value that the joint serializers pass on. The two halves are independent, so a new member
 * has to be added to both or it is stored without reaching the engine.
 */
#pragma once
// Stored forms of the engine's nested joint and wheel records, as JSON objects with the record's
// own member names ({"spring": 50, "damper": 5, "targetPosition": 0} ...).
#include "engine/core/color.h"
#include "engine/physics/joints.h"
#include "engine/physics/wheel_collider.h"
#include "framework/helpers/fields.h"

namespace Tolvar {

struct SpringData {
    float spring = 0.0f, damper = 0.0f, targetPosition = 0.0f;
    static constexpr auto Fields() {
        return std::tuple{MakeField("spring", &SpringData::spring), MakeField("damper", &SpringData::damper),
                          MakeField("targetPosition", &SpringData::targetPosition)};
    }
    // Filled by position, so the order here must follow JointSpring's own. The other conversions
    // in this file assign by member name and do not depend on order.
    Engine::JointSpring ToEngine() const { return {spring, damper, targetPosition}; }
};

struct MotorData {
    float targetVelocity = 0.0f, force = 0.0f;
    bool freeSpin = false;
    static constexpr auto Fields() {
        return std::tuple{MakeField("targetVelocity", &MotorData::targetVelocity),
                          MakeField("force", &MotorData::force), MakeField("freeSpin", &MotorData::freeSpin)};
    }
    Engine::JointMotor ToEngine() const {
        // Default-constructed and then overwritten member by member; an engine member without a
        // stored counterpart would keep the engine's default.
        Engine::JointMotor m;
        m.targetVelocity = targetVelocity;
        m.force = force;
        m.freeSpin = freeSpin;
        return m;
    }
};

// Has no target position, unlike SpringData: it softens a limit instead of pulling towards a
// position.
struct LimitSpringData {
    float spring = 0.0f, damper = 0.0f;
    static constexpr auto Fields() {
        return std::tuple{MakeField("spring", &LimitSpringData::spring),
                          MakeField("damper", &LimitSpringData::damper)};
    }
    Engine::SoftJointLimitSpring ToEngine() const {
        Engine::SoftJointLimitSpring s;
        s.spring = spring;
        s.damper = damper;
        return s;
    }
};

// One side of a limit. A range needs two of these, as with the low and high twist limits of the
// character joint.
struct SoftLimitData {
    float limit = 0.0f, bounciness = 0.0f, contactDistance = 0.0f;
    static constexpr auto Fields() {
        return std::tuple{MakeField("limit", &SoftLimitData::limit),
                          MakeField("bounciness", &SoftLimitData::bounciness),
                          MakeField("contactDistance", &SoftLimitData::contactDistance)};
    }
    Engine::SoftJointLimit ToEngine() const {
        Engine::SoftJointLimit l;
        l.limit = limit;
        l.bounciness = bounciness;
        l.contactDistance = contactDistance;
        return l;
    }
};

struct DriveData {
    // The default force is just under the largest float, about 3.4028e38, so a drive without a
    // stored maximum is practically unlimited. A default of zero would instead allow it no force
    // at all.
    float positionSpring = 0.0f, positionDamper = 0.0f, maximumForce = 3.4e38f;
    static constexpr auto Fields() {
        return std::tuple{MakeField("positionSpring", &DriveData::positionSpring),
                          MakeField("positionDamper", &DriveData::positionDamper),
                          MakeField("maximumForce", &DriveData::maximumForce)};
    }
    Engine::JointDrive ToEngine() const {
        Engine::JointDrive d;
        d.positionSpring = positionSpring;
        d.positionDamper = positionDamper;
        d.maximumForce = maximumForce;
        return d;
    }
};

}  // namespace Tolvar
