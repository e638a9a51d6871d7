#pragma once
// A simulated body. Its colliders (on its object and on children without a body of their own)
// form one compound shape. Dynamic bodies write their pose back to the transform after each step;
// kinematic bodies follow their transform (or MovePosition/MoveRotation) and push dynamic ones.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/matrix.h"
#include "engine/physics/physics_types.h"

class btRigidBody;
class btCompoundShape;

namespace Engine {

class PhysicsWorld;
struct PhysicsWorldImpl;
class Joint;
class WheelCollider;
struct BodyMotionState;

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float value);
    float Drag() const { return drag; }
    void SetDrag(float value) { drag = value < 0 ? 0 : value; }
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value) { angularDrag = value < 0 ? 0 : value; }
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    uint32_t Constraints() const { return constraints; }
    void SetConstraints(uint32_t value);
    bool GetFreezeRotation() const {
        return (constraints & Engine::FreezeRotation) == Engine::FreezeRotation;
    }
    void SetFreezeRotation(bool value);
    CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);
    bool DetectCollisions() const { return detectCollisions; }
    void SetDetectCollisions(bool value);
    // Interpolate: between frames the transform shows the pose between the last two steps (one
    // step behind); Extrapolate: the last pose carried forward by the velocity.
    RigidbodyInterpolation Interpolation() const { return interpolation; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolation = value; }
    // Kinetic energy per unit mass below which the body may sleep.
    float SleepThreshold() const { return sleepThreshold; }
    void SetSleepThreshold(float value);
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float value) { maxAngularVelocity = value < 0 ? 0 : value; }
    // Stored for data round trips; the solver's own settings apply.
    float MaxDepenetrationVelocity() const { return maxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float value) { maxDepenetrationVelocity = value; }
    int SolverIterations() const { return solverIterations; }
    void SetSolverIterations(int value) { solverIterations = value; }
    int SolverVelocityIterations() const { return solverVelocityIterations; }
    void SetSolverVelocityIterations(int value) { solverVelocityIterations = value; }

    // Local-space centre of mass; computed from the colliders until set.
    Vector3 CenterOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 WorldCenterOfMass() const;
    // Principal moments and their rotation in local space; computed from the colliders until set.
    Vector3 InertiaTensor() const;
    void SetInertiaTensor(Vector3 value);
    Quaternion InertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternion& value);
    void ResetInertiaTensor();

    Vector3 Velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 AngularVelocity() const;  // radians per second, world space
    void SetAngularVelocity(Vector3 value);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;
    Vector3 Position() const;
    Quaternion Rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    // A force falling off linearly with distance from the explosion, lifted by upwardsModifier.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // Kinematic bodies move there during the next step (pushing what is in the way); dynamic
    // bodies are placed there at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

public:
    // Module-internal state below: the physics world reads and writes it; game code must not.
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class Collider;
    friend class Joint;
    friend class WheelCollider;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    uint32_t constraints = ConstraintsNone;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    bool detectCollisions = true;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    float sleepThreshold = 0.005f;
    float maxAngularVelocity = 7.0f;
    float maxDepenetrationVelocity = 1e10f;
    int solverIterations = 6;
    int solverVelocityIterations = 1;

    // Mass distribution in the object's space.
    Vector3 centerOfMass;
    Vector3 inertiaTensor{1, 1, 1};
    Quaternion inertiaRotation;
    bool autoCenterOfMass = true;
    bool autoInertia = true;
    // Velocities kept while the body is not in a world.
    Vector3 velocity;
    Vector3 angularVelocity;

    PhysicsWorld* world = nullptr;
    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    BodyMotionState* motion = nullptr;
    std::vector<Collider*> children;  // solid colliders in the compound, in child order
    std::vector<Collider*> triggers;  // trigger colliders that follow the body
    std::vector<WheelCollider*> wheels;
    std::vector<Joint*> joints;  // joints that use this body (either side)
    Vector3 builtCenterOfMass;   // the centre the compound is laid out around
    Quaternion builtInertiaRotation;
    uint32_t syncedVersion = 0;
    bool massDirty = true;
    bool inWorld = false;
    bool hasMoveTarget = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 stepStartVelocity;  // velocities before the last step, for impact speeds
    Vector3 stepStartAngular;
    Vector3 stepStartCenter;
    // Object poses of the last two steps, for interpolation between them.
    Vector3 previousPosition, currentPosition;
    Quaternion previousRotation, currentRotation;
    bool hasStepPose = false;  // centre of mass before the last step, for continuous collision
    Vector3 lastStepPosition;  // kinematic pose at the previous step, for its velocity
    Quaternion lastStepRotation;
};

}  // namespace Engine
