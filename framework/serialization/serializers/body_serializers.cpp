/*
 * Copies stored physics values into live engine components, with one Deserialize for each
 * component kind. Each one casts the component it receives without a check, so the caller has to
 * pair serializer and component correctly, then passes its inherited record fields to the engine.
 * The joint kinds write their own settings and leave the fields common to all joints to
 * ApplyJoint, which also finds the connected body. A few writes have a fixed place: the
 * rigidbody's velocities depend on its kinematic flag, and the configurable joint ends with
 * ApplySettings.
 */
#include "framework/serialization/serializers/body_serializers.h"

#include "engine/physics/rigidbody.h"
#include "framework/serialization/serializers/serializer_assets.h"
#include "framework/serialization/transform_helper.h"

namespace Tolvar {

void RigidbodySerializer::Deserialize(Engine::Component& component) {
    auto& b = static_cast<Engine::Rigidbody&>(component);
    b.SetMass(mass);
    b.SetDrag(drag);
    b.SetAngularDrag(angularDrag);
    b.SetUseGravity(useGravity);
    b.SetMaxDepenetrationVelocity(maxDepenetrationVelocity);
    b.SetIsKinematic(isKinematic);
    b.SetConstraints(constraints);
    // Only true is written. A stored false makes no call, so it cannot disturb the constraints set
    // on the line before.
    if (freezeRotation)
        b.SetFreezeRotation(true);
    // The record keeps enumerations as integers, so a stored number has to equal the engine
    // enumerator's own value; renumbering the enumeration would change what existing data means.
    b.SetCollisionDetectionMode(static_cast<Engine::CollisionDetectionMode>(collisionDetectionMode));
    b.SetDetectCollisions(detectCollisions);
    b.SetInterpolation(static_cast<Engine::RigidbodyInterpolation>(interpolation));
    b.SetSolverIterations(solverIterations);
    b.SetSleepThreshold(sleepThreshold);
    b.SetMaxAngularVelocity(maxAngularVelocity);
    b.SetSolverVelocityIterations(solverVelocityIterations);
    // Velocities go only to a body the physics moves itself. For a kinematic body the stored
    // values are ignored and its current velocities stay as they are.
    if (!isKinematic) {
        b.SetVelocity(velocity);
        b.SetAngularVelocity(angularVelocity);
    }
    // The stored mass distribution does not last: the colliders decide it.
    b.ResetCenterOfMass();
    b.ResetInertiaTensor();
}

void WheelColliderSerializer::Deserialize(Engine::Component& component) {
    auto& w = static_cast<Engine::WheelCollider&>(component);
    w.SetCenter(center);
    w.SetRadius(radius);
    w.SetSuspensionDistance(suspensionDistance);
    w.SetForceAppPointDistance(forceAppPointDistance);
    w.SetMass(mass);
    w.SetWheelDampingRate(wheelDampingRate);
    w.SetMotorTorque(motorTorque);
    w.SetBrakeTorque(brakeTorque);
    w.SetSteerAngle(steerAngle);
    w.SetEnabled(enabled);
    w.SetIsTrigger(isTrigger);
    w.SetContactOffset(contactOffset);
    ApplyTagAndName(w.Object(), tag, name);
    // The flat record fields are gathered by position: spring, damper, target position. All three
    // are floats, so a swapped pair would still compile and give a wrong suspension.
    w.SetSuspensionSpring(
        {suspensionSpring_spring, suspensionSpring_damper, suspensionSpring_targetPosition});
    // Five floats by position: extremum slip and value, asymptote slip and value, then stiffness.
    // The sideways curve below uses the same order, so a change to one belongs in both.
    w.SetForwardFriction({forwardFriction_extremumSlip, forwardFriction_extremumValue,
                          forwardFriction_asymptoteSlip, forwardFriction_asymptoteValue,
                          forwardFriction_stiffness});
    w.SetSidewaysFriction({sidewaysFriction_extremumSlip, sidewaysFriction_extremumValue,
                           sidewaysFriction_asymptoteSlip, sidewaysFriction_asymptoteValue,
                           sidewaysFriction_stiffness});
}

// Takes the values as a separate record, so each joint kind passes itself as both serializer and
// data. Without a root no path can be resolved, and the joint is connected to the world whatever
// path is stored.
void JointSerializerBase::ApplyJoint(Engine::Joint& j, const JointRecord& v) const {
    // An empty path connects the joint to the world.
    j.SetConnectedBody(root ? TransformHelper::GetChild<Engine::Rigidbody>(*root, v.connectedBody.path)
                            : nullptr);
    j.SetAxis(v.axis);
    j.SetAnchor(v.anchor);
    j.SetAutoConfigureConnectedAnchor(v.autoConfigureConnectedAnchor);
    // A stored connected anchor counts only when automatic configuration is off; otherwise it is
    // skipped and the engine's own anchor stands. The flag is written first so that the joint is
    // already in manual mode when the anchor arrives.
    if (!v.autoConfigureConnectedAnchor)
        j.SetConnectedAnchor(v.connectedAnchor);
    j.SetBreakForce(v.breakForce);
    j.SetBreakTorque(v.breakTorque);
    j.SetEnableCollision(v.enableCollision);
    j.SetEnablePreprocessing(v.enablePreprocessing);
    j.SetMassScale(v.massScale);
    j.SetConnectedMassScale(v.connectedMassScale);
    ApplyTagAndName(j.Object(), v.tag, v.name);
}

// A fixed joint has no settings of its own to write, so the shared set is the whole job and a cast
// to the Joint base is enough.
void FixedJointSerializer::Deserialize(Engine::Component& component) {
    ApplyJoint(static_cast<Engine::Joint&>(component), *this);
}

void HingeJointSerializer::Deserialize(Engine::Component& component) {
    auto& h = static_cast<Engine::HingeJoint&>(component);
    h.SetMotor(motor.ToEngine());
    h.SetSpring(spring.ToEngine());
    h.SetUseMotor(useMotor);
    h.SetUseLimits(useLimits);
    h.SetUseSpring(useSpring);
    ApplyJoint(h, *this);
    // Value-initialised, so a member of the engine structure that is not assigned below does not
    // hold an indeterminate value. The limits are built in full and handed over in one call, after
    // the shared set and the useLimits flag.
    Engine::JointLimits limits{};
    limits.min = limits_Min;
    limits.max = limits_Max;
    limits.bounciness = limits_Bounciness;
    limits.bounceMinVelocity = limits_BounceMinVelocity;
    limits.contactDistance = limits_ContactDistance;
    h.SetLimits(limits);
}

void CharacterJointSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::CharacterJoint&>(component);
    // The swing axis belongs to this joint kind; the main axis and the anchors come from
    // ApplyJoint at the end.
    c.SetSwingAxis(swingAxis);
    c.SetTwistLimitSpring(twistLimitSpring.ToEngine());
    c.SetSwingLimitSpring(swingLimitSpring.ToEngine());
    c.SetLowTwistLimit(lowTwistLimit.ToEngine());
    c.SetHighTwistLimit(highTwistLimit.ToEngine());
    c.SetSwing1Limit(swing1Limit.ToEngine());
    c.SetSwing2Limit(swing2Limit.ToEngine());
    c.SetEnableProjection(enableProjection);
    c.SetProjectionDistance(projectionDistance);
    c.SetProjectionAngle(projectionAngle);
    ApplyJoint(c, *this);
}

void ConfigurableJointSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::ConfigurableJoint&>(component);
    using Motion = Engine::ConfigurableJointMotion;
    c.SetSecondaryAxis(secondaryAxis);
    // Unlike the other joints, this one is filled mostly through public members rather than
    // setters, which is why ApplySettings has to follow.
    c.xMotion = static_cast<Motion>(xMotion);
    c.yMotion = static_cast<Motion>(yMotion);
    c.zMotion = static_cast<Motion>(zMotion);
    c.angularXMotion = static_cast<Motion>(angularXMotion);
    c.angularYMotion = static_cast<Motion>(angularYMotion);
    c.angularZMotion = static_cast<Motion>(angularZMotion);
    c.linearLimitSpring = linearLimitSpring.ToEngine();
    c.angularXLimitSpring = angularXLimitSpring.ToEngine();
    c.angularYZLimitSpring = angularYZLimitSpring.ToEngine();
    c.linearLimit = linearLimit.ToEngine();
    c.lowAngularXLimit = lowAngularXLimit.ToEngine();
    c.highAngularXLimit = highAngularXLimit.ToEngine();
    c.angularYLimit = angularYLimit.ToEngine();
    c.angularZLimit = angularZLimit.ToEngine();
    c.targetPosition = targetPosition;
    c.targetVelocity = targetVelocity;
    c.xDrive = xDrive.ToEngine();
    c.yDrive = yDrive.ToEngine();
    c.zDrive = zDrive.ToEngine();
    c.targetRotation = targetRotation;
    c.targetAngularVelocity = targetAngularVelocity;
    c.rotationDriveMode = static_cast<Engine::RotationDriveMode>(rotationDriveMode);
    c.angularXDrive = angularXDrive.ToEngine();
    c.angularYZDrive = angularYZDrive.ToEngine();
    c.slerpDrive = slerpDrive.ToEngine();
    c.projectionMode = static_cast<Engine::JointProjectionMode>(projectionMode);
    c.projectionDistance = projectionDistance;
    c.projectionAngle = projectionAngle;
    c.configuredInWorldSpace = configuredInWorldSpace;
    c.swapBodies = swapBodies;
    ApplyJoint(c, *this);
    // Must stay last: by now both the members assigned above and the shared joint set hold their
    // stored values. A member assigned after this call would not be covered by it.
    c.ApplySettings();
}

}  // namespace Tolvar
