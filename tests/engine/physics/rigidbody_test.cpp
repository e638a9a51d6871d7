#include <cmath>

#include "physics_fixture.h"

namespace PhysicsTest {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, BoxDroppedOnPlaneRestsOnItsFace) {
    Ground();
    SceneObject& box = Box({0, 3, 0});
    Step(200);
    const Vector3 p = box.GetTransform().Position();
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_LT(box.GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box.GetTransform().Rotation(), Quaternion::Identity()), 0.5f);
}

TEST_F(RigidbodyTest, ScaleAndChildCollidersShapeTheBody) {
    Ground();
    // A scaled box rests on its scaled half height.
    SceneObject& tall = Box({-3, 3, 0});
    tall.GetTransform().SetLocalScale({1, 2, 1});
    // A compound: the collider sits on a child 1 m to the right, so the centre of mass follows it.
    SceneObject& root = scene.CreateObject("compound");
    root.GetTransform().SetPosition({3, 3, 0});
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    SceneObject& child = scene.CreateObject("part", &root.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.AddComponent<BoxCollider>();
    Step(150);
    EXPECT_NEAR(tall.GetTransform().Position().y, 1.0f, 0.03f);
    EXPECT_NEAR(rb.CenterOfMass().x, 1.0f, 1e-4f);
    EXPECT_NEAR(child.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_EQ(child.GetComponent<BoxCollider>()->AttachedRigidbody(), &rb);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of a 2 kg body pushed with 10 along x
    } cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                 {ForceMode::Acceleration, 10.0f * 0.02f},
                 {ForceMode::Impulse, 10.0f / 2.0f},
                 {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        SceneObject& o = Box({0, 10, 0}, {1, 1, 1}, 2.0f);
        Rigidbody& rb = *o.GetComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.AddForce({10, 0, 0}, c.mode);  // same frame as the mass was set
        Step();
        EXPECT_NEAR(rb.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        scene.DestroyImmediate(o);
    }
}

TEST_F(RigidbodyTest, AnExplosionPushesOutwardAndUpFallingOffWithDistanceFromItself) {
    // A body 1 m beside an explosion of radius 2: pushed away and, with the upward modifier
    // (here longer than the radius), lifted; the push falls off with the distance to the blast.
    SceneObject& near = Box({1, 10, 0}, {0.2f, 0.2f, 0.2f}, 1.0f, "near");
    SceneObject& far = Box({21.5f, 10, 0}, {0.2f, 0.2f, 0.2f}, 1.0f, "far");
    SceneObject& outside = Box({42.5f, 10, 0}, {0.2f, 0.2f, 0.2f}, 1.0f, "outside");
    for (SceneObject* o : {&near, &far, &outside}) o->GetComponent<Rigidbody>()->SetUseGravity(false);
    near.GetComponent<Rigidbody>()->AddExplosionForce(10, {0, 10, 0}, 2, 4, ForceMode::Impulse);
    far.GetComponent<Rigidbody>()->AddExplosionForce(10, {20, 10, 0}, 2, 4, ForceMode::Impulse);
    outside.GetComponent<Rigidbody>()->AddExplosionForce(10, {40, 10, 0}, 2, 4, ForceMode::Impulse);
    Step();
    const Vector3 v1 = near.GetComponent<Rigidbody>()->Velocity();
    const Vector3 v2 = far.GetComponent<Rigidbody>()->Velocity();
    EXPECT_GT(v1.x, 0.0f);
    EXPECT_GT(v1.y, v1.x) << "the modifier tilts the push upward";
    EXPECT_NEAR(v1.Magnitude(), 10 * (1 - 1.0f / 2), 0.05f);
    EXPECT_NEAR(v2.Magnitude(), 10 * (1 - 1.5f / 2), 0.05f);
    EXPECT_LT(outside.GetComponent<Rigidbody>()->Velocity().Magnitude(), 1e-5f) << "beyond the radius";
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxesAndKinematicBodiesFollowTheirTransform) {
    SceneObject& o = Box({0, 5, 0});
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetConstraints(FreezePositionY | FreezeRotation);
    world->SyncTransforms();
    rb.AddForceAtPosition({5, 0, 0}, {0, 5.5f, 0.5f}, ForceMode::Impulse);
    Step(10);
    EXPECT_NEAR(o.GetTransform().Position().y, 5.0f, 1e-4f);
    EXPECT_GT(o.GetTransform().Position().x, 0.5f);
    EXPECT_LT(rb.AngularVelocity().Magnitude(), 1e-5f);

    // A kinematic platform moved by game code carries a box resting on it.
    SceneObject& platform = Box({10, 0, 0}, {4, 0.5f, 4}, 1.0f, "platform");
    platform.GetComponent<Rigidbody>()->SetIsKinematic(true);
    SceneObject& rider = Box({10, 0.75f, 0}, {1, 1, 1}, 1.0f, "rider");
    Step(20);
    for (int i = 0; i < 50; ++i) {
        platform.GetTransform().Translate({0.02f, 0, 0}, Space::World);
        Step();
    }
    EXPECT_NEAR(platform.GetTransform().Position().x, 11.0f, 1e-4f);
    EXPECT_NEAR(rider.GetTransform().Position().x, 11.0f, 0.1f);
    EXPECT_NEAR(rider.GetTransform().Position().y, 0.75f, 0.05f);
}

TEST_F(RigidbodyTest, CenterOfMassCanBeSetAndReset) {
    Ground();
    SceneObject& o = Box({0, 0.5f, 0}, {2, 1, 1}, 10.0f);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    Step();
    rb.SetCenterOfMass({0.5f, 0, 0});
    EXPECT_NEAR(rb.WorldCenterOfMass().x, 0.5f, 1e-4f);
    Step(20);
    // Moving the centre does not move the body.
    EXPECT_NEAR(o.GetTransform().Position().x, 0.0f, 1e-3f);
    rb.ResetCenterOfMass();
    Step();
    EXPECT_NEAR(rb.CenterOfMass().x, 0.0f, 1e-5f);
}

// Same scene, same inputs: the same numbers, bit for bit.
TEST_F(RigidbodyTest, SimulationIsDeterministic) {
    auto run = [](std::vector<float>& out) {
        Scene s;
        auto& w = s.EmplaceSystem<PhysicsWorld>(s);
        (void)w;
        SceneObject& g = s.CreateObject("g");
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>().SetSize({50, 1, 50});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 12; ++i) {
            SceneObject& b = s.CreateObject("b");
            b.GetTransform().SetPositionAndRotation({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)},
                                                    Quaternion::Euler(10.0f * i, 5.0f * i, 0));
            b.AddComponent<BoxCollider>();
            bodies.push_back(&b.AddComponent<Rigidbody>());
        }
        for (int f = 0; f < 150; ++f) s.RunFrame(0.02f);
        for (Rigidbody* rb : bodies) {
            const Vector3 p = rb->Position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
    };
    std::vector<float> a, b;
    run(a);
    run(b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

}  // namespace PhysicsTest

namespace PhysicsTest {

TEST_F(RigidbodyTest, EachShapeRestsOnItsLowestPoint) {
    Ground();
    struct Case {
        const char* name;
        float expectedY;
    } cases[] = {{"sphere", 0.5f}, {"capsuleUp", 1.0f}, {"capsuleAlongX", 0.5f}};
    SceneObject& sphere = scene.CreateObject("sphere");
    sphere.GetTransform().SetPosition({-4, 2, 0});
    sphere.AddComponent<SphereCollider>();
    SceneObject& up = scene.CreateObject("capsuleUp");
    up.GetTransform().SetPosition({0, 2, 0});
    up.AddComponent<CapsuleCollider>();
    SceneObject& along = scene.CreateObject("capsuleAlongX");
    along.GetTransform().SetPosition({4, 2, 0});
    along.AddComponent<CapsuleCollider>().SetDirection(0);
    for (SceneObject* o : {&sphere, &up, &along}) {
        Rigidbody& rb = o->AddComponent<Rigidbody>();
        rb.SetConstraints(FreezeRotation | FreezePositionX | FreezePositionZ);
    }
    Step(150);
    for (const Case& c : cases)
        EXPECT_NEAR(scene.Find(c.name)->GetTransform().Position().y, c.expectedY, 0.03f) << c.name;
}

TEST_F(RigidbodyTest, BoundsAndClosestPointFollowTheShape) {
    SceneObject& o = scene.CreateObject("crate");
    o.GetTransform().SetPosition({2, 0, 0});
    o.GetTransform().SetLocalScale({2, 1, 1});
    BoxCollider& box = o.AddComponent<BoxCollider>();
    world->SyncTransforms();
    const Bounds b = box.GetBounds();
    EXPECT_NEAR(b.center.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 1.0f, 0.05f);
    EXPECT_NEAR(b.extents.y, 0.5f, 0.05f);
    const Vector3 p = box.ClosestPoint({10, 0, 0});
    EXPECT_NEAR(p.x, 3.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.01f);
    EXPECT_EQ(box.ClosestPoint({2.2f, 0.1f, 0}), (Vector3{2.2f, 0.1f, 0}));  // inside
}

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsCollidersStatic) {
    Ground();
    SceneObject& root = Box({0, 3, 0});
    Rigidbody& rb = *root.GetComponent<Rigidbody>();
    Step(5);
    scene.DestroyImmediate(rb);
    Step(20);
    const float y = root.GetTransform().Position().y;
    EXPECT_LT(y, 3.0f);
    // The collider stayed, now static: a ray still finds it where the body stopped.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, root.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(root.GetTransform().Position().y, y, 1e-6f);
}

}  // namespace PhysicsTest

namespace PhysicsTest {

// A body whose object sits under another moving body (cargo parented to the car) keeps its own
// simulated pose, whatever order the two went live in.
TEST_F(RigidbodyTest, ChildBodyIsNotDraggedByItsParentBody) {
    SceneObject& carrier = scene.CreateObject("carrier");
    carrier.GetTransform().SetPosition({0, 10, 0});
    SceneObject& cargo = scene.CreateObject("cargo", &carrier.GetTransform());
    cargo.GetTransform().SetLocalPosition({0, 0, 5});
    cargo.AddComponent<SphereCollider>();
    Rigidbody& cargoBody = cargo.AddComponent<Rigidbody>();  // live before its parent's body
    cargoBody.SetUseGravity(false);
    carrier.AddComponent<BoxCollider>();
    Rigidbody& carrierBody = carrier.AddComponent<Rigidbody>();
    carrierBody.SetUseGravity(false);
    carrierBody.SetVelocity({10, 0, 0});
    Step(50);
    EXPECT_NEAR(carrier.GetTransform().Position().x, 10.0f, 0.05f);
    EXPECT_NEAR(cargo.GetTransform().Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(cargo.GetTransform().Position().z, 5.0f, 1e-4f);
}

}  // namespace PhysicsTest

namespace PhysicsTest {

// A small fast body against a thin wall: discrete steps jump over it, continuous mode does not.
TEST_F(RigidbodyTest, ContinuousCollisionStopsTunnelling) {
    SceneObject& wall = scene.CreateObject("wall");
    wall.GetTransform().SetPosition({0, 0, 5});
    wall.AddComponent<BoxCollider>().SetSize({10, 10, 0.05f});
    auto shoot = [&](CollisionDetectionMode mode, float x) {
        SceneObject& o = scene.CreateObject("bullet");
        o.GetTransform().SetPosition({x, 0, 0});
        o.AddComponent<SphereCollider>().SetRadius(0.1f);
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetCollisionDetectionMode(mode);
        rb.SetVelocity({0, 0, 150});
        return &o;
    };
    SceneObject* discrete = shoot(CollisionDetectionMode::Discrete, -2);
    SceneObject* continuous = shoot(CollisionDetectionMode::Continuous, 2);
    Step(10);
    EXPECT_GT(discrete->GetTransform().Position().z, 5.0f);
    EXPECT_LT(continuous->GetTransform().Position().z, 5.0f);
}

// A fast body gliding over the floor it rests on is not held back by the sweep (a car at 30 m/s
// stood still on its road while keeping its speed).
TEST_F(RigidbodyTest, ContinuousCollisionLetsAFastBodyGlideAlongItsFloor) {
    SceneObject& floor = scene.CreateObject("floor");
    floor.GetTransform().SetPosition({0, -0.5f, 50});
    floor.AddComponent<BoxCollider>().SetSize({10, 1, 200});
    SceneObject& o = scene.CreateObject("slider");
    o.GetTransform().SetPosition({0, 0.25f, 0});
    o.AddComponent<BoxCollider>().SetSize({1, 0.5f, 2});
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    rb.SetCenterOfMass({0, -0.2f, 0});  // low, as a car's: the sweep's sphere touches the floor
    Step(5);
    rb.SetVelocity({0, 0, 30});
    Step(10);
    EXPECT_GT(o.GetTransform().Position().z, 4.0f) << "0.2 s at 30 m/s";
}

}  // namespace PhysicsTest

namespace PhysicsTest {

// Objects built before the world existed join it when it is emplaced.
TEST(PhysicsWorldTest, TakesInComponentsLiveBeforeIt) {
    Physics::Reset();
    Scene scene;
    SceneObject& ground = scene.CreateObject("ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    SceneObject& box = scene.CreateObject("box");
    box.GetTransform().SetPosition({0, 2, 0});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    PhysicsWorld& world = scene.EmplaceSystem<PhysicsWorld>();
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(world.ColliderCount(), 2);
    for (int i = 0; i < 100; ++i) scene.RunFrame(0.02f);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
}

}  // namespace PhysicsTest

namespace PhysicsTest {

// Between steps an interpolating body is drawn between its last two step poses; the simulation
// itself is not disturbed by that.
TEST_F(RigidbodyTest, InterpolationPlacesTheBodyBetweenSteps) {
    SceneObject& smooth = Box({0, 0, 0}, {1, 1, 1}, 1.0f, "smooth");
    SceneObject& plain = Box({5, 0, 0}, {1, 1, 1}, 1.0f, "plain");
    Rigidbody& a = *smooth.GetComponent<Rigidbody>();
    Rigidbody& b = *plain.GetComponent<Rigidbody>();
    a.SetInterpolation(RigidbodyInterpolation::Interpolate);
    for (Rigidbody* rb : {&a, &b}) {
        rb->SetUseGravity(false);
        rb->SetVelocity({0, 0, 10});
    }
    Step(10);  // whole steps: both at z = 2, the smooth one one step behind on screen
    EXPECT_NEAR(plain.GetTransform().Position().z, 2.0f, 1e-4f);
    scene.RunFrame(0.01f);  // half a step: no physics step runs
    EXPECT_NEAR(plain.GetTransform().Position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(smooth.GetTransform().Position().z, 1.9f, 1e-3f);
    scene.RunFrame(0.01f);  // completes the step
    scene.RunFrame(0.0f);
    EXPECT_NEAR(plain.GetTransform().Position().z, 2.2f, 1e-4f);
    EXPECT_NEAR(a.Velocity().z, 10.0f, 1e-4f);
    Step(10);
    EXPECT_NEAR(a.Velocity().z, 10.0f, 1e-4f);
    EXPECT_NEAR(smooth.GetTransform().Position().z, 4.0f, 0.21f);
}

}  // namespace PhysicsTest

namespace PhysicsTest {

// A pooled body switched off, placed elsewhere and switched on again (a car back from its pool
// for the next attempt) is drawn where it was placed, never between there and its former life.
TEST_F(RigidbodyTest, ABodyBackFromThePoolDoesNotInterpolateFromItsFormerPose) {
    SceneObject& car = Box({0, 0, 0}, {1, 1, 1}, 1.0f, "car");
    Rigidbody& body = *car.GetComponent<Rigidbody>();
    body.SetInterpolation(RigidbodyInterpolation::Interpolate);
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 10});
    Step(10);
    car.SetActive(false);
    Step(2);
    car.GetTransform().SetPosition({100, 0, 100});
    body.SetVelocity({});
    car.SetActive(true);
    for (int i = 0; i < 6; ++i) {
        scene.RunFrame(0.01f);
        const Vector3 p = car.GetTransform().Position();
        EXPECT_NEAR(p.x, 100.0f, 1e-3f) << "frame " << i;
        EXPECT_NEAR(p.z, 100.0f, 1e-3f) << "frame " << i;
    }
}

}  // namespace PhysicsTest
