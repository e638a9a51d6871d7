#pragma once
// A wheel: a suspension ray cast down from its mount point each step, a spring and damper that
// hold the body up, and slip-based tyre friction along and across the wheel.
//
// Tyre model: the friction a wheel can give is its load times the friction curve. While the
// demand stays below the curve's extremum (its peak grip) the tyre sticks: exactly the impulse that
// cancels the slip is applied, so a car at rest does not creep or jitter. Past the peak the tyre
// slides and gives the curve's value at the slip, never more than the extremum. Slips are in metres
// per second (forward: wheel rim speed minus ground speed; sideways: ground speed across the wheel).
#include "engine/physics/collider.h"

namespace Engine {

struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Two cubic pieces: (0,0) to the extremum (flat there), the extremum to the asymptote (flat
    // there), constant beyond; all scaled by stiffness. Symmetric in the sign of the slip.
    float Evaluate(float slip) const;
};

// What a new wheel collider starts with. Stored wheel records take their defaults from here, so a
// wheel built from data and one made in code agree.
struct WheelColliderDefaults {
    static constexpr float radius = 0.5f;
    static constexpr float suspensionDistance = 0.3f;
    static constexpr JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    static constexpr float forceAppPointDistance = 0.0f;
    static constexpr float mass = 20.0f;
    static constexpr float wheelDampingRate = 0.25f;
    static constexpr WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    static constexpr WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
};

struct WheelHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

class WheelCollider final : public Collider {
public:
    WheelCollider();

    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value) { center = value; }
    float Radius() const { return radius; }
    void SetRadius(float value) { radius = value; }
    float SuspensionDistance() const { return suspensionDistance; }
    void SetSuspensionDistance(float value) { suspensionDistance = value < 0 ? 0 : value; }
    JointSpring SuspensionSpring() const { return suspensionSpring; }
    void SetSuspensionSpring(const JointSpring& value) { suspensionSpring = value; }
    // Where the tyre forces act: this far above the contact, along the suspension.
    float ForceAppPointDistance() const { return forceAppPointDistance; }
    void SetForceAppPointDistance(float value) { forceAppPointDistance = value; }
    float WheelMass() const { return mass; }
    void SetMass(float value) { mass = value > 1e-4f ? value : 1e-4f; }
    float WheelDampingRate() const { return wheelDampingRate; }
    void SetWheelDampingRate(float value) { wheelDampingRate = value; }
    float MotorTorque() const { return motorTorque; }
    void SetMotorTorque(float value) { motorTorque = value; }
    float BrakeTorque() const { return brakeTorque; }
    void SetBrakeTorque(float value) { brakeTorque = value < 0 ? 0 : value; }
    // Degrees about the suspension axis.
    float SteerAngle() const { return steerAngle; }
    void SetSteerAngle(float value) { steerAngle = value; }
    WheelFrictionCurve ForwardFriction() const { return forwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& value) { forwardFriction = value; }
    WheelFrictionCurve SidewaysFriction() const { return sidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& value) { sidewaysFriction = value; }
    // The damper's speed: by default the body's speed along its up at the contact. With this set,
    // the speed the ray shortens at (closing along the ground's normal, over the ray's slant to
    // it), which a body turning with a curved road (round a loop) keeps at zero; along its up, its
    // front seemed to rise off such a road and its rear to sink into it.
    bool DampsAlongGround() const { return dampsAlongGround; }
    void SetDampsAlongGround(bool value) { dampsAlongGround = value; }

    bool IsGrounded() const { return grounded; }
    bool GetGroundHit(WheelHit& hit) const;
    // Centre and rotation of the wheel (spin and steering included).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    float Rpm() const { return angularVelocity * 9.5492966f; }
    // Mass resting on this wheel: its share of the body's mass, balanced about the centre of mass.
    float SprungMass() const { return sprungMass; }

    btCollisionShape* BuildShape(Vector3 scale, bool dynamicOwner, Vector3& offset) const override {
        return nullptr;
    }

public:
    // Module-internal state below: the physics world reads and writes it; game code must not.
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;

    Vector3 center;
    float radius = WheelColliderDefaults::radius;
    float suspensionDistance = WheelColliderDefaults::suspensionDistance;
    JointSpring suspensionSpring = WheelColliderDefaults::suspensionSpring;
    float forceAppPointDistance = WheelColliderDefaults::forceAppPointDistance;
    float mass = WheelColliderDefaults::mass;
    float wheelDampingRate = WheelColliderDefaults::wheelDampingRate;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    WheelFrictionCurve forwardFriction = WheelColliderDefaults::forwardFriction;
    WheelFrictionCurve sidewaysFriction = WheelColliderDefaults::sidewaysFriction;
    bool dampsAlongGround = false;

    // Simulation state.
    bool grounded = false;
    WheelHit hit;
    float compression = 0.0f;      // metres the spring is pushed in from full extension
    float angularVelocity = 0.0f;  // radians per second
    float spinAngle = 0.0f;        // degrees
    float sprungMass = 0.0f;
};

}  // namespace Engine
