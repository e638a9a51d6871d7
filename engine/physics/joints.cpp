/*
 * Turns joint settings into one Bullet six-axis constraint per joint and keeps it in step with the
 * bodies. Setters here store a value, flag the joint for rebuilding and notify the world;
 * BuildJoint then replaces the constraint, computes a joint frame for both sides and calls the
 * kind's Configure for limits, springs and motors. UpdateJointFrames moves the frames of a live
 * constraint, and CheckJointBreaks reads the loads Bullet reported and drops overloaded joints.
 * BuildJoint enters the joint in the bodies' lists and DestroyJointConstraint takes it out, so the
 * two must stay matched.
 */
#include "engine/physics/joints.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_bridge.h"

namespace Engine {

namespace {
constexpr float kRad = Mathf::Deg2Rad;

void SetFree(btGeneric6DofSpring2Constraint& c, int axis) {
    // Bullet treats a lower limit above the upper one as no limit at all.
    c.setLimit(axis, 1.0f, -1.0f);
}
void SetLocked(btGeneric6DofSpring2Constraint& c, int axis) {
    // Equal limits leave the axis no room to move.
    c.setLimit(axis, 0.0f, 0.0f);
}

void ApplyMotion(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion m, float lo, float hi) {
    switch (m) {
        case ConfigurableJointMotion::Locked:
            SetLocked(c, axis);
            break;
        case ConfigurableJointMotion::Limited:
            c.setLimit(axis, lo, hi);
            break;
        case ConfigurableJointMotion::Free:
            SetFree(c, axis);
            break;
    }
}

void ApplySpring(btGeneric6DofSpring2Constraint& c, int axis, float spring, float damper, float equilibrium) {
    // Configure also runs on live constraints, so a spring that has dropped to zero must be
    // switched off explicitly.
    const bool on = spring > 0 || damper > 0;
    c.enableSpring(axis, on);
    if (!on)
        return;
    c.setStiffness(axis, spring);
    c.setDamping(axis, damper);
    c.setEquilibriumPoint(axis, equilibrium);
}

// A joint frame: x along the axis, y along the secondary axis made perpendicular.
btMatrix3x3 FrameBasis(Vector3 axis, Vector3 secondary) {
    // A near-zero axis cannot be normalized, so it falls back to x.
    btVector3 x = ToBt(axis);
    if (x.length2() < 1e-10f)
        x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(secondary);
    // Removes the part of y that lies along x. If nearly nothing is left, the two were parallel
    // and another direction is needed: axis (0,1,0) with secondary (0,1,0) leaves zero, and since
    // x.y() is 1, y becomes (1,0,0).
    y -= x * x.dot(y);
    if (y.length2() < 1e-8f)
        y = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) - x * x.y() : btVector3(1, 0, 0) - x * x.x();
    y.normalize();
    const btVector3 z = x.cross(y);
    // The constructor takes rows, so x, y and z end up as the matrix columns.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}
}  // namespace

Joint::~Joint() {
    if (world)
        world->RemoveJoint(*this);
    // Freed after the world has dropped the joint, because the constraint holds a pointer to it.
    delete feedback;
}

void Joint::OnEnable() {
    world = FindPhysicsWorld(*this);
    if (world)
        world->AddJoint(*this);
}

// The world pointer stays set, so RemoveJoint may run again from OnDestroy and the destructor.
void Joint::OnDisable() {
    if (world)
        world->RemoveJoint(*this);
}

void Joint::OnDestroy() {
    if (world)
        world->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* b) {
    connectedBody = b;
    // Makes the next build work out the connected side again from the current poses.
    connectedAnchorResolved = false;
    rebuild = true;
    if (world)
        world->MarkStructureDirty();
}

void Joint::SetAxis(Vector3 v) {
    axis = v;
    rebuild = true;
    if (world)
        world->MarkStructureDirty();
}

void Joint::SetAnchor(Vector3 v) {
    anchor = v;
    // With a hand-set connected anchor, the resolved connected side is kept and just this body's
    // anchor moves.
    if (autoConfigureConnectedAnchor)
        connectedAnchorResolved = false;
    rebuild = true;
    if (world)
        world->MarkStructureDirty();
}

Vector3 Joint::ConnectedAnchor() const {
    return connectedAnchor;
}

// With auto-configure on, the next build overwrites this value with the computed anchor.
void Joint::SetConnectedAnchor(Vector3 v) {
    connectedAnchor = v;
    connectedAnchorResolved = false;
    rebuild = true;
    if (world)
        world->MarkStructureDirty();
}

void Joint::SetAutoConfigureConnectedAnchor(bool v) {
    autoConfigureConnectedAnchor = v;
    // Turning it off keeps the last computed anchor as the fixed value.
    if (v)
        connectedAnchorResolved = false;
    rebuild = true;
    if (world)
        world->MarkStructureDirty();
}

void Joint::SetEnableCollision(bool v) {
    enableCollision = v;
    // Bullet takes the collision choice when the constraint is added, so a change needs a new one.
    rebuild = true;
    if (world)
        world->MarkStructureDirty();
}

Vector3 Joint::SecondaryAxis() const {
    return {0, 1, 0};
}

void FixedJoint::Configure(btGeneric6DofSpring2Constraint& c) const {
    for (int i = 0; i < 6; ++i) SetLocked(c, i);
}

// Locks all but axis 3, the turn about the joint axis. Limits are negated and swapped: min -30 and
// max 90 become -90 to 30 in the constraint. If max is below min, the hinge turns freely.
void HingeJoint::Configure(btGeneric6DofSpring2Constraint& c) const {
    for (int i = 0; i < 3; ++i) SetLocked(c, i);
    SetLocked(c, 4);
    SetLocked(c, 5);
    // Our angle is this body's turn against the connected one: the constraint's, negated.
    if (useLimits && limits.max >= limits.min) {
        c.setLimit(3, -limits.max * kRad, -limits.min * kRad);
        c.setBounce(3, Mathf::Clamp01(limits.bounciness));
    } else {
        SetFree(c, 3);
    }
    c.enableMotor(3, useMotor && motor.force > 0);
    if (useMotor) {
        c.setTargetVelocity(3, motor.targetVelocity * kRad);
        c.setMaxMotorForce(3, motor.force);
    }
    // Zero strengths switch the spring off when it is unused. The target is negated like the
    // limits.
    ApplySpring(c, 3, useSpring ? spring.spring : 0.0f, useSpring ? spring.damper : 0.0f,
                -spring.targetPosition * kRad);
}

float HingeJoint::Angle() const {
    if (!constraint)
        return 0.0f;
    // Refreshes the constraint's angles from the current body poses before one is read.
    constraint->calculateTransforms();
    return -constraint->getAngle(0) * Mathf::Rad2Deg;
}

float HingeJoint::Velocity() const {
    if (!constraint)
        return 0.0f;
    const btVector3 axisWorld = constraint->getAxis(0);
    const btVector3 wa = constraint->getRigidBodyA().getAngularVelocity();
    const btVector3 wb = constraint->getRigidBodyB().getAngularVelocity();
    // The spin of this body relative to the connected one, projected on the joint axis; parts of
    // the spin across the axis drop out.
    return (wa - wb).dot(axisWorld) * Mathf::Rad2Deg;
}

CharacterJoint::CharacterJoint() = default;

void CharacterJoint::Configure(btGeneric6DofSpring2Constraint& c) const {
    for (int i = 0; i < 3; ++i) SetLocked(c, i);
    c.setLimit(3, lowTwistLimit.limit * kRad, highTwistLimit.limit * kRad);
    // An axis has a single bounce value, so the low limit's serves both ends of the twist.
    c.setBounce(3, Mathf::Clamp01(lowTwistLimit.bounciness));
    // Swing is symmetric: a limit of 40 or of -40 both allow -40 to 40 degrees.
    c.setLimit(4, -std::fabs(swing1Limit.limit) * kRad, std::fabs(swing1Limit.limit) * kRad);
    c.setBounce(4, Mathf::Clamp01(swing1Limit.bounciness));
    c.setLimit(5, -std::fabs(swing2Limit.limit) * kRad, std::fabs(swing2Limit.limit) * kRad);
    c.setBounce(5, Mathf::Clamp01(swing2Limit.bounciness));
    // Equilibrium zero pulls each angle back towards the pose where the two joint frames line up.
    ApplySpring(c, 3, twistLimitSpring.spring, twistLimitSpring.damper, 0.0f);
    ApplySpring(c, 4, swingLimitSpring.spring, swingLimitSpring.damper, 0.0f);
    ApplySpring(c, 5, swingLimitSpring.spring, swingLimitSpring.damper, 0.0f);
}

void ConfigurableJoint::Configure(btGeneric6DofSpring2Constraint& c) const {
    const float l = std::fabs(linearLimit.limit);
    ApplyMotion(c, 0, xMotion, -l, l);
    ApplyMotion(c, 1, yMotion, -l, l);
    ApplyMotion(c, 2, zMotion, -l, l);
    ApplyMotion(c, 3, angularXMotion, lowAngularXLimit.limit * kRad, highAngularXLimit.limit * kRad);
    ApplyMotion(c, 4, angularYMotion, -std::fabs(angularYLimit.limit) * kRad,
                std::fabs(angularYLimit.limit) * kRad);
    ApplyMotion(c, 5, angularZMotion, -std::fabs(angularZLimit.limit) * kRad,
                std::fabs(angularZLimit.limit) * kRad);
    ApplySpring(c, 0, xDrive.positionSpring, xDrive.positionDamper, targetPosition.x);
    ApplySpring(c, 1, yDrive.positionSpring, yDrive.positionDamper, targetPosition.y);
    ApplySpring(c, 2, zDrive.positionSpring, zDrive.positionDamper, targetPosition.z);
    const Vector3 e = targetRotation.EulerAngles();
    // Turns angles above 180 into the short way round: 350 degrees becomes -10, about -0.17
    // radians.
    auto wrap = [](float deg) { return (deg > 180.0f ? deg - 360.0f : deg) * Mathf::Deg2Rad; };
    const bool slerp = rotationDriveMode == RotationDriveMode::Slerp;
    // In slerp mode one drive serves all three angular axes.
    const JointDrive& ax = slerp ? slerpDrive : angularXDrive;
    const JointDrive& ayz = slerp ? slerpDrive : angularYZDrive;
    ApplySpring(c, 3, ax.positionSpring, ax.positionDamper, wrap(e.x));
    ApplySpring(c, 4, ayz.positionSpring, ayz.positionDamper, wrap(e.y));
    ApplySpring(c, 5, ayz.positionSpring, ayz.positionDamper, wrap(e.z));
    const Vector3 tv = targetVelocity;
    const Vector3 tav = targetAngularVelocity;
    const float linear[3] = {tv.x, tv.y, tv.z};
    const float angular[3] = {tav.x, tav.y, tav.z};
    const JointDrive* drives[6] = {&xDrive, &yDrive, &zDrive, &ax, &ayz, &ayz};
    for (int i = 0; i < 6; ++i) {
        const float target = i < 3 ? linear[i] : angular[i - 3];
        // A target of zero needs no motor, as the damper set by ApplySpring already resists
        // motion. The motor is switched off explicitly in case an earlier Configure had turned it
        // on.
        const bool on = target != 0.0f && drives[i]->positionDamper > 0;
        c.enableMotor(i, on);
        if (on) {
            c.setTargetVelocity(i, target);
            // The damper's force at the target speed caps the motor: damper 10 and target 2 give
            // 20, or maximumForce if that is smaller.
            c.setMaxMotorForce(
                i, std::min(drives[i]->maximumForce, drives[i]->positionDamper * std::fabs(target)));
        }
    }
}

// ---- building constraints ----

void PhysicsWorldImpl::DestroyJointConstraint(Joint& j) {
    if (!j.constraint)
        return;
    // The world must let go of the constraint before it is deleted. The feedback buffer stays for
    // the next build.
    world.removeConstraint(j.constraint);
    delete j.constraint;
    j.constraint = nullptr;
    if (j.body)
        std::erase(j.body->joints, &j);
    if (j.builtConnected)
        std::erase(j.builtConnected->joints, &j);
    j.body = nullptr;
    j.builtConnected = nullptr;
}

namespace {
btTransform JointLocalA(const Joint& j, Vector3 axis, Vector3 secondary, Vector3 anchor) {
    // The frame carries no scale, so the object's scale goes into the anchor: 0.5 on an object
    // scaled by 2 becomes 1.
    const Vector3 scaled = Vector3::Scale(anchor, j.GetTransform().LossyScale());
    return btTransform(FrameBasis(axis, secondary), ToBt(scaled));
}
}  // namespace

void PhysicsWorldImpl::BuildJoint(Joint& j) {
    DestroyJointConstraint(j);
    // Cleared before the early returns, so a joint that cannot be built now is not left flagged.
    j.rebuild = false;
    if (j.broken)
        return;
    Rigidbody* a = j.GetComponent<Rigidbody>();
    Rigidbody* b = j.connectedBody;
    if (!a)
        Log::Warning("Joint on '", j.Object().Name(), "' needs a Rigidbody on the same object");
    // Both bodies must already be in the world, and a joint cannot link a body to itself.
    if (!a || !a->inWorld || (b && !b->inWorld) || a == b)
        return;
    const btTransform objectA = ObjectPose(a->GetTransform());
    const btTransform localA = JointLocalA(j, j.axis, j.SecondaryAxis(), j.anchor);
    const btTransform jointWorld = objectA * localA;
    // The connected side is fixed from the pose at the first build after a change, so later
    // rebuilds (a body's mass or shape changing) keep the joint's zero angle and limits.
    if (!j.connectedAnchorResolved) {
        if (j.autoConfigureConnectedAnchor) {
            const Vector3 p = FromBt(jointWorld.getOrigin());
            j.connectedAnchor = b ? b->GetTransform().InverseTransformPoint(p) : p;
        }
        j.connectedAnchorResolved = true;
        // The joint's world rotation as seen from the connected object. Frames A and B therefore
        // coincide at this pose, which makes it the zero for angles and limits.
        const btQuaternion q =
            b ? ObjectPose(b->GetTransform()).getRotation().inverse() * jointWorld.getRotation()
              : jointWorld.getRotation();
        j.connectedRotation = FromBt(q);
    }
    if (!j.feedback)
        j.feedback = new btJointFeedback();
    j.body = a;
    j.builtConnected = b;
    // Lets the bodies find their joints; DestroyJointConstraint removes these entries.
    a->joints.push_back(&j);
    if (b)
        b->joints.push_back(&j);
    // Bullet measures frames from the body's own frame, which can differ from the object's, so the
    // object-space frame is converted.
    const btTransform frameA = BodyFrame(*a).inverse() * localA;
    btTransform frameB;
    if (b) {
        const Vector3 scaled = Vector3::Scale(j.connectedAnchor, b->GetTransform().LossyScale());
        frameB = BodyFrame(*b).inverse() * ToBt(scaled, j.connectedRotation);
        j.constraint = new btGeneric6DofSpring2Constraint(*a->body, *b->body, frameA, frameB, RO_XYZ);
    } else {
        frameB = ToBt(j.connectedAnchor, j.connectedRotation);
        j.constraint = new btGeneric6DofSpring2Constraint(*a->body, btTypedConstraint::getFixedBody(), frameA,
                                                          frameB, RO_XYZ);
    }
    j.constraint->setJointFeedback(j.feedback);
    j.constraint->enableFeedback(true);
    j.Configure(*j.constraint);
    j.configDirty = false;
    j.framesDirty = false;
    // The second argument disables collision between the linked bodies, hence the negation.
    world.addConstraint(j.constraint, !j.enableCollision);
    // A sleeping body would not respond to the new constraint until something woke it.
    a->body->activate(true);
    if (b)
        b->body->activate(true);
}

// Recomputes both frames from the bodies the constraint was built on, not from the connectedBody
// setting, which may have changed since. The resolved connected anchor and rotation are reused, so
// the connected side keeps its reference pose.
void PhysicsWorldImpl::UpdateJointFrames(Joint& j) {
    j.framesDirty = false;
    if (!j.constraint || !j.body)
        return;
    const btTransform localA = JointLocalA(j, j.axis, j.SecondaryAxis(), j.anchor);
    const btTransform frameA = BodyFrame(*j.body).inverse() * localA;
    btTransform frameB;
    if (Rigidbody* b = j.builtConnected) {
        const Vector3 scaled = Vector3::Scale(j.connectedAnchor, b->GetTransform().LossyScale());
        frameB = BodyFrame(*b).inverse() * ToBt(scaled, j.connectedRotation);
    } else {
        frameB = ToBt(j.connectedAnchor, j.connectedRotation);
    }
    j.constraint->setFrames(frameA, frameB);
}

void PhysicsWorldImpl::CheckJointBreaks() {
    // Listeners can run arbitrary code, so the loops go by index and read the size again on each
    // pass.
    for (size_t i = 0; i < joints.size(); ++i) {
        Joint& j = *joints[i];
        if (!j.constraint || !j.feedback)
            continue;
        const btJointFeedback& f = *j.feedback;
        j.currentForce = FromBt(f.m_appliedForceBodyA);
        j.currentTorque = FromBt(f.m_appliedTorqueBodyA);
        const float force = j.currentForce.Magnitude();
        const float torque = j.currentTorque.Magnitude();
        // Either load past its limit breaks the joint; a load equal to the limit still holds. With
        // breakForce 100, a force of 100 stays and 101 breaks.
        if (force <= j.breakForce && torque <= j.breakTorque)
            continue;
        DestroyJointConstraint(j);
        // Set before the listeners run, so they already see the joint as broken; BuildJoint then
        // refuses to build it again.
        j.broken = true;
        SceneObject& o = j.Object();
        const auto& list = o.Components();
        // Listeners receive the force even when it was the torque that broke the joint.
        for (size_t k = 0; k < list.size(); ++k)
            if (auto* listener = dynamic_cast<JointBreakListener*>(list[k]))
                listener->OnJointBreak(force);
    }
}

}  // namespace Engine
