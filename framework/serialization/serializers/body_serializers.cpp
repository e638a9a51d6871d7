#include "framework/serialization/serializers/body_serializers.h"

#include "engine/physics/rigidbody.h"
#include "framework/serialization/serializers/serializer_assets.h"
#include "framework/serialization/transform_helper.h"

namespace Tolvar {

namespace {
// Nested engine records: JSON objects with the record's own member names.
void ReadSpring(JsonFields& f, const char* name, Engine::JointSpring& s) {
    f.Object(name, [&](JsonFields& o) {
        o.Field("spring", s.spring);
        o.Field("damper", s.damper);
        o.Field("targetPosition", s.targetPosition);
    });
}
void ReadMotor(JsonFields& f, const char* name, Engine::JointMotor& m) {
    f.Object(name, [&](JsonFields& o) {
        o.Field("targetVelocity", m.targetVelocity);
        o.Field("force", m.force);
        o.Field("freeSpin", m.freeSpin);
    });
}
void ReadLimitSpring(JsonFields& f, const char* name, Engine::SoftJointLimitSpring& s) {
    f.Object(name, [&](JsonFields& o) {
        o.Field("spring", s.spring);
        o.Field("damper", s.damper);
    });
}
void ReadLimit(JsonFields& f, const char* name, Engine::SoftJointLimit& l) {
    f.Object(name, [&](JsonFields& o) {
        o.Field("limit", l.limit);
        o.Field("bounciness", l.bounciness);
        o.Field("contactDistance", l.contactDistance);
    });
}
void ReadDrive(JsonFields& f, const char* name, Engine::JointDrive& d) {
    f.Object(name, [&](JsonFields& o) {
        o.Field("positionSpring", d.positionSpring);
        o.Field("positionDamper", d.positionDamper);
        o.Field("maximumForce", d.maximumForce);
    });
}
void ReadCurve(JsonFields& f, const std::string& prefix, Engine::WheelFrictionCurve& c) {
    f.Field(prefix + "_extremumSlip", c.extremumSlip);
    f.Field(prefix + "_extremumValue", c.extremumValue);
    f.Field(prefix + "_asymptoteSlip", c.asymptoteSlip);
    f.Field(prefix + "_asymptoteValue", c.asymptoteValue);
    f.Field(prefix + "_stiffness", c.stiffness);
}
}  // namespace

void RigidbodySerializer::Read(JsonFields& f) {
    f.Field("velocity", velocity);
    f.Field("angularVelocity", angularVelocity);
    f.Field("drag", drag);
    f.Field("angularDrag", angularDrag);
    f.Field("mass", mass);
    f.Field("useGravity", useGravity);
    f.Field("maxDepenetrationVelocity", maxDepenetrationVelocity);
    f.Field("isKinematic", isKinematic);
    f.Field("freezeRotation", freezeRotation);
    f.Field("constraints", constraints);
    f.Field("collisionDetectionMode", collisionDetectionMode);
    f.Field("centerOfMass", centerOfMass);
    f.Field("inertiaTensorRotation", inertiaTensorRotation);
    f.Field("inertiaTensor", inertiaTensor);
    f.Field("detectCollisions", detectCollisions);
    f.Field("interpolation", interpolation);
    f.Field("solverIterations", solverIterations);
    f.Field("sleepThreshold", sleepThreshold);
    f.Field("maxAngularVelocity", maxAngularVelocity);
    f.Field("solverVelocityIterations", solverVelocityIterations);
    f.Field("tag", tag);
    f.Field("name", name);
}

void RigidbodySerializer::Deserialize(Engine::Component& component) {
    auto& b = static_cast<Engine::Rigidbody&>(component);
    b.SetMass(mass);
    b.SetDrag(drag);
    b.SetAngularDrag(angularDrag);
    b.SetUseGravity(useGravity);
    b.SetMaxDepenetrationVelocity(maxDepenetrationVelocity);
    b.SetIsKinematic(isKinematic);
    b.SetConstraints(constraints);
    if (freezeRotation) b.SetFreezeRotation(true);
    b.SetCollisionDetectionMode(static_cast<Engine::CollisionDetectionMode>(collisionDetectionMode));
    b.SetDetectCollisions(detectCollisions);
    b.SetInterpolation(static_cast<Engine::RigidbodyInterpolation>(interpolation));
    b.SetSolverIterations(solverIterations);
    b.SetSleepThreshold(sleepThreshold);
    b.SetMaxAngularVelocity(maxAngularVelocity);
    b.SetSolverVelocityIterations(solverVelocityIterations);
    if (!isKinematic) {
        b.SetVelocity(velocity);
        b.SetAngularVelocity(angularVelocity);
    }
    // The stored mass distribution does not last: the colliders decide it.
    b.ResetCenterOfMass();
    b.ResetInertiaTensor();
}

void WheelColliderSerializer::Read(JsonFields& f) {
    f.Field("center", center);
    f.Field("radius", radius);
    f.Field("suspensionDistance", suspensionDistance);
    f.Field("forceAppPointDistance", forceAppPointDistance);
    f.Field("mass", mass);
    f.Field("wheelDampingRate", wheelDampingRate);
    f.Field("motorTorque", motorTorque);
    f.Field("brakeTorque", brakeTorque);
    f.Field("steerAngle", steerAngle);
    f.Field("enabled", enabled);
    f.Field("isTrigger", isTrigger);
    f.Field("contactOffset", contactOffset);
    f.Field("tag", tag);
    f.Field("name", name);
    f.Field("suspensionSpring_spring", suspensionSpring.spring);
    f.Field("suspensionSpring_damper", suspensionSpring.damper);
    f.Field("suspensionSpring_targetPosition", suspensionSpring.targetPosition);
    ReadCurve(f, "forwardFriction", forwardFriction);
    ReadCurve(f, "sidewaysFriction", sidewaysFriction);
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
    w.SetSuspensionSpring(suspensionSpring);
    w.SetForwardFriction(forwardFriction);
    w.SetSidewaysFriction(sidewaysFriction);
}

void JointFields::Read(JsonFields& f) {
    f.Object("connectedBody", [&](JsonFields& p) { p.Field("path", connectedBody.path); });
    f.Field("axis", axis);
    f.Field("anchor", anchor);
    f.Field("connectedAnchor", connectedAnchor);
    f.Field("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    f.Field("breakForce", breakForce);
    f.Field("breakTorque", breakTorque);
    f.Field("enableCollision", enableCollision);
    f.Field("enablePreprocessing", enablePreprocessing);
    f.Field("massScale", massScale);
    f.Field("connectedMassScale", connectedMassScale);
    f.Field("tag", tag);
    f.Field("name", name);
}

void JointFields::Apply(Engine::Joint& j, Engine::SceneObject* root) const {
    // An empty path connects the joint to the world.
    j.SetConnectedBody(root ? TransformHelper::GetChild<Engine::Rigidbody>(*root, connectedBody.path) : nullptr);
    j.SetAxis(axis);
    j.SetAnchor(anchor);
    j.SetAutoConfigureConnectedAnchor(autoConfigureConnectedAnchor);
    if (!autoConfigureConnectedAnchor) j.SetConnectedAnchor(connectedAnchor);
    j.SetBreakForce(breakForce);
    j.SetBreakTorque(breakTorque);
    j.SetEnableCollision(enableCollision);
    j.SetEnablePreprocessing(enablePreprocessing);
    j.SetMassScale(massScale);
    j.SetConnectedMassScale(connectedMassScale);
    ApplyTagAndName(j.Object(), tag, name);
}

void FixedJointSerializer::Deserialize(Engine::Component& component) {
    joint.Apply(static_cast<Engine::Joint&>(component), root);
}

void HingeJointSerializer::Read(JsonFields& f) {
    ReadMotor(f, "motor", motor);
    ReadSpring(f, "spring", spring);
    f.Field("useMotor", useMotor);
    f.Field("useLimits", useLimits);
    f.Field("useSpring", useSpring);
    joint.Read(f);
    f.Field("limits_Min", limits_Min);
    f.Field("limits_Max", limits_Max);
    f.Field("limits_Bounciness", limits_Bounciness);
    f.Field("limits_BounceMinVelocity", limits_BounceMinVelocity);
    f.Field("limits_ContactDistance", limits_ContactDistance);
}

void HingeJointSerializer::Deserialize(Engine::Component& component) {
    auto& h = static_cast<Engine::HingeJoint&>(component);
    h.SetMotor(motor);
    h.SetSpring(spring);
    h.SetUseMotor(useMotor);
    h.SetUseLimits(useLimits);
    h.SetUseSpring(useSpring);
    joint.Apply(h, root);
    Engine::JointLimits limits{};
    limits.min = limits_Min;
    limits.max = limits_Max;
    limits.bounciness = limits_Bounciness;
    limits.bounceMinVelocity = limits_BounceMinVelocity;
    limits.contactDistance = limits_ContactDistance;
    h.SetLimits(limits);
}

void CharacterJointSerializer::Read(JsonFields& f) {
    f.Field("swingAxis", swingAxis);
    ReadLimitSpring(f, "twistLimitSpring", twistLimitSpring);
    ReadLimitSpring(f, "swingLimitSpring", swingLimitSpring);
    ReadLimit(f, "lowTwistLimit", lowTwistLimit);
    ReadLimit(f, "highTwistLimit", highTwistLimit);
    ReadLimit(f, "swing1Limit", swing1Limit);
    ReadLimit(f, "swing2Limit", swing2Limit);
    f.Field("enableProjection", enableProjection);
    f.Field("projectionDistance", projectionDistance);
    f.Field("projectionAngle", projectionAngle);
    joint.Read(f);
}

void CharacterJointSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::CharacterJoint&>(component);
    c.SetSwingAxis(swingAxis);
    c.SetTwistLimitSpring(twistLimitSpring);
    c.SetSwingLimitSpring(swingLimitSpring);
    c.SetLowTwistLimit(lowTwistLimit);
    c.SetHighTwistLimit(highTwistLimit);
    c.SetSwing1Limit(swing1Limit);
    c.SetSwing2Limit(swing2Limit);
    c.SetEnableProjection(enableProjection);
    c.SetProjectionDistance(projectionDistance);
    c.SetProjectionAngle(projectionAngle);
    joint.Apply(c, root);
}

void ConfigurableJointSerializer::Read(JsonFields& f) {
    f.Field("secondaryAxis", secondaryAxis);
    f.Field("xMotion", xMotion);
    f.Field("yMotion", yMotion);
    f.Field("zMotion", zMotion);
    f.Field("angularXMotion", angularXMotion);
    f.Field("angularYMotion", angularYMotion);
    f.Field("angularZMotion", angularZMotion);
    ReadLimitSpring(f, "linearLimitSpring", linearLimitSpring);
    ReadLimitSpring(f, "angularXLimitSpring", angularXLimitSpring);
    ReadLimitSpring(f, "angularYZLimitSpring", angularYZLimitSpring);
    ReadLimit(f, "linearLimit", linearLimit);
    ReadLimit(f, "lowAngularXLimit", lowAngularXLimit);
    ReadLimit(f, "highAngularXLimit", highAngularXLimit);
    ReadLimit(f, "angularYLimit", angularYLimit);
    ReadLimit(f, "angularZLimit", angularZLimit);
    f.Field("targetPosition", targetPosition);
    f.Field("targetVelocity", targetVelocity);
    ReadDrive(f, "xDrive", xDrive);
    ReadDrive(f, "yDrive", yDrive);
    ReadDrive(f, "zDrive", zDrive);
    f.Field("targetRotation", targetRotation);
    f.Field("targetAngularVelocity", targetAngularVelocity);
    f.Field("rotationDriveMode", rotationDriveMode);
    ReadDrive(f, "angularXDrive", angularXDrive);
    ReadDrive(f, "angularYZDrive", angularYZDrive);
    ReadDrive(f, "slerpDrive", slerpDrive);
    f.Field("projectionMode", projectionMode);
    f.Field("projectionDistance", projectionDistance);
    f.Field("projectionAngle", projectionAngle);
    f.Field("configuredInWorldSpace", configuredInWorldSpace);
    f.Field("swapBodies", swapBodies);
    joint.Read(f);
}

void ConfigurableJointSerializer::Deserialize(Engine::Component& component) {
    auto& c = static_cast<Engine::ConfigurableJoint&>(component);
    using Motion = Engine::ConfigurableJointMotion;
    c.SetSecondaryAxis(secondaryAxis);
    c.xMotion = static_cast<Motion>(xMotion);
    c.yMotion = static_cast<Motion>(yMotion);
    c.zMotion = static_cast<Motion>(zMotion);
    c.angularXMotion = static_cast<Motion>(angularXMotion);
    c.angularYMotion = static_cast<Motion>(angularYMotion);
    c.angularZMotion = static_cast<Motion>(angularZMotion);
    c.linearLimitSpring = linearLimitSpring;
    c.angularXLimitSpring = angularXLimitSpring;
    c.angularYZLimitSpring = angularYZLimitSpring;
    c.linearLimit = linearLimit;
    c.lowAngularXLimit = lowAngularXLimit;
    c.highAngularXLimit = highAngularXLimit;
    c.angularYLimit = angularYLimit;
    c.angularZLimit = angularZLimit;
    c.targetPosition = targetPosition;
    c.targetVelocity = targetVelocity;
    c.xDrive = xDrive;
    c.yDrive = yDrive;
    c.zDrive = zDrive;
    c.targetRotation = targetRotation;
    c.targetAngularVelocity = targetAngularVelocity;
    c.rotationDriveMode = static_cast<Engine::RotationDriveMode>(rotationDriveMode);
    c.angularXDrive = angularXDrive;
    c.angularYZDrive = angularYZDrive;
    c.slerpDrive = slerpDrive;
    c.projectionMode = static_cast<Engine::JointProjectionMode>(projectionMode);
    c.projectionDistance = projectionDistance;
    c.projectionAngle = projectionAngle;
    c.configuredInWorldSpace = configuredInWorldSpace;
    c.swapBodies = swapBodies;
    joint.Apply(c, root);
    c.ApplySettings();
}

}  // namespace Tolvar
