#pragma once
// Joints between the body on the joint's object and a connected body (or the world when none).
// Every kind is one six-axis constraint: linear axes locked, angular axes locked, limited or free
// as the kind says, springs and motors on the axes that have them.
//
// Approximations: massScale and connectedMassScale, enablePreprocessing, projection settings and
// a drive's maximumForce on springs are stored but not simulated; a free-spinning hinge motor only
// drives, it never brakes; limit contactDistance and bounceMinVelocity are stored; the slerp drive
// acts as three angular springs of equal strength.
#include <cfloat>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/physics/wheel_collider.h"

class btGeneric6DofSpring2Constraint;
struct btJointFeedback;

namespace Engine {

class PhysicsWorld;
struct PhysicsWorldImpl;
class Rigidbody;

struct JointMotor {
    float targetVelocity = 0.0f;  // degrees per second
    float force = 0.0f;
    bool freeSpin = false;
};

struct JointLimits {
    float min = 0.0f;  // degrees
    float max = 0.0f;
    float bounciness = 0.0f;
    float bounceMinVelocity = 0.2f;
    float contactDistance = 0.0f;
};

struct SoftJointLimitSpring {
    float spring = 0.0f;
    float damper = 0.0f;
};

struct SoftJointLimit {
    float limit = 0.0f;  // degrees for angular limits, metres for the linear one
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

struct JointDrive {
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = FLT_MAX;
};

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
enum class RotationDriveMode { XYAndZ = 0, Slerp = 1 };
enum class JointProjectionMode { None = 0, PositionAndRotation = 1, PositionOnly = 2 };

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return connectedBody; }
    void SetConnectedBody(Rigidbody* body);
    // Local to the joint's object.
    Vector3 Axis() const { return axis; }
    void SetAxis(Vector3 value);
    Vector3 Anchor() const { return anchor; }
    void SetAnchor(Vector3 value);
    // Local to the connected body's object, or world space without one.
    Vector3 ConnectedAnchor() const;
    void SetConnectedAnchor(Vector3 value);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value);
    float BreakForce() const { return breakForce; }
    void SetBreakForce(float value) { breakForce = value; }
    float BreakTorque() const { return breakTorque; }
    void SetBreakTorque(float value) { breakTorque = value; }
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool value);
    bool EnablePreprocessing() const { return enablePreprocessing; }
    void SetEnablePreprocessing(bool value) { enablePreprocessing = value; }
    float MassScale() const { return massScale; }
    void SetMassScale(float value) { massScale = value; }
    float ConnectedMassScale() const { return connectedMassScale; }
    void SetConnectedMassScale(float value) { connectedMassScale = value; }

    // Force and torque the joint applied in the last step.
    Vector3 CurrentForce() const { return currentForce; }
    Vector3 CurrentTorque() const { return currentTorque; }
    // A broken joint no longer constrains; components of its object heard OnJointBreak.
    bool IsBroken() const { return broken; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

public:
    // Module-internal state below: the physics world reads and writes it; game code must not.
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;

    // Limits, springs and motors of the kind, applied to a freshly made constraint and again
    // whenever a setting changes. Axis 0..2 linear x, y, z; 3..5 angular about x (the joint
    // axis), y (the secondary axis), z.
    virtual void Configure(btGeneric6DofSpring2Constraint& c) const = 0;
    virtual Vector3 SecondaryAxis() const;
    void MarkConfigDirty() { configDirty = true; }
    void MarkFramesDirty() { framesDirty = true; }

    Rigidbody* connectedBody = nullptr;
    Vector3 axis{1, 0, 0};
    Vector3 anchor;
    Vector3 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;
    float breakForce = FLT_MAX;
    float breakTorque = FLT_MAX;
    bool enableCollision = false;
    bool enablePreprocessing = true;
    float massScale = 1.0f;
    float connectedMassScale = 1.0f;

    PhysicsWorld* world = nullptr;
    Rigidbody* body = nullptr;  // the body the constraint was built on
    Rigidbody* builtConnected = nullptr;
    btGeneric6DofSpring2Constraint* constraint = nullptr;
    btJointFeedback* feedback = nullptr;
    Vector3 currentForce;
    Vector3 currentTorque;
    bool connectedAnchorResolved = false;
    Quaternion connectedRotation;  // joint frame relative to the connected object (or the world)
    bool configDirty = true;
    bool framesDirty = true;
    bool rebuild = true;
    bool broken = false;
};

class FixedJoint final : public Joint {
protected:
    void Configure(btGeneric6DofSpring2Constraint& c) const override;
};

class HingeJoint final : public Joint {
public:
    JointMotor Motor() const { return motor; }
    void SetMotor(const JointMotor& value) {
        motor = value;
        MarkConfigDirty();
    }
    JointSpring Spring() const { return spring; }
    void SetSpring(const JointSpring& value) {
        spring = value;
        MarkConfigDirty();
    }
    JointLimits Limits() const { return limits; }
    void SetLimits(const JointLimits& value) {
        limits = value;
        MarkConfigDirty();
    }
    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool value) {
        useMotor = value;
        MarkConfigDirty();
    }
    bool UseSpring() const { return useSpring; }
    void SetUseSpring(bool value) {
        useSpring = value;
        MarkConfigDirty();
    }
    bool UseLimits() const { return useLimits; }
    void SetUseLimits(bool value) {
        useLimits = value;
        MarkConfigDirty();
    }
    // Degrees from the pose the joint was made in, and degrees per second, about the axis.
    float Angle() const;
    float Velocity() const;

protected:
    void Configure(btGeneric6DofSpring2Constraint& c) const override;

private:
    JointMotor motor;
    JointSpring spring;
    JointLimits limits;
    bool useMotor = false;
    bool useSpring = false;
    bool useLimits = false;
};

class CharacterJoint final : public Joint {
public:
    CharacterJoint();
    Vector3 SwingAxis() const { return swingAxis; }
    void SetSwingAxis(Vector3 value) {
        swingAxis = value;
        MarkFramesDirty();
    }
    SoftJointLimitSpring TwistLimitSpring() const { return twistLimitSpring; }
    void SetTwistLimitSpring(const SoftJointLimitSpring& v) {
        twistLimitSpring = v;
        MarkConfigDirty();
    }
    SoftJointLimitSpring SwingLimitSpring() const { return swingLimitSpring; }
    void SetSwingLimitSpring(const SoftJointLimitSpring& v) {
        swingLimitSpring = v;
        MarkConfigDirty();
    }
    SoftJointLimit LowTwistLimit() const { return lowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& v) {
        lowTwistLimit = v;
        MarkConfigDirty();
    }
    SoftJointLimit HighTwistLimit() const { return highTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& v) {
        highTwistLimit = v;
        MarkConfigDirty();
    }
    SoftJointLimit Swing1Limit() const { return swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& v) {
        swing1Limit = v;
        MarkConfigDirty();
    }
    SoftJointLimit Swing2Limit() const { return swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& v) {
        swing2Limit = v;
        MarkConfigDirty();
    }
    bool EnableProjection() const { return enableProjection; }
    void SetEnableProjection(bool v) { enableProjection = v; }
    float ProjectionDistance() const { return projectionDistance; }
    void SetProjectionDistance(float v) { projectionDistance = v; }
    float ProjectionAngle() const { return projectionAngle; }
    void SetProjectionAngle(float v) { projectionAngle = v; }

protected:
    void Configure(btGeneric6DofSpring2Constraint& c) const override;
    Vector3 SecondaryAxis() const override { return swingAxis; }

private:
    Vector3 swingAxis{0, 1, 0};
    SoftJointLimitSpring twistLimitSpring;
    SoftJointLimitSpring swingLimitSpring;
    SoftJointLimit lowTwistLimit{-20.0f, 0, 0};
    SoftJointLimit highTwistLimit{70.0f, 0, 0};
    SoftJointLimit swing1Limit{40.0f, 0, 0};
    SoftJointLimit swing2Limit{40.0f, 0, 0};
    bool enableProjection = false;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;
};

class ConfigurableJoint final : public Joint {
public:
    Vector3 GetSecondaryAxis() const { return secondaryAxis; }
    void SetSecondaryAxis(Vector3 v) {
        secondaryAxis = v;
        MarkFramesDirty();
    }
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimitSpring linearLimitSpring;
    SoftJointLimitSpring angularXLimitSpring;
    SoftJointLimitSpring angularYZLimitSpring;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    Vector3 targetPosition;
    Vector3 targetVelocity;
    JointDrive xDrive, yDrive, zDrive;
    Quaternion targetRotation;
    Vector3 targetAngularVelocity;
    RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
    JointDrive angularXDrive, angularYZDrive, slerpDrive;
    JointProjectionMode projectionMode = JointProjectionMode::None;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;
    bool configuredInWorldSpace = false;
    bool swapBodies = false;
    // The fields above are public for data; call this after changing them on a live joint.
    void ApplySettings() { MarkConfigDirty(); }

protected:
    void Configure(btGeneric6DofSpring2Constraint& c) const override;
    Vector3 SecondaryAxis() const override { return secondaryAxis; }

private:
    Vector3 secondaryAxis{0, 1, 0};
};

}  // namespace Engine
