/*
 * Hangs one or two bodies on a joint, runs the scene for a set number of 0.02 s frames and
 * compares the resulting pose or hinge angle with values worked out from the setup. The bodies
 * come from the fixture's Box, which sizes the collider and leaves the transform unscaled, so
 * local anchors are plain metres from the box centre. Expected positions are checked with
 * tolerances, since the joints may give a little under load.
 */
#include <cmath>

#include "physics_fixture.h"

namespace PhysicsTest {

using JointsTest = PhysicsFixture;

namespace {
// Counts the callbacks rather than setting a flag, so a joint that reported its break twice would
// fail the test. The force kept is that of the latest callback.
class BreakListener : public Component, public JointBreakListener {
public:
    int breaks = 0;
    float force = 0;
    void OnJointBreak(float f) override {
        ++breaks;
        force = f;
    }
};
}  // namespace

// A plank hinged to the world at one end, like a bridge half: gravity swings it down until the
// limit holds it.
TEST_F(JointsTest, HingeStaysWithinItsLimits) {
    SceneObject& plank = Box({2, 5, 0}, {4, 0.2f, 1}, 50.0f, "plank");
    HingeJoint& hinge = plank.AddComponent<HingeJoint>();
    hinge.SetAxis({0, 0, 1});
    // The anchor is local to the plank: its centre is at x = 2, so -2 puts the pivot at world (0,
    // 5, 0), the value ConnectedAnchor must return below.
    hinge.SetAnchor({-2, 0, 0});
    JointLimits limits;
    limits.min = -30.0f;
    limits.max = 30.0f;
    hinge.SetLimits(limits);
    hinge.SetUseLimits(true);
    // Both extremes are tracked over every step, because the final angle alone would hide an
    // overshoot that the limit corrected later.
    float lowest = 0, highest = 0;
    for (int i = 0; i < 200; ++i) {
        Step();
        lowest = std::min(lowest, hinge.Angle());
        highest = std::max(highest, hinge.Angle());
    }
    // The sign of the angle depends on which way the axis counts as positive, so only its size is
    // compared.
    EXPECT_NEAR(std::fabs(hinge.Angle()), 30.0f, 1.5f);
    EXPECT_GT(lowest, -31.5f);
    EXPECT_LT(highest, 31.5f);
    // The hinged end stays where it was anchored.
    const Vector3 end = plank.GetTransform().TransformPoint({-2, 0, 0});
    EXPECT_NEAR(Vector3::Distance(end, {0, 5, 0}), 0.0f, 0.02f);
    EXPECT_EQ(hinge.ConnectedAnchor(), (Vector3{0, 5, 0}));

    // Without limits it hangs straight down.
    hinge.SetUseLimits(false);
    // Drag takes the energy out of the swing; without it the plank could still be swinging when
    // the angle is read after 600 steps, or 12 s.
    plank.GetComponent<Rigidbody>()->SetAngularDrag(3.0f);
    Step(600);
    EXPECT_NEAR(std::fabs(hinge.Angle()), 90.0f, 3.0f);
}

TEST_F(JointsTest, HingeMotorDrivesAndSpringReturns) {
    SceneObject& wheel = Box({0, 5, 0}, {1, 1, 0.2f}, 5.0f, "rotor");
    // With gravity and drag off, the motor alone sets the speed in the first half, and the spring
    // alone brings the wheel back in the second.
    wheel.GetComponent<Rigidbody>()->SetUseGravity(false);
    wheel.GetComponent<Rigidbody>()->SetAngularDrag(0);
    HingeJoint& hinge = wheel.AddComponent<HingeJoint>();
    hinge.SetAxis({0, 0, 1});
    hinge.SetMotor({90.0f, 100.0f, false});
    hinge.SetUseMotor(true);
    Step(50);
    EXPECT_NEAR(hinge.Velocity(), 90.0f, 5.0f);
    // The motor goes off before the spring goes on, otherwise it would keep driving the wheel away
    // from the zero angle. One second of driving has left the wheel turned, so the spring has
    // something to undo.
    hinge.SetUseMotor(false);
    hinge.SetSpring({200.0f, 20.0f, 0.0f});
    hinge.SetUseSpring(true);
    Step(300);
    EXPECT_NEAR(hinge.Angle(), 0.0f, 3.0f);
}

TEST_F(JointsTest, FixedJointHoldsTwoBodiesAndBreaksUnderLoad) {
    Ground();
    SceneObject& base = Box({0, 0.5f, 0}, {1, 1, 1}, 10.0f, "base");
    // A kinematic base neither falls nor gives way to the pull, so whatever the arm does comes
    // down to the joint.
    base.GetComponent<Rigidbody>()->SetIsKinematic(true);
    SceneObject& arm = Box({1.0f, 0.5f, 0}, {1, 0.2f, 0.2f}, 10.0f, "arm");
    FixedJoint& joint = arm.AddComponent<FixedJoint>();
    joint.SetConnectedBody(base.GetComponent<Rigidbody>());
    joint.SetBreakForce(2000.0f);
    BreakListener& listener = arm.AddComponent<BreakListener>();
    Step(50);
    // The arm's underside is at 0.5 - 0.1 = 0.4, clear of the ground at 0, so keeping this height
    // shows that the joint carries it and not the floor.
    EXPECT_NEAR(arm.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_EQ(listener.breaks, 0);
    EXPECT_FALSE(joint.IsBroken());
    // Pull hard: the joint breaks once, reports the force, and lets go.
    for (int i = 0; i < 10; ++i) {
        // The force is given again before each step and goes on after the break, so the count of
        // one below also shows that a broken joint stays quiet.
        arm.GetComponent<Rigidbody>()->AddForce({0, 5000, 0});
        Step();
    }
    EXPECT_EQ(listener.breaks, 1);
    EXPECT_GT(listener.force, 2000.0f);
    EXPECT_TRUE(joint.IsBroken());
    EXPECT_GT(arm.GetTransform().Position().y, 0.6f);
}

TEST_F(JointsTest, ConfigurableJointLocksAndLimitsChosenAxes) {
    SceneObject& slider = Box({0, 5, 0}, {1, 1, 1}, 1.0f, "slider");
    ConfigurableJoint& j = slider.AddComponent<ConfigurableJoint>();
    j.xMotion = ConfigurableJointMotion::Locked;
    j.zMotion = ConfigurableJointMotion::Locked;
    j.yMotion = ConfigurableJointMotion::Limited;
    j.linearLimit.limit = 1.0f;
    j.angularXMotion = j.angularYMotion = j.angularZMotion = ConfigurableJointMotion::Locked;
    // The motions and the limit are plain fields, so this call comes after the last of them to
    // hand the joint the complete set.
    j.ApplySettings();
    // The velocity points along the two locked axes, so x and z stay at 0 only if the locks resist
    // it.
    slider.GetComponent<Rigidbody>()->SetVelocity({3, 0, 3});
    Step(100);
    const Vector3 p = slider.GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 0.02f);
    EXPECT_NEAR(p.z, 0.0f, 0.02f);
    EXPECT_NEAR(p.y, 4.0f, 0.05f);  // fell to the end of its 1 m travel
}

TEST_F(JointsTest, CharacterJointKeepsTheTwistWithinItsLimits) {
    SceneObject& limb = Box({0, 4, 0}, {0.2f, 1, 0.2f}, 2.0f, "limb");
    CharacterJoint& j = limb.AddComponent<CharacterJoint>();
    j.SetAnchor({0, 0.5f, 0});
    // The twist axis runs along the limb, the same y axis as the spin given below, so it is the
    // twist limits that have to stop it.
    j.SetAxis({0, 1, 0});
    j.SetSwingAxis({1, 0, 0});
    j.SetLowTwistLimit({-10, 0, 0});
    j.SetHighTwistLimit({10, 0, 0});
    limb.GetComponent<Rigidbody>()->SetAngularVelocity({0, 5, 0});
    Step(60);
    // DeltaAngle gives the shortest signed turn from 0: a yaw read as 350 becomes -10, which is
    // within the limit, instead of a false failure.
    const float twist = Mathf::DeltaAngle(0, limb.GetTransform().EulerAngles().y);
    EXPECT_LT(std::fabs(twist), 12.0f);
    EXPECT_NEAR(Vector3::Distance(limb.GetTransform().TransformPoint({0, 0.5f, 0}), {0, 4.5f, 0}), 0.0f,
                0.05f);
}

}  // namespace PhysicsTest

namespace PhysicsTest {

// Written in the order the block data uses: connected anchor first, then auto-configure off.
TEST_F(JointsTest, ExplicitConnectedAnchorIsKeptAndRebuildsKeepTheZeroAngle) {
    SceneObject& door = Box({0, 5, 0}, {2, 0.2f, 0.2f}, 5.0f, "door");
    HingeJoint& hinge = door.AddComponent<HingeJoint>();
    hinge.SetAxis({0, 0, 1});
    hinge.SetAnchor({-1, 0, 0});
    hinge.SetConnectedAnchor({-1, 5.5f, 0});  // half a metre above where the anchor starts
    hinge.SetAutoConfigureConnectedAnchor(false);
    door.GetComponent<Rigidbody>()->SetAngularDrag(5.0f);
    Step(300);
    const Vector3 pivot = door.GetTransform().TransformPoint({-1, 0, 0});
    EXPECT_NEAR(Vector3::Distance(pivot, {-1, 5.5f, 0}), 0.0f, 0.03f);
    const float hanging = hinge.Angle();
    EXPECT_NEAR(std::fabs(hanging), 90.0f, 3.0f);
    // A mass change rebuilds the body and its joint: the angle is measured from the same zero.
    door.GetComponent<Rigidbody>()->SetMass(6.0f);
    Step(5);
    // If the rebuild took the hanging pose as its new zero, the angle would read near 0 here
    // instead of near 90.
    EXPECT_NEAR(hinge.Angle(), hanging, 1.0f);
}

}  // namespace PhysicsTest
