/*
 * Keeps a rigid body's settings in plain fields and forwards them to a Bullet body whenever one
 * exists. Setters follow two paths: flag-like values go straight to the live body, while changes
 * to mass, inertia or body kind set massDirty and mark the world's structure for rebuilding. Force
 * methods finish such a pending rebuild first, then translate the force mode into Bullet forces or
 * impulses. Velocity access falls back to stored fields while there is no body, and move requests
 * are only recorded here as a target pose.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/bullet_bridge.h"

namespace Engine {

Rigidbody::~Rigidbody() {
    // A component that was never given a world has nothing to undo.
    if (!world)
        return;
    world->RemoveRigidbody(*this);
    world->Impl().ForgetBody(*this);
}

void Rigidbody::OnEnable() {
    world = FindPhysicsWorld(*this);
    if (world)
        world->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (world)
        world->RemoveRigidbody(*this);
}

void Rigidbody::OnDestroy() {
    if (!world)
        return;
    world->RemoveRigidbody(*this);
    world->Impl().ForgetBody(*this);
}

void Rigidbody::SetMass(float value) {
    // The comparison also sends zero, negative and NaN input to the floor, so mass stays positive:
    // SetMass(-5) stores 1e-7.
    mass = value > 1e-7f ? value : 1e-7f;
    massDirty = true;
    if (world)
        world->MarkStructureDirty();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (world && body)
        world->Impl().UpdateBodyFlags(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value)
        return;
    isKinematic = value;
    massDirty = true;
    if (world)
        world->MarkStructureDirty();
}

void Rigidbody::SetConstraints(uint32_t value) {
    // Bits outside FreezeAll are dropped before they reach the field.
    constraints = value & FreezeAll;
    if (world && body)
        world->Impl().UpdateBodyFlags(*this);
}

void Rigidbody::SetFreezeRotation(bool value) {
    // Only the rotation bits are set or cleared, so frozen position axes survive the call.
    SetConstraints(value ? (constraints | Engine::FreezeRotation) : (constraints & ~Engine::FreezeRotation));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    collisionDetectionMode = value;
    if (world && body)
        world->Impl().UpdateBodyFlags(*this);
}

void Rigidbody::SetDetectCollisions(bool value) {
    if (detectCollisions == value)
        return;
    detectCollisions = value;
    massDirty = true;  // re-adding the body drops its cached pairs
    if (world)
        world->MarkStructureDirty();
}

void Rigidbody::SetSleepThreshold(float value) {
    sleepThreshold = value < 0 ? 0 : value;
    if (world && body)
        world->Impl().UpdateBodyFlags(*this);
}

Vector3 Rigidbody::CenterOfMass() const {
    return centerOfMass;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    // Cleared before the equality test, so setting the value that was just computed still pins it
    // against later automatic updates.
    autoCenterOfMass = false;
    if (centerOfMass == local)
        return;
    centerOfMass = local;
    if (world && body && inWorld)
        world->Impl().ApplyCenterOfMass(*this);
}

void Rigidbody::ResetCenterOfMass() {
    autoCenterOfMass = true;
    massDirty = true;
    if (world)
        world->MarkStructureDirty();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    // A body in the world answers from Bullet's own pose; otherwise the stored local centre is
    // carried through the transform.
    if (body && inWorld)
        return FromBt(body->getCenterOfMassPosition());
    return GetTransform().TransformPoint(centerOfMass);
}

Vector3 Rigidbody::InertiaTensor() const {
    return inertiaTensor;
}

void Rigidbody::SetInertiaTensor(Vector3 value) {
    autoInertia = false;
    inertiaTensor = value;
    massDirty = true;
    if (world)
        world->MarkStructureDirty();
}

Quaternion Rigidbody::InertiaTensorRotation() const {
    return inertiaRotation;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternion& value) {
    inertiaRotation = value.Normalized();
    massDirty = true;
    if (world)
        world->MarkStructureDirty();
}

void Rigidbody::ResetInertiaTensor() {
    autoInertia = true;
    massDirty = true;
    if (world)
        world->MarkStructureDirty();
}

Vector3 Rigidbody::Velocity() const {
    return body ? FromBt(body->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(Vector3 value) {
    velocity = value;
    if (body) {
        body->setLinearVelocity(ToBt(value));
        // A zero velocity does not wake a sleeping body.
        if (value.SqrMagnitude() > 0)
            body->activate();
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return body ? FromBt(body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    angularVelocity = value;
    if (body) {
        body->setAngularVelocity(ToBt(value));
        if (value.SqrMagnitude() > 0)
            body->activate();
    }
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Linear velocity plus spin cross offset: at rest with spin (0, 2, 0), a point 1 along x from
    // the centre moves at (0, 0, -2).
    if (!body)
        return velocity + Vector3::Cross(angularVelocity, worldPoint - WorldCenterOfMass());
    // Despite its name, Bullet's call takes an offset from the centre of mass in world axes, hence
    // the subtraction without any rotation.
    return FromBt(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(GetTransform().TransformPoint(localPoint));
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}
Quaternion Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

// Forces right after creation or a mass change must see the final mass.
static void Settle(Rigidbody& rb, PhysicsWorld* world, bool pending) {
    if (world && pending)
        world->Impl().ResolveStructure();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // This must precede the body test and the use of mass, because resolving the structure can
    // change what the body holds.
    Settle(*this, world, massDirty || !inWorld);
    if (!body || isKinematic)
        return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass when it integrates, so multiplying here cancels it: mass 4
            // and acceleration 3 give force 12, and 12 / 4 = 3.
            body->applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // An impulse changes velocity at once instead of waiting for the step; mass 4 and a
            // change of 2 need an impulse of 8.
            body->applyCentralImpulse(f * mass);
            break;
    }
    body->activate();
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(GetTransform().TransformDirection(force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    Settle(*this, world, massDirty || !inWorld);
    if (!body || isKinematic)
        return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration: {
            // Bullet keeps the inverse inertia, so it is inverted back to turn an angular
            // acceleration into a torque about world axes.
            const btMatrix3x3 inertia = body->getInvInertiaTensorWorld().inverse();
            body->applyTorque(inertia * t);
            break;
        }
        case ForceMode::VelocityChange:
            // Writing the velocity directly bypasses the angular factor that Bullet applies to
            // torque impulses, so it is multiplied in here to keep locked axes still.
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate();
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(GetTransform().TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    Settle(*this, world, massDirty || !inWorld);
    if (!body || isKinematic)
        return;
    const btVector3 f = ToBt(force);
    // Bullet expects the lever arm from the centre of mass, not a world point.
    const btVector3 r = ToBt(worldPosition) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, r);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * mass, r);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, r);
            break;
        case ForceMode::VelocityChange:
            body->applyImpulse(f * mass, r);
            break;
    }
    body->activate();
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!body || isKinematic)
        return;
    const Vector3 center = WorldCenterOfMass();
    // Lowering the origin makes the direction to the body point further upwards.
    const Vector3 origin = position - Vector3::Up() * upwardsModifier;
    Vector3 d = center - origin;
    const float dist = d.Magnitude();
    // The upward modifier only tilts the push: the fall-off is measured from the explosion itself,
    // or a modifier longer than the radius would cancel every explosion.
    const float reach = Vector3::Distance(center, position);
    if (radius > 0 && reach > radius)
        return;
    // With radius 10 and reach 2.5 the factor is 0.75, so force 100 pushes with 75; a radius of
    // zero or less means full force at any distance.
    const float falloff = radius > 0 ? 1.0f - Mathf::Clamp01(reach / radius) : 1.0f;
    // A centre almost on the origin has no usable direction, so the push goes straight up rather
    // than dividing by nearly zero.
    d = dist > 1e-5f ? d / dist : Vector3::Up();
    AddForceAtPosition(d * (force * falloff), center, mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    // The target is a full pose, so the first request fills the other half from the transform. A
    // later MoveRotation then keeps the position set here, and the reverse order works the same
    // way.
    if (!hasMoveTarget)
        moveRotation = GetTransform().Rotation();
    hasMoveTarget = true;
    movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!hasMoveTarget)
        movePosition = GetTransform().Position();
    hasMoveTarget = true;
    moveRotation = rotation.Normalized();
}

bool Rigidbody::IsSleeping() const {
    return body && !body->isActive();
}

void Rigidbody::Sleep() {
    if (body && !isKinematic) {
        // Velocities are cleared first, or the body would resume its old motion on waking.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    // The forced form also activates kinematic bodies, which Bullet's plain activate() skips.
    if (body)
        body->activate(true);
}

}  // namespace Engine
