// Throttle, brakes, speed caps, steering, centre of mass, down force and body tilt of the car.
#include <cmath>

#include "car_fixture.h"

namespace CarTest {

namespace {
// The speed is signed: a car rolling backwards gives a negative number, so checks for standing
// still take the absolute value.
float Forward(const CarWorld::TestCar& t) {
    return t.car->GetCurrentSpeed();
}
}  // namespace

using Driving = CarWorld;

// Calls UpdateSpeed once per case without a physics step, so the difference in speed is exactly
// what one call adds or takes away. A car over the cap of a slow box loses half its acceleration
// per call; over the normal cap it keeps its speed.
TEST_F(Driving, OneStepOfThrottleAtAndAroundTheCaps) {
    Road(0, -20, 200);
    TestCar t = ReadyCar({0, 0.5f, 0});
    t.car->EnableAcceleration();
    // The steering angle feeds the drag: 10 degrees times the factor 0.01 gives the 0.1 expected
    // below.
    t.car->SetSteeringForce(10);
    settings.steeringSpeedFactor = 0.01f;
    const float a = settings.acceleration;
    struct Case {
        const char* what;
        bool slowBox;
        float speed;
        float change;
        bool dragSet;
    } cases[] = {
        {"below the cap", false, 5, a, true},
        {"at the cap", false, 12.001f, 0, false},
        {"above the cap", false, 14, 0, false},
        {"in a slow box, above its cap", true, 8, -a / 2, true},
        {"in a slow box, below its cap", true, 3, a, true},
    };
    for (const Case& c : cases) {
        t.car->isSlowBox = c.slowBox;
        t.car->SetCurrentSpeed(c.speed);
        // The value 0.7 is a marker. If it is still there after the call, UpdateSpeed left the
        // drag alone, as it does at and above the normal cap.
        t.body->SetDrag(0.7f);
        t.car->UpdateSpeed();
        EXPECT_NEAR(Forward(t) - c.speed, c.change, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(t.body->Drag(), c.dragSet ? 0.1f : 0.7f) << c.what;
    }
}

// The cap and the acceleration rank the same flags differently. For the cap the order is slow box,
// hold boost, sand, boost, plain. For the acceleration it is sand, hold boost, boost, plain, and
// the slow box plays no part.
TEST_F(Driving, CapAndAccelerationFollowTheirPrecedence) {
    Road(0, -20, 60);
    TestCar t = MakeCar({0, 0.5f, 0});
    const Settings::CarSettings& s = settings;
    struct Case {
        bool slowBox, holdBoost, sand, boosted;
        float cap, acceleration;
    } cases[] = {
        {false, false, false, false, s.maxSpeed, s.acceleration},
        {false, false, false, true, s.maxSpeedWhenBoost, s.accelerationWhenBoost},
        {false, false, true, true, s.maxSpeedWhenSand, s.accelerationWhenSand},
        {false, true, false, true, s.maxSpeedWhenHoldBoost, s.accelerationWhenHoldBoost},
        // Sand with hold boost: sand's acceleration, the hold boost's cap.
        {false, true, true, false, s.maxSpeedWhenHoldBoost, s.accelerationWhenSand},
        {true, true, true, true, s.maxSpeedWhenDetectSlowBox, s.accelerationWhenSand},
        {true, false, false, false, s.maxSpeedWhenDetectSlowBox, s.acceleration},
    };
    for (const Case& c : cases) {
        t.car->isSlowBox = c.slowBox;
        t.car->isHoldBoostStarted = c.holdBoost;
        t.car->isSand = c.sand;
        t.car->isBoosted = c.boosted;
        // GetCurrentMaxSpeed works out the cap and stores it, and GetMaxSpeed returns the stored
        // one, so the two calls have to come in this order.
        EXPECT_FLOAT_EQ(t.car->GetCurrentMaxSpeed(), c.cap);
        EXPECT_FLOAT_EQ(t.car->GetMaxSpeed(), c.cap);  // remembered
        EXPECT_FLOAT_EQ(t.car->GetCurrentAcceleration(), c.acceleration);
    }
}

TEST_F(Driving, HoldingTheThrottleReachesTheCapAndBrakingStops) {
    Road(0, -20, 400);
    TestCar t = ReadyCar({0, 0.5f, 0});
    t.car->EnableAcceleration();
    Step(250);
    EXPECT_NEAR(Forward(t), settings.maxSpeed, 0.6f);
    EXPECT_NEAR(t.root->GetTransform().Position().x, 0, 0.1f);  // straight ahead
    // The throttle is released first, so the braking is measured without it.
    t.car->DisableAcceleration();
    t.car->EnableBrakes(true);
    // The per-step decrement (0.3 per step) plus the locked wheels: stopped well within 2 s.
    Step(100);
    EXPECT_LT(std::fabs(Forward(t)), 0.5f);
}

TEST_F(Driving, AnyWheelInTheAirStopsThrottleBrakesAndTheMovingMassCentre) {
    Road(0, -20, 60);
    TestCar t = MakeCar({0, 0.5f, 0});
    // The front left wheel cannot reach the road; the other three carry the car.
    t.colliders[0]->SetRadius(0.05f);
    // With a tiny radius and almost no suspension travel this wheel hangs above the road. The
    // steps that follow let the car settle on the other three.
    t.colliders[0]->SetSuspensionDistance(0.01f);
    t.car->StartEngineInstant();
    Step(40);
    ASSERT_FALSE(t.wheels[0]->IsGrounded());
    ASSERT_TRUE(t.car->IsAnyWheelGrounded());
    t.car->EnableAcceleration();
    // Speed 5 should survive both calls to UpdateSpeed unchanged, first with the throttle and then
    // with the brakes, because each of them needs all four wheels on the ground.
    t.car->SetCurrentSpeed(5);
    t.car->UpdateSpeed();
    EXPECT_FLOAT_EQ(Forward(t), 5);
    t.car->UpdateMass();
    EXPECT_EQ(t.car->currentMassCenter, settings.massCenter);
    t.car->DisableAcceleration();
    t.car->EnableBrakes(false);
    t.car->UpdateSpeed();
    EXPECT_FLOAT_EQ(Forward(t), 5);
    t.car->UpdateMass();
    EXPECT_EQ(t.car->currentMassCenter, settings.massCenter);
}

TEST_F(Driving, CentreOfMassFollowsThrottleAndBrakesOnAllWheels) {
    Road(0, -20, 60);
    TestCar t = ReadyCar({0, 0.5f, 0});
    ASSERT_TRUE(t.car->IsAllWheelsGrounded());
    struct Case {
        bool throttle, brakes;
        Vector3 centre;
    } cases[] = {{false, false, settings.massCenter},
                 {true, false, settings.massCenterAcceleration},
                 {false, true, settings.massCenterBrakes},
                 {true, true, settings.massCenterBrakes}};  // brakes win
    // The flags are set directly, so no wheel torque or engine state changes between cases and
    // UpdateMass alone decides the result.
    for (const Case& c : cases) {
        t.car->isAccelerationEnabled = c.throttle;
        t.car->isBrakesEnabled = c.brakes;
        t.car->UpdateMass();
        EXPECT_EQ(t.car->currentMassCenter, c.centre);
        // The new centre has to reach the rigidbody too; the car's own field is only its copy.
        EXPECT_EQ(t.body->CenterOfMass(), c.centre);
    }
}

TEST_F(Driving, BrakesReleaseThemselvesOnlyWhenAskedTo) {
    Road(0, -20, 60);
    TestCar t = ReadyCar({0, 0.5f, 0});
    t.car->EnableBrakes(true);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(t.colliders[i]->BrakeTorque(), settings.brakeTorque);
    t.car->EnableBrakes(false);  // already on: the release flag stays
    EXPECT_TRUE(t.car->isAutomaticBrakesDisable);
    // Rolling backwards is the sign that braking has done its work: with the release flag set,
    // UpdateBrakes then lets go by itself.
    t.car->SetCurrentSpeed(-1);
    t.car->UpdateBrakes();
    EXPECT_FALSE(t.car->IsBrakesEnabled());
    for (WheelCollider* w : t.colliders) {
        EXPECT_FLOAT_EQ(w->BrakeTorque(), 0);
        // A release leaves a tiny motor torque on each wheel, not zero.
        EXPECT_FLOAT_EQ(w->MotorTorque(), 0.0001f);
    }
    // An instant stop leaves the brakes on for good, whatever came before.
    t.car->EnableBrakes(true);
    // InstantStop clears the release flag that EnableBrakes(true) has just set, so the same speed
    // of -1 no longer frees the brakes.
    t.car->InstantStop();
    EXPECT_FLOAT_EQ(Forward(t), 0);
    EXPECT_TRUE(t.car->IsBrakesEnabled());
    EXPECT_FALSE(t.car->isAutomaticBrakesDisable);
    t.car->SetCurrentSpeed(-1);
    t.car->UpdateBrakes();
    EXPECT_TRUE(t.car->IsBrakesEnabled());
}

TEST_F(Driving, SteeringTakesTheShorterArcAndStaysWithinThirtyDegrees) {
    Road(0, -20, 60);
    TestCar t = MakeCar({0, 0.5f, 0});
    // The target is first brought to the nearest equivalent angle, then blended, then limited.
    // From 0, 350 is -10, and 190 is -170, cut to -30. From 20 to 10 with a blend of 0.5 gives 15.
    // 710 is the same as -10, so nothing moves. A blend of 2 counts as 1 and lands on 25 without
    // overshooting.
    struct Case {
        float current, target, lerp, expected;
    } cases[] = {
        {0, 350, 1, -10}, {0, 10, 1, 10},     {0, 45, 1, 30},     {0, -100, 1, -30},
        {0, 190, 1, -30}, {20, 10, 0.5f, 15}, {-10, 710, 1, -10}, {5, 25, 2, 25},
    };
    for (const Case& c : cases) {
        settings.steeringLerp = c.lerp;
        t.car->currentSteering = c.current;
        t.car->SetSteering(c.target);
        EXPECT_FLOAT_EQ(t.car->GetCurrentSteering(), c.expected) << c.current << " -> " << c.target;
        EXPECT_FLOAT_EQ(t.colliders[0]->SteerAngle(), c.expected);
        EXPECT_FLOAT_EQ(t.colliders[1]->SteerAngle(), c.expected);
        EXPECT_FLOAT_EQ(t.colliders[2]->SteerAngle(), 0);  // the back wheels do not steer
    }
    // SetSteeringForce writes the angle as given and skips the 30 degree limit.
    t.car->SetSteeringForce(45);
    EXPECT_FLOAT_EQ(t.colliders[0]->SteerAngle(), 45);
}

TEST_F(Driving, EngineStartsAndStopsOverItsTimesAndDrivesOnlyWhenStarted) {
    Road(0, -20, 60);
    TestCar t = MakeCar({0, 0.5f, 0});
    // Created: the start sequence runs (0.2 s).
    EXPECT_TRUE(t.car->isEngineStartProcessRunning);
    EXPECT_FALSE(t.car->IsEngineStarted());
    // The throttle can be switched on during the start. It has no effect yet but is remembered, so
    // the car drives off once the engine runs, with no second call.
    t.car->EnableAcceleration();
    Step(5);
    EXPECT_TRUE(t.car->isEngineStartProcessRunning);
    EXPECT_NEAR(Forward(t), 0, 0.05f);  // no throttle while starting
    Step(10);
    EXPECT_TRUE(t.car->IsEngineStarted());
    EXPECT_FALSE(t.car->isEngineStartProcessRunning);
    Step(20);
    EXPECT_GT(Forward(t), 1.0f);

    t.car->StartEngine(false);  // started: nothing happens
    EXPECT_FALSE(t.car->isEngineStartProcessRunning);
    t.car->StopEngine();
    EXPECT_TRUE(t.car->isEngineStopProcessRunning);
    t.car->StartEngine(false);  // stopping: nothing happens
    EXPECT_TRUE(t.car->isEngineStopProcessRunning);
    Step(15);
    EXPECT_FALSE(t.car->IsEngineStarted());
    EXPECT_FALSE(t.car->isEngineStopProcessRunning);
    t.car->StopEngine();  // stopped: nothing happens
    EXPECT_FALSE(t.car->isEngineStopProcessRunning);

    // A forced start restarts from any situation; the killed stop sequence never lands.
    t.car->StartEngineInstant();
    // The stop sequence is still running when the forced start comes. If it were not cancelled, it
    // would end within the next 15 steps and switch the engine off again.
    t.car->StopEngine();
    t.car->StartEngine(true);
    Step(15);
    EXPECT_TRUE(t.car->IsEngineStarted());
    EXPECT_FALSE(t.car->isEngineStopProcessRunning);
}

TEST_F(Driving, OnALiftTheCarHoldsStillAndGetsItsGripBackAfter) {
    Road(0, -20, 200);
    TestCar t = ReadyCar({0, 0.5f, 0});
    t.car->EnableAcceleration();
    Step(20);
    // What a lift does when it takes the car: stop, hold, its own grip.
    const WheelFrictionCurve grip = t.colliders[1]->ForwardFriction();
    const WheelFrictionCurve lift{0.5f, 3.0f, 1.0f, 2.0f, 1.0f};
    t.car->InstantStop();
    t.car->SetIsOnLift(true);
    t.car->SetCanUpdateBodiesTilt(false);
    t.car->SetLiftType(LiftType::Vertical);
    // Saving has to come before changing; the other way round the lift's curve would be saved and
    // later restored as the car's own.
    t.car->SaveWheelsForwardFriction();
    t.car->ChangeWheelsForwardFriction(lift);
    EXPECT_FLOAT_EQ(t.car->GetSavedWheelForwardFriction().extremumValue, grip.extremumValue);
    t.car->EnableAcceleration();  // a held finger: no effect on a lift
    Step(50);
    EXPECT_LT(std::fabs(Forward(t)), 0.2f);
    EXPECT_TRUE(t.car->IsBrakesEnabled());
    EXPECT_FLOAT_EQ(t.car->GetCurrentDownForce(), settings.downForceWhenVerticalLift);
    EXPECT_FLOAT_EQ(t.colliders[2]->ForwardFriction().extremumValue, lift.extremumValue);
    // Released: its own grip, and the throttle works again.
    t.car->RestoreSavedWheelsForwardFriction();
    t.car->SetIsOnLift(false);
    t.car->SetCanUpdateBodiesTilt(true);
    // InstantStop put the brakes on without automatic release, so they have to be taken off
    // explicitly here.
    t.car->DisableBrakes();
    for (WheelCollider* w : t.colliders)
        EXPECT_FLOAT_EQ(w->ForwardFriction().extremumValue, grip.extremumValue);
    // EnableAcceleration is not called again after the lift, yet the car must pick up speed.
    Step(20);
    EXPECT_GT(Forward(t), 2.0f);
}

TEST_F(Driving, DownForceByStateAndBodyTiltWithinItsLimit) {
    Road(0, -20, 400);
    TestCar t = ReadyCar({0, 0.5f, 0});
    struct Case {
        bool onLift;
        LiftType lift;
        bool holdBoost, boosted, throttle;
        float factor;
    } cases[] = {
        {false, {}, false, false, false, settings.downForce},
        {false, {}, false, true, false, settings.downForce},
        {false, {}, false, true, true, settings.downForceWhenBoost},
        {false, {}, true, true, true, settings.downForceWhenHoldBoost},
        {true, LiftType::Vertical, true, true, true, settings.downForceWhenVerticalLift},
        {true, LiftType::Horizontal, false, false, false, settings.downForceWhenHorizontalLift},
    };
    // A lift outranks both boosts and its type picks the factor. Next comes the hold boost, then
    // the plain boost, which counts only while the throttle is on: the second row has a boost
    // without throttle and gets the normal force.
    for (const Case& c : cases) {
        t.car->SetIsOnLift(c.onLift);
        t.car->SetLiftType(c.lift);
        t.car->isHoldBoostStarted = c.holdBoost;
        t.car->isBoosted = c.boosted;
        t.car->isAccelerationEnabled = c.throttle;
        EXPECT_FLOAT_EQ(t.car->GetCurrentDownForce(), c.factor);
    }
    t.car->SetIsOnLift(false);
    // The flags left by the last case are cleared, so the drive below starts from a plain car.
    t.car->isHoldBoostStarted = t.car->isBoosted = t.car->isAccelerationEnabled = false;

    // Speeding up tilts the body back, never past its limit; cruising at the cap levels it.
    t.car->EnableAcceleration();
    float least = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        // A backward tilt is negative, so the smallest value seen is the furthest the body leaned
        // back.
        least = std::min(least, t.car->bodiesTilt);
        EXPECT_LE(std::fabs(t.car->bodiesTilt), settings.maxBodiesTilt + 1e-4f);
    }
    EXPECT_LT(least, -0.1f);
    // The tilt is a pitch in degrees, and the visible bodies must carry exactly that local
    // rotation.
    EXPECT_LT(Quaternion::Angle(t.bodies->GetTransform().LocalRotation(),
                                Quaternion::Euler(t.car->bodiesTilt, 0, 0)),
              1e-2f);
    // Once the cap is reached the speed stops rising, and the tilt has time to return to zero.
    Step(300);
    EXPECT_NEAR(t.car->bodiesTilt, 0, 0.01f);
}

}  // namespace CarTest
