#include <cmath>

#include "physics_fixture.h"

namespace PhysicsTest {

using WheelTest = PhysicsFixture;

namespace {
float ForwardSpeed(const Rigidbody& rb) {
    return Vector3::Dot(rb.Velocity(), rb.GetTransform().Forward());
}
}  // namespace

TEST(WheelFrictionCurveTest, PassesThroughOriginExtremumAndAsymptote) {
    const WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        float slip, value;
    } cases[] = {{0.0f, 0.0f}, {0.4f, 2.0f}, {-0.4f, 2.0f}, {0.8f, 1.0f}, {5.0f, 1.0f}, {0.6f, 1.5f}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << k.slip;
    // Rises monotonically to the extremum, falls monotonically to the asymptote.
    for (float s = 0.0f; s < 0.39f; s += 0.01f) EXPECT_LT(c.Evaluate(s), c.Evaluate(s + 0.01f));
    for (float s = 0.41f; s < 0.79f; s += 0.01f) EXPECT_GT(c.Evaluate(s), c.Evaluate(s + 0.01f));
}

TEST_F(WheelTest, CarRestsOnItsSpringsWithoutJitter) {
    Ground();
    Car car = MakeCar({0, 0.6f, 0});
    Step(150);
    // Springs hold the sprung mass at the target position: mount 0.35 + 0.2 * 0.5 above the road.
    for (WheelCollider* w : car.wheels) {
        ASSERT_TRUE(w->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 250.0f * 9.81f, 150.0f);
        EXPECT_NEAR(w->SprungMass(), 250.0f, 1e-3f);
    }
    const float height = car.root->GetTransform().Position().y;
    EXPECT_NEAR(height, 0.45f, 0.02f);
    // At rest it stays put: no creep, no jitter.
    const Vector3 before = car.root->GetTransform().Position();
    float maxSpeed = 0;
    for (int i = 0; i < 100; ++i) {
        Step();
        maxSpeed = std::max(maxSpeed, car.body->Velocity().Magnitude());
    }
    EXPECT_LT(Vector3::Distance(before, car.root->GetTransform().Position()), 2e-3f);
    EXPECT_LT(maxSpeed, 0.02f);
}

TEST_F(WheelTest, SprungMassFollowsTheCentreOfMassAndTheCarStaysLevel) {
    Ground();
    Car car = MakeCar({0, 0.6f, 0});
    car.body->SetCenterOfMass({0, 0, 0.7f});  // half way to the front axle
    Step(150);
    float total = 0;
    for (WheelCollider* w : car.wheels) total += w->SprungMass();
    EXPECT_NEAR(total, 1000.0f, 0.5f);
    EXPECT_NEAR(car.wheels[0]->SprungMass(), 375.0f, 1.0f);
    EXPECT_NEAR(car.wheels[2]->SprungMass(), 125.0f, 1.0f);
    EXPECT_NEAR(car.wheels[0]->SprungMass(), car.wheels[1]->SprungMass(), 1e-3f);
    // Each spring holds its own share at the target position: no pitch.
    EXPECT_LT(Quaternion::Angle(car.root->GetTransform().Rotation(), Quaternion::Identity()), 0.3f);
}

TEST_F(WheelTest, MotorTorqueAcceleratesAndBrakeTorqueStops) {
    Ground({400, 1, 400});
    Car car = MakeCar({0, 0.6f, -150});
    Step(50);
    for (WheelCollider* w : car.wheels) w->SetMotorTorque(600.0f);
    Step(150);
    const float speed = ForwardSpeed(*car.body);
    EXPECT_GT(speed, 5.0f);
    EXPECT_GT(car.wheels[0]->Rpm(), 100.0f);
    EXPECT_NEAR(car.root->GetTransform().Position().x, 0.0f, 0.05f);  // straight
    for (WheelCollider* w : car.wheels) {
        w->SetMotorTorque(0.0f);
        w->SetBrakeTorque(3000.0f);
    }
    Step(100);
    EXPECT_LT(ForwardSpeed(*car.body), speed - 5.0f);
    Step(200);
    EXPECT_LT(std::fabs(ForwardSpeed(*car.body)), 0.05f);
    EXPECT_LT(car.body->Velocity().Magnitude(), 0.05f);
    EXPECT_NEAR(car.wheels[0]->Rpm(), 0.0f, 1.0f);
}

TEST_F(WheelTest, SteerAngleTurnsTheCar) {
    Ground({400, 1, 400});
    Car car = MakeCar({0, 0.6f, 0});
    Step(30);
    car.body->SetVelocity({0, 0, 10});
    for (int i = 0; i < 2; ++i) car.wheels[i]->SetSteerAngle(20.0f);
    Step(100);
    // Positive steer turns right (towards +x) in this left-handed frame.
    EXPECT_GT(car.root->GetTransform().Position().x, 2.0f);
    const float yaw = car.root->GetTransform().EulerAngles().y;
    EXPECT_GT(yaw, 20.0f);
    EXPECT_LT(yaw, 180.0f);
}

TEST_F(WheelTest, LoweringSidewaysExtremumMakesTheCarSlide) {
    // Each car is pushed sideways while driving straight; grip stops the slide, ice does not.
    auto lateralSpeedAfter = [this](float extremumValue, Vector3 start) {
        Car car = MakeCar(start);
        for (WheelCollider* w : car.wheels) {
            WheelFrictionCurve c = w->SidewaysFriction();
            c.extremumValue = extremumValue;
            w->SetSidewaysFriction(c);
        }
        Step(30);
        car.body->SetVelocity({5, 0, 10});
        Step(100);
        return Vector3::Dot(car.body->Velocity(), car.root->GetTransform().Right());
    };
    Ground({600, 1, 600});
    const float grippy = lateralSpeedAfter(1.0f, {-100, 0.6f, 0});
    const float icy = lateralSpeedAfter(0.05f, {100, 0.6f, 0});
    EXPECT_LT(std::fabs(grippy), 0.1f);
    EXPECT_GT(icy, 3.0f);
}

// A road that is only a thin sheet of triangles: wheels at 40 m/s must never drop through it.
TEST_F(WheelTest, FastCarStaysOnAThinMeshRoad) {
    Mesh road;
    road.vertices = {{-5, 0, -50}, {5, 0, -50}, {5, 0, 450}, {-5, 0, 450}};
    road.subMeshes = {{0, 2, 1, 0, 3, 2}};
    road.RecalculateBounds();
    SceneObject& r = scene.CreateObject("road");
    r.AddComponent<MeshCollider>().SetSharedMesh(&road);
    Car car = MakeCar({0, 1.5f, 0});
    Step(10);
    car.body->SetVelocity({0, -3, 40});
    float lowest = 10;
    for (int i = 0; i < 200; ++i) {
        Step();
        lowest = std::min(lowest, car.root->GetTransform().Position().y);
        for (WheelCollider* w : car.wheels) {
            Vector3 p;
            Quaternion q;
            w->GetWorldPose(p, q);
            ASSERT_GT(p.y, 0.25f) << "frame " << i;
        }
    }
    EXPECT_GT(lowest, 0.3f);
    EXPECT_GT(car.root->GetTransform().Position().z, 150.0f);
    for (WheelCollider* w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, r.GetComponent<MeshCollider>());
    }
}

TEST_F(WheelTest, WheelsRideAMovingPlatform) {
    SceneObject& lift = Box({0, -0.25f, 0}, {6, 0.5f, 8}, 1.0f, "lift");
    lift.GetComponent<Rigidbody>()->SetIsKinematic(true);
    Car car = MakeCar({0, 0.6f, 0});
    for (WheelCollider* w : car.wheels) w->SetBrakeTorque(5000.0f);
    Step(60);
    const float startY = car.root->GetTransform().Position().y;
    for (int i = 0; i < 100; ++i) {
        lift.GetTransform().Translate({0.01f, 0.02f, 0}, Space::World);
        Step();
    }
    EXPECT_NEAR(car.root->GetTransform().Position().y - startY, 2.0f, 0.05f);
    EXPECT_NEAR(car.root->GetTransform().Position().x, 1.0f, 0.1f);
}

}  // namespace PhysicsTest

namespace PhysicsTest {

// A lift whose floor is a road mesh on a kinematic body: wheels and the car's box both meet it.
TEST_F(WheelTest, WheelsRideAKinematicMeshFloor) {
    Mesh floor;
    floor.vertices = {{-4, 0, -5}, {4, 0, -5}, {4, 0, 5}, {-4, 0, 5}};
    floor.subMeshes = {{0, 2, 1, 0, 3, 2}};
    SceneObject& lift = scene.CreateObject("lift");
    lift.SetLayer(Layers::NameToLayer("Road"));
    lift.AddComponent<MeshCollider>().SetSharedMesh(&floor);
    lift.AddComponent<Rigidbody>().SetIsKinematic(true);
    Car car = MakeCar({0, 0.6f, 0});
    for (WheelCollider* w : car.wheels) w->SetBrakeTorque(5000.0f);
    Step(60);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, lift.GetComponent<MeshCollider>());
    EXPECT_EQ(hit.collider->AttachedRigidbody(), lift.GetComponent<Rigidbody>());
    const float startY = car.root->GetTransform().Position().y;
    for (int i = 0; i < 100; ++i) {
        lift.GetTransform().Translate({0, 0.03f, 0}, Space::World);
        Step();
    }
    EXPECT_NEAR(car.root->GetTransform().Position().y - startY, 3.0f, 0.05f);
}

// An interpolated body is drawn between its step poses, but its wheels cast and push from the
// pose it really has: at speed it rides as level and as high as one that is not interpolated.
TEST_F(WheelTest, InterpolatedCarRidesLikeAnyOtherAtSpeed) {
    Ground({400, 1, 600}, {0, 0, 250});
    Car plain = MakeCar({-10, 0.6f, 0});
    Car drawn = MakeCar({10, 0.6f, 0});
    drawn.body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    Step(40);
    float worstPitch = 0, worstGap = 0;
    for (int i = 0; i < 150; ++i) {
        for (Car* c : {&plain, &drawn})
            if (ForwardSpeed(*c->body) < 18)
                c->body->SetVelocity(c->body->Velocity() + c->root->GetTransform().Forward() * 0.3f);
        Step();  // one step a frame: the interpolated transform is drawn a step behind the body
        const Vector3 up = drawn.body->Rotation() * Vector3::Up();
        worstPitch = std::max(worstPitch, std::acos(std::min(1.0f, up.y)) * Mathf::Rad2Deg);
        worstGap = std::max(worstGap, std::fabs(drawn.body->Position().y - plain.body->Position().y));
    }
    EXPECT_GT(ForwardSpeed(*drawn.body), 17.0f);
    EXPECT_LT(worstPitch, 0.5f);
    EXPECT_LT(worstGap, 0.02f);
}

// A kicker rising under a fast car: out of travel, the wheels hold the body off the ramp like a
// contact, though the mount itself is not sinking (the ground comes up under it), and they
// neither brake the car nor turn it.
TEST_F(WheelTest, FastCarRidesUpAKickerOnItsWheels) {
    // Flat to z = 0, then 1.5 m up over 8 m on a quadratic curve, then flat on top.
    constexpr float rise = 1.5f, length = 8.0f;
    auto height = [&](float z) {
        return z <= 0 ? 0.0f : z >= length ? rise : rise * (z / length) * (z / length);
    };
    Mesh ramp;
    std::vector<float> rows = {-80};
    for (int i = 0; i <= 16; ++i) rows.push_back(length * static_cast<float>(i) / 16);
    rows.push_back(60);
    for (float z : rows) {
        ramp.vertices.push_back({-5, height(z), z});
        ramp.vertices.push_back({5, height(z), z});
    }
    std::vector<uint32_t> triangles;
    for (uint32_t i = 0; i + 1 < rows.size(); ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 3, d = a + 2;
        triangles.insert(triangles.end(), {a, c, b, a, d, c});
    }
    ramp.subMeshes = {triangles};
    ramp.RecalculateBounds();
    SceneObject& road = scene.CreateObject("road");
    road.AddComponent<MeshCollider>().SetSharedMesh(&ramp);
    Car car = MakeCar({0, 0.6f, -20});
    Recorder& hits = car.root->AddComponent<Recorder>();
    Step(30);
    car.body->SetVelocity({0, 0, 20});
    float deepest = 1;
    for (int i = 0; i < 100; ++i) {
        Step();
        for (WheelCollider* w : car.wheels) {
            Vector3 p;
            Quaternion q;
            w->GetWorldPose(p, q);
            if (w->IsGrounded() && p.z > -2 && p.z < length + 2)
                deepest = std::min(deepest, p.y - height(p.z));
        }
    }
    EXPECT_GT(deepest, 0.25f);  // the wheel's centre stays about a radius (0.35) above the ramp
    EXPECT_EQ(hits.Count("hit:road"), 0) << "the body met the ramp";
    // What the climb costs (v^2 = 20^2 - 2 g rise: 19.25 m/s) and a little for the landing on top.
    EXPECT_GT(car.body->Velocity().z, 18.0f);
    EXPECT_NEAR(car.root->GetTransform().Position().x, 0.0f, 0.05f);
    EXPECT_LT(std::fabs(car.body->AngularVelocity().y), 0.05f);
}

// A road that is one long box: the wheels find its face where it is, wherever along it they stand.
TEST_F(WheelTest, WheelsFindTheFaceOfALongBox) {
    for (const float length : {10.0f, 400.0f, 4000.0f}) {
        SCOPED_TRACE(length);
        SceneObject& road = Ground({8, 1, length}, {0, 0, 0}, "road");
        for (const float z : {0.0f, length * 0.3f, -length * 0.3f}) {
            SCOPED_TRACE(z);
            Car car = MakeCar({0, 0.5f, z});
            Step(3);
            for (WheelCollider* w : car.wheels) {
                WheelHit hit;
                ASSERT_TRUE(w->GetGroundHit(hit)) << w->Object().Name();
                EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
            }
            scene.Destroy(*car.root);
            Step();
        }
        scene.Destroy(road);
        Step();
    }
}

// A body pitched 10 degrees gliding level over level ground keeps its ray's length, yet its up
// has a part of the motion (1.7 m/s at 10 m/s). Damped along the ground the wheel answers only the
// spring; damped along the body's up (the default) it reads the glide as the ray lengthening
// or shortening. (Round a loop the same reading took the front wheels' load away.)
TEST_F(WheelTest, DampingAlongTheGroundIgnoresAGlideParallelToIt) {
    Ground({200, 1, 200});
    auto wheelOn = [this](float x, Vector3 velocity, bool alongGround) {
        SceneObject& root = scene.CreateObject("glider");
        root.GetTransform().SetPositionAndRotation({x, 0.45f, 0}, Quaternion::Euler(10, 0, 0));
        root.AddComponent<Rigidbody>().SetMass(250.0f);
        SceneObject& w = scene.CreateObject("wheel", &root.GetTransform());
        WheelCollider& wc = w.AddComponent<WheelCollider>();
        wc.SetRadius(0.35f);
        wc.SetSuspensionDistance(0.2f);
        wc.SetDampsAlongGround(alongGround);
        root.GetComponent<Rigidbody>()->SetVelocity(velocity);
        return &wc;
    };
    WheelCollider* still = wheelOn(-20, {}, false);
    WheelCollider* along = wheelOn(0, {0, 0, 10}, true);
    WheelCollider* up = wheelOn(20, {0, 0, 10}, false);
    Step();
    WheelHit a, b, c;
    ASSERT_TRUE(still->GetGroundHit(a));
    ASSERT_TRUE(along->GetGroundHit(b));
    ASSERT_TRUE(up->GetGroundHit(c));
    EXPECT_NEAR(b.force, a.force, 0.05f * a.force);
    EXPECT_GT(std::fabs(c.force - a.force), 0.5f * a.force);
}

}  // namespace PhysicsTest
