#pragma once
// Plain records and enumerations shared by the physics components and queries.
#include <cstdint>
#include <span>

#include "engine/core/quaternion.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;
class SceneObject;

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Whether a query reports trigger colliders: as Physics::QueriesHitTriggers says, never, always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

// Bit flags, stored as their integer value.
enum RigidbodyConstraints : uint32_t {
    ConstraintsNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // points from the other collider towards this one
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a component hears in OnCollisionEnter; valid only during the call.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    Transform* transform = nullptr;  // the other collider's (or its body's) transform
    SceneObject* gameObject = nullptr;
    Vector3 relativeVelocity;  // other minus this, at the first contact point
    Vector3 impulse;
    std::span<const ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    int triangleIndex = -1;
    Transform* GetTransform() const;
};

// A component that wants to hear when one of its object's joints breaks.
class JointBreakListener {
public:
    virtual ~JointBreakListener() = default;
    virtual void OnJointBreak(float breakForce) = 0;
};

}  // namespace Engine
