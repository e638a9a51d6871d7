// The wheels: the visible wheel on the collider's pose, touch-down reports, grip on sand and
// ice, the sprays, and skid marks with their segments.
#include <cmath>

#include "car_fixture.h"
#include "engine/render/particle_system.h"
#include "framework/helpers/extensions.h"
#include "game/entities/car/tered_trail_renderer.h"
#include "game/entities/car/trail_holder.h"
#include "game/entities/dynamic_platform.h"
#include "game/entities/particle.h"

namespace CarTest {

using Ent::TrailHolder;

namespace {

class CountingCar : public Car {
public:
    int groundings = 0;
    void OnWheelGrounded() override { ++groundings; }
};

// The middle of a segment's first point, in world space.
Vector3 FirstPoint(const TrailHolder& holder) {
    const Mesh& m = *holder.mesh();
    return holder.GetTransform().TransformPoint((m.vertices[0] + m.vertices[1]) * 0.5f);
}

}  // namespace

using Wheels = CarWorld;

TEST_F(Wheels, VisibleWheelTakesTheColliderPoseAndReportsTouchDowns) {
    Road(0, -20, 100);
    TestCar t = MakeCar<CountingCar>({0, 2, 0});
    auto& car = static_cast<CountingCar&>(*t.car);
    Step(60);
    EXPECT_EQ(car.groundings, 4);
    for (int i = 0; i < 4; ++i) {
        // Taken before the step: the spring may have moved by a few millimetres since.
        Vector3 p;
        Quaternion q;
        t.colliders[i]->GetWorldPose(p, q);
        EXPECT_LT(Vector3::Distance(t.wheels[i]->GetTransform().Position(), p), 0.02f);
        EXPECT_LT(Quaternion::Angle(t.wheels[i]->GetTransform().Rotation(), q), 0.1f);
        EXPECT_EQ(t.wheels[i]->currentStandType, Wheel::WheelStandsType::StaticPlatform);
    }
    // A visual turned at creation (a left wheel's rim outwards) keeps that turn on the pose.
    t.wheels[0]->transformLocalRotation = Quaternion::Euler(0, 180, 0);
    Step();
    Vector3 p;
    Quaternion q;
    t.colliders[0]->GetWorldPose(p, q);
    EXPECT_LT(Quaternion::Angle(t.wheels[0]->GetTransform().Rotation(), q * Quaternion::Euler(0, 180, 0)),
              0.1f);
    // Thrown up, every wheel is in the air; back down, each reports again.
    t.body->SetVelocity({0, 6, 0});
    Step(10);
    for (Wheel* w : t.wheels) EXPECT_EQ(w->currentStandType, Wheel::WheelStandsType::Air);
    Step(80);
    EXPECT_EQ(car.groundings, 8);
}

TEST_F(Wheels, SandAndIceChangeOnlyTheSidewaysExtremumOfPoweredWheels) {
    Road(0, -20, 100);
    TestCar t = MakeCar({0, 0.5f, 0});
    // The wheels were created with this grip; the back right one is not powered.
    const WheelFrictionCurve before = t.colliders[0]->SidewaysFriction();
    t.wheels[3]->isPowered = false;
    struct Case {
        void (Car::*enter)();
        void (Car::*exit)();
        float grip;
    } cases[] = {{&Car::OnEnterSand, &Car::OnExitSand, 0.3f}, {&Car::OnEnterIce, &Car::OnExitIce, 0.1f}};
    for (const Case& c : cases) {
        (t.car->*c.enter)();
        for (int i = 0; i < 3; ++i) {
            const WheelFrictionCurve on = t.colliders[i]->SidewaysFriction();
            EXPECT_FLOAT_EQ(on.extremumValue, c.grip);
            EXPECT_FLOAT_EQ(on.extremumSlip, before.extremumSlip);
            EXPECT_FLOAT_EQ(on.asymptoteValue, before.asymptoteValue);
            EXPECT_FLOAT_EQ(on.stiffness, before.stiffness);
        }
        EXPECT_FLOAT_EQ(t.colliders[3]->SidewaysFriction().extremumValue, before.extremumValue);
        // Changed meanwhile, the grip still goes back to the value found at the wheel's creation.
        t.car->ChangeWheelsSidewaysFriction({0.3f, 0.7f, 0.6f, 0.4f, 1.0f});
        (t.car->*c.exit)();
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(t.colliders[i]->SidewaysFriction().extremumValue, before.extremumValue);
        t.car->ChangeWheelsSidewaysFriction(before);
    }
}

TEST_F(Wheels, SpraysFollowTheirWheelAndSwitchWithTheSurface) {
    Road(0, -20, 100);
    // Built the way a description builds it: the spray beside the visible wheel, referenced by it.
    TestCar t = MakeCar({0, 0.5f, 0});
    SceneObject& o = scene.CreateObject("sand", &t.colliders[0]->GetTransform());
    o.AddComponent<ParticleSystem>();
    auto* spray = &o.AddComponent<Ent::ParticleSand>();
    t.wheels[0]->sand = spray;
    t.car->OnCreateParticles();  // as at creation: the map, and the sprays off
    ParticleSystem& system = *spray->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ParticleSystem_Emission::GetEmission(system));
    Step(30);
    const Vector3 wheel = t.wheels[0]->GetTransform().LocalPosition();
    EXPECT_LT(Vector3::Distance(spray->GetTransform().LocalPosition(), wheel + Vector3{0, 0.3f, 0}), 1e-4f);
    t.car->OnEnterSand();
    EXPECT_TRUE(ParticleSystem_Emission::GetEmission(system));
    t.car->OnExitSand();
    EXPECT_FALSE(ParticleSystem_Emission::GetEmission(system));
    t.car->OnEnterIce();  // no ice spray on this wheel: nothing to switch
    EXPECT_FALSE(ParticleSystem_Emission::GetEmission(system));
}

TEST_F(Wheels, SkidMarksStartAboveTenContinueWhileBrakingAndEndWithTheBrakes) {
    Road(0, -20, 400);
    TestCar t = ReadyCar({0, 0.5f, 0});
    auto segments = [&](int wheel) { return t.wheels[wheel]->trail->parents.size(); };
    // Braking at 8: no mark.
    t.car->SetCurrentSpeed(8);
    t.car->EnableBrakes(false);
    Step(30);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(segments(i), 0u);
    // Braking at 14: a mark that goes on as the car slows past 10, until the brakes come off.
    t.car->DisableBrakes();
    t.car->SetCurrentSpeed(14);
    Step(2);
    t.car->EnableBrakes(false);
    Step();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(segments(i), 1u);
        EXPECT_TRUE(t.wheels[i]->trail->traicng);
    }
    while (t.car->GetCurrentSpeed() > 6) Step();
    const size_t vertices = t.wheels[0]->trail->currentParent()->mesh()->vertices.size();
    Step(3);
    EXPECT_TRUE(t.wheels[0]->trail->traicng);
    EXPECT_GT(t.wheels[0]->trail->currentParent()->mesh()->vertices.size(), vertices);
    t.car->DisableBrakes();
    Step();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(t.wheels[i]->trail->traicng);
        EXPECT_EQ(segments(i), 1u);
    }
    // A wheel that is not brakeable never marks.
    t.wheels[3]->isBrakeable = false;
    t.car->SetCurrentSpeed(14);
    Step(2);
    t.car->EnableBrakes(false);
    Step(5);
    EXPECT_EQ(segments(0), 2u);
    EXPECT_EQ(segments(3), 1u);
}

TEST_F(Wheels, LiftingOffEndsTheMarkAndLandingWhileBrakingStartsAnother) {
    Road(0, -20, 400);
    TestCar t = ReadyCar({0, 0.5f, 0});
    t.car->SetCurrentSpeed(15);
    Step(2);
    t.car->EnableBrakes(false);
    Step(3);
    ASSERT_TRUE(t.wheels[2]->trail->traicng);
    // A bump throws the car up; it lands still braking at speed.
    t.body->SetVelocity(t.body->Velocity() + Vector3{0, 4, 0});
    Step(6);
    EXPECT_FALSE(t.wheels[2]->IsGrounded());
    EXPECT_FALSE(t.wheels[2]->trail->traicng);
    for (int i = 0; i < 80 && !t.car->IsAllWheelsGrounded(); ++i) Step();
    ASSERT_GT(t.car->GetCurrentSpeed(), 10);
    Step();
    EXPECT_TRUE(t.wheels[2]->trail->traicng);
    EXPECT_EQ(t.wheels[2]->trail->parents.size(), 2u);
}

TEST_F(Wheels, CrossingOntoAMovingPlatformStartsASegmentThatRidesWithIt) {
    Road(0, -20, 40);
    SceneObject& platform = scene.CreateObject("platform");
    platform.AddComponent<Ent::DynamicPlatform>();
    platform.GetTransform().SetPosition({0, 0, 20});
    SceneObject& deck = scene.CreateObject("deck", &platform.GetTransform());
    deck.SetLayer(Layer("Road"));
    deck.GetTransform().SetLocalPosition({0, -0.5f, 30});
    deck.AddComponent<BoxCollider>().SetSize({8, 1, 60});
    TestCar t = ReadyCar({0, 0.5f, 0});
    t.car->SetCurrentSpeed(16);
    // Brake so that the front wheels cross onto the platform still marking.
    while (t.root->GetTransform().Position().z < 13) Step();
    t.car->EnableBrakes(false);
    while (t.root->GetTransform().Position().z < 24 && t.car->GetCurrentSpeed() > 1) Step();
    Ent::TeredTrailRenderer& trail = *t.wheels[0]->trail;
    ASSERT_EQ(trail.parents.size(), 2u);
    EXPECT_EQ(trail.parents[0]->GetTransform().Parent(), nullptr);
    EXPECT_EQ(trail.parents[1]->GetTransform().Parent(), &platform.GetTransform());
    EXPECT_EQ(t.wheels[0]->currentStandType, Wheel::WheelStandsType::DynamicPlatform);
    // The platform's segment begins where the road's ended: at the edge, under the wheel.
    EXPECT_LT(Vector3::Distance(FirstPoint(*trail.parents[1]), trail.parents[0]->lastMidPoint),
              trail.step + 1e-3f);
    EXPECT_NEAR(FirstPoint(*trail.parents[1]).z, 20, 0.6f);
    // The platform moves: its part of the mark goes with it.
    const Vector3 before = FirstPoint(*trail.parents[1]);
    platform.GetTransform().SetPosition({3, 0, 20});
    EXPECT_LT(Vector3::Distance(FirstPoint(*trail.parents[1]), before + Vector3{3, 0, 0}), 1e-3f);
}

}  // namespace CarTest
