// The track's mechanisms in a small physics world: plates fire once per creation, lifts take the
// car and give it back, the bridges, rafts, wave road, loops and barriers behave as built, and
// each returns to its start when created again.
#include <cmath>

#include "../car/car_fixture.h"
#include "engine/core/mesh.h"
#include "engine/physics/physics_types.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/entities/characters/player.h"
#include "game/entities/mechanisms/arrow_road_part.h"
#include "game/entities/mechanisms/collapse_bridge.h"
#include "game/entities/mechanisms/draw_bridge.h"
#include "game/entities/mechanisms/explosion_barier.h"
#include "game/entities/mechanisms/launch_light.h"
#include "game/entities/mechanisms/lift.h"
#include "game/entities/mechanisms/loop.h"
#include "game/entities/mechanisms/push_button.h"
#include "game/entities/mechanisms/raft.h"
#include "game/entities/mechanisms/spine_looper.h"
#include "game/entities/mechanisms/wave_road.h"
#include "game/events/events.h"
#include "game/managers/control_manager.h"
#include "game/managers/player_manager.h"

namespace {

using namespace CarTest;
using Ent::PushButton;
using Tolvar::Application::Managers::ControlManager;
using Tolvar::Application::Managers::PlayerManager;
using GameEvents = Tolvar::Application::Events;

// The handlers hooked to the events are plain functions with no fixture to write to, so their
// counts live at namespace scope. They would carry over from one test to the next if SetUp did not
// zero them.
int activated = 0, deactivated = 0, pressed = 0;
void OnActivated() {
    ++activated;
}
void OnDeactivated() {
    ++deactivated;
}
void OnPressed() {
    ++pressed;
}

// World for the mechanism tests: a car world plus a player, with counters hooked to the two lift
// events. The events, the tweens and PlayerManager are static and outlive a test, so what SetUp
// puts into them TearDown takes out again, before the base class tears the world down.
class Mechanisms : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        Tweens::Reset();
        activated = deactivated = pressed = 0;
        GameEvents::LiftActivated += &OnActivated;
        GameEvents::LiftDeactivated += &OnDeactivated;
        player = &scene.CreateObject("player").AddComponent<Ent::Player>();
        // The player is not put through Create here; the flag is set by hand so that it counts as
        // created.
        player->isCreated = true;
        PlayerManager::player = player;
    }
    void TearDown() override {
        // A static pointer into this test's scene; left set, it would dangle in the next test.
        PlayerManager::player = nullptr;
        GameEvents::LiftActivated -= &OnActivated;
        GameEvents::LiftDeactivated -= &OnDeactivated;
        // Tweens still running here would go on driving nodes of a scene that is being torn down.
        Tweens::Reset();
        CarWorld::TearDown();
    }
    // The user's player standing at a place (its box is 2 x 2 x 3 m around it).
    void PlayerAt(Vector3 p) { player->GetTransform().SetPosition(p); }

    // A plate 2.6 x 1.6 m at `at`: its helper draws a 2.6 x 0.1 x 1.6 box.
    PushButton& Plate(Vector3 at) {
        SceneObject& o = scene.CreateObject("plate");
        o.GetTransform().SetPosition(at);
        auto& plate = o.AddComponent<PushButton>();
        SceneObject& m = scene.CreateObject("model", &o.GetTransform());
        // The mesh is a fixture member because the filters keep its address. A second plate in the
        // same test fills it again with the same box, so sharing it changes nothing.
        Engine::Primitives::Box(plateMesh, {2.6f, 0.1f, 1.6f});
        m.AddComponent<Engine::MeshFilter>().sharedMesh = &plateMesh;
        m.AddComponent<Engine::MeshRenderer>();
        // One node plays both parts: it is the model that sinks when pressed and the helper whose
        // box the bounds are measured from.
        plate.model = plate.boundsHelper = &m.AddComponent<Node>();
        return plate;
    }
    // Brings a node to life in two steps, first its state and then its event handlers. Release
    // below undoes them with Destroy ahead of Unsubscribe, so a node is still subscribed while it
    // is being destroyed.
    static void Create(Node& n) {
        n.Create(true);
        n.Subscribe();
    }
    static void Release(Node& n) {
        n.Destroy();
        n.Unsubscribe();
    }
    // Moves tweens alone: no physics step and no node's Update runs. Time goes in 0.02 s steps
    // until `seconds` is reached, so it can overrun by about a step; callers allow a margin
    // instead of checking the exact end.
    static void Advance(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) Tweens::Update(0.02f, 0.02f);
    }

    Ent::Player* player = nullptr;
    Engine::Mesh plateMesh;
};

TEST_F(Mechanisms, APlateFiresOncePerCreation) {
    PushButton& plate = Plate({0, 0, 20});
    plate.pushButtonPressed += &OnPressed;
    Create(plate);
    // The full box is the 0.1 m model made 10 m taller, which lets a jumping player press it. The
    // small box is 0.8 m deep against the plate's 1.6 m.
    EXPECT_NEAR(plate.boundsFull.Size().y, 10.1f, 1e-4f);
    EXPECT_NEAR(plate.boundsSmall.Size().z, 0.8f, 1e-4f);
    // Read before the press, since the sinking is measured from wherever the model rested.
    const float restY = plate.model->GetTransform().LocalPosition().y;

    // The player's 3 m long box reaches from z = 8.5 to 11.5, while the plate starts at 19.2.
    PlayerAt({0, 0.5f, 10});  // short of it
    plate.Update();
    EXPECT_EQ(pressed, 0);
    // Now the player's box spans z = 17.5 to 20.5 and overlaps the plate from 19.2 on. Its
    // underside is at y = 2, far above the 0.1 m model, so just the added height makes them meet.
    PlayerAt({0, 3, 19});  // over it, mid-hop: the tall box still counts
    EXPECT_TRUE(plate.IntersectedWithFullBound());
    EXPECT_FALSE(plate.WithinSmallBound());
    plate.Update();
    // The second Update finds the player still over the plate and must not count another press.
    plate.Update();
    EXPECT_EQ(pressed, 1);
    // The press starts a tween, so the model reaches its 0.08 m depth after some tween time, not
    // at once.
    Advance(0.3f);
    EXPECT_NEAR(plate.model->GetTransform().LocalPosition().y, restY - 0.08f, 1e-4f);
    // Back over it in the same life: nothing.
    PlayerAt({0, 0.5f, 20});
    EXPECT_TRUE(plate.WithinSmallBound());
    plate.Update();
    EXPECT_EQ(pressed, 1);
    // Used again from the pool (its block puts the model back): unpressed, and it fires again.
    Release(plate);
    Create(plate);
    // Creation clears the flag. The player has not moved from z = 20, so the next Update fires
    // straight away, without the player having to leave and come back.
    EXPECT_FALSE(plate.isPushButtonActivated);
    plate.Update();
    EXPECT_EQ(pressed, 2);
    plate.pushButtonPressed -= &OnPressed;
}

// Builds a lift of either kind with its platform, pin and plate. TLift can be any component that
// has the fields set below.
class Lifts : public Mechanisms {
protected:
    template <class TLift>
    TLift& MakeLift(Vector3 offset, float yaw = 0) {
        SceneObject& o = scene.CreateObject("lift");
        o.GetTransform().SetPositionAndRotation({0, 0, 10}, Quaternion::Euler(0, yaw, 0));
        auto& lift = o.AddComponent<TLift>();
        SceneObject& platform = scene.CreateObject("platform", &o.GetTransform());
        platform.SetLayer(Layer("Road"));
        platform.AddComponent<BoxCollider>().SetSize({6, 0.5f, 8});
        // Kinematic, so the platform goes where the lift moves it and the car's weight cannot push
        // it down.
        platform.AddComponent<Rigidbody>().SetIsKinematic(true);
        lift.liftPlatform = &platform.AddComponent<Node>();
        lift.pin = &scene.CreateObject("pin", &o.GetTransform()).AddComponent<Node>();
        lift.pushButton = &Plate({0, 0, 12});
        // A ride of one second is 50 physics steps of 0.02 s; the tests below run 60 to be past
        // its end.
        lift.moveTime = 1;
        // The offset is given in the lift's own space, so `yaw` decides which way in the world the
        // platform travels.
        lift.liftPositionOffset = offset;
        lift.pinRotationOffset = {0, 90, 0};
        Create(*lift.pushButton);
        Create(lift);
        return lift;
    }
};

TEST_F(Lifts, ALiftHoldsTheCarAndGivesItBackOnArrival) {
    Road(0, -10, 60);
    TestCar t = ReadyCar({0, 0.6f, 4});
    player->car = t.car;
    // Control starts switched off, so finding it on after the ride proves that the lift's arrival
    // enabled it.
    ControlManager::EnableControl(false);
    // Copied before the lift touches the wheels; this is the grip that has to come back on
    // arrival.
    const WheelFrictionCurve grip = t.colliders[0]->ForwardFriction();
    auto& lift = MakeLift<Ent::Lift>({0, 0, 2}, 90);  // turned: the offset turns with it
    const Vector3 start = lift.liftPlatform->GetTransform().Position();

    PlayerAt({0, 1, 12});
    // One Update runs the whole chain without a frame in between: the plate sees the player,
    // reports the press, and the lift takes the car and raises its event.
    lift.pushButton->Update();
    EXPECT_EQ(activated, 1);
    EXPECT_FALSE(ControlManager::IsControlEnabled());
    EXPECT_TRUE(t.car->IsOnLift());
    EXPECT_FALSE(t.car->CanUpdateBodiesTilt());
    // While the lift holds the car its wheels get a forward curve with both extremum value and
    // stiffness at 5. It is set on each of the wheels, not just the first.
    for (WheelCollider* w : t.colliders) {
        EXPECT_FLOAT_EQ(w->ForwardFriction().extremumValue, 5);
        EXPECT_FLOAT_EQ(w->ForwardFriction().stiffness, 5);
    }
    Step(60);  // the platform moves in the physics steps, tweens in the frames
    const Vector3 end = lift.liftPlatform->GetTransform().Position();
    // A yaw of 90 degrees carries the lift's +z to the world's +x, so the offset of (0, 0, 2)
    // shows up as 2 m in x and nothing in z.
    EXPECT_NEAR(end.x - start.x, 2, 0.05f);
    EXPECT_NEAR(end.z - start.z, 0, 0.05f);
    EXPECT_EQ(deactivated, 1);
    EXPECT_TRUE(ControlManager::IsControlEnabled());
    EXPECT_FALSE(t.car->IsOnLift());
    EXPECT_TRUE(t.car->CanUpdateBodiesTilt());
    EXPECT_FLOAT_EQ(t.colliders[0]->ForwardFriction().extremumValue, grip.extremumValue);
    EXPECT_FLOAT_EQ(t.colliders[0]->ForwardFriction().stiffness, grip.stiffness);
}

TEST_F(Lifts, AHorizontalLiftTakesTheSideGripAndTheFinishEndsOnlyARunningLift) {
    TestCar t = ReadyCar({0, 0.6f, 12});
    player->car = t.car;
    ControlManager::EnableControl(false);
    const float side = t.colliders[0]->SidewaysFriction().extremumValue;
    auto& idle = MakeLift<Ent::HorizontalLift>({3, 0, 0});
    // A lift nobody used hears the finish and stays quiet.
    GameEvents::FinishState.Call();
    EXPECT_EQ(deactivated, 0);

    // Presses the plate directly, so no player has to stand on it and its bounds play no part.
    idle.pushButton->ActivateButton();
    EXPECT_EQ(idle.GetLiftType(), LiftType::Horizontal);
    // The horizontal lift also sets the wheels' sideways peak to 0; the finish has to bring back
    // the value saved in `side`.
    EXPECT_FLOAT_EQ(t.colliders[0]->SidewaysFriction().extremumValue, 0);
    // This time the lift is running, and the finish ends the ride as an arrival would: one event,
    // the grip restored, the car released.
    GameEvents::FinishState.Call();
    EXPECT_EQ(deactivated, 1);
    EXPECT_FLOAT_EQ(t.colliders[0]->SidewaysFriction().extremumValue, side);
    EXPECT_FALSE(t.car->IsOnLift());
    // 60 steps outlast the one-second ride. Had the finish left the move running, its arrival
    // would raise the count to 2.
    Step(60);  // stopped where it was: no second hand-back
    EXPECT_EQ(deactivated, 1);
}

TEST_F(Lifts, ANewCarAfterAResetMidLiftKeepsItsOwnGrip) {
    TestCar first = ReadyCar({0, 0.6f, 12});
    player->car = first.car;
    auto& lift = MakeLift<Ent::HorizontalLift>({0, 0, 3});
    lift.pushButton->ActivateButton();
    // A new attempt: another car, and the lift's block goes back to its pool meanwhile.
    TestCar second = ReadyCar({8, 0.6f, 12});
    // The lift took the first car, but from here on the player's car is the second. A lift that
    // gave back its saved grip through the player would overwrite a car it never held.
    player->car = second.car;
    // A curve of the second car's own, with a peak of 1.7 that differs from the 0 the lift imposes
    // on its passenger.
    second.colliders[0]->SetSidewaysFriction({0.3f, 1.7f, 0.6f, 0.9f, 1.1f});
    const float ownForward = second.colliders[0]->ForwardFriction().extremumValue;
    lift.Destroy();
    lift.Unsubscribe();
    // Going back to the pool in mid-ride still ends the ride, so listeners hear one deactivation
    // even though the platform never arrived.
    EXPECT_EQ(deactivated, 1);
    EXPECT_FLOAT_EQ(second.colliders[0]->SidewaysFriction().extremumValue, 1.7f);
    EXPECT_FLOAT_EQ(second.colliders[0]->ForwardFriction().extremumValue, ownForward);
}

TEST_F(Mechanisms, TheWaveRoadSwaysItsMiddlePlanksMost) {
    struct Case {
        int n;
        std::vector<float> widths;
    };
    // A plank's width is its distance in planks to the nearer end, times the factor. With 6
    // planks, plank 3 has 3 before it and 2 after it, so it gets 2 x 0.5 = 1 m. The end planks get
    // 0 and stay in line, and a single plank is both ends at once.
    for (const Case& c : {Case{6, {0, 1, 2, 2, 1, 0}}, Case{5, {0, 1, 2, 1, 0}}, Case{1, {0}}}) {
        for (int i = 0; i < c.n; ++i)
            EXPECT_FLOAT_EQ(Ent::WaveRoad::WidthOf(i, c.n, 0.5f), 0.5f * c.widths[static_cast<size_t>(i)])
                << c.n << " planks, plank " << i;
    }
    SceneObject& o = scene.CreateObject("wave");
    // The road is moved and turned so that a sway written in world space would not pass the local
    // checks below.
    o.GetTransform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    auto& wave = o.AddComponent<Ent::WaveRoad>();
    wave.speed = 2;
    wave.widthFactor = 0.5f;
    for (int i = 0; i < 6; ++i) {
        SceneObject& p = scene.CreateObject("plank", &o.GetTransform());
        p.GetTransform().SetLocalPosition({0, -0.25f, 2.0f * i});
        wave.waveRoadPars.push_back(&p.AddComponent<Node>());
    }
    Create(wave);
    // Place sets the planks straight from a time, so one call is enough and no frames have to run.
    wave.Place(0.7f);
    for (int i = 0; i < 6; ++i) {
        const Vector3 local = wave.waveRoadPars[static_cast<size_t>(i)]->GetTransform().LocalPosition();
        // Speed times time, plus one radian for each plank along. Plank 2 at 0.7 s sits at 1 x
        // sin(1.4 + 2), about -0.26 m. Height and spacing keep the values they were built with.
        EXPECT_NEAR(local.x, Ent::WaveRoad::WidthOf(i, 6, 0.5f) * std::sin(0.7f * 2 + i), 1e-4f);
        EXPECT_NEAR(local.y, -0.25f, 1e-4f);
        EXPECT_NEAR(local.z, 2.0f * i, 1e-4f);
    }
}

TEST_F(Mechanisms, RaftPartsCycleThroughTheirPointsAndStartOverWhenReused) {
    SceneObject& holder = scene.CreateObject("raft");
    auto& part = scene.CreateObject("part", &holder.GetTransform()).AddComponent<Ent::RaftPart>();
    // Off the points' line in y and z on purpose: the part takes x from its points and must keep
    // its own 0.2 and 7.
    part.GetTransform().SetLocalPosition({0, 0.2f, 7});
    for (float x : {-4.0f, 0.0f, 4.0f}) {
        SceneObject& p = scene.CreateObject("point", &holder.GetTransform());
        p.GetTransform().SetLocalPosition({x, 0, 0});
        part.points.push_back(&p.AddComponent<Node>());
    }
    part.currentPointIndex = 1;
    Create(part);
    EXPECT_NEAR(part.GetTransform().LocalPosition().x, 0, 1e-5f);  // snapped to its point
    // From index 1 the part goes on to 2, wraps to 0 and comes round again; `xs` holds the x of
    // those same points.
    const std::vector<int> expected = {2, 0, 1, 2};
    const std::vector<float> xs = {4, -4, 0, 4};
    for (size_t k = 0; k < expected.size(); ++k) {
        // Asking for the next point does not advance the part. MoveToNextPoint does, and it
        // changes the index as the move begins, before any tween time has passed.
        EXPECT_EQ(part.GetNextPoint(), part.points[static_cast<size_t>(expected[k])]);
        part.MoveToNextPoint(0);
        EXPECT_EQ(part.currentPointIndex, expected[k]);
        Advance(Ent::RaftPart::movingTime + 0.1f);
        const Vector3 p = part.GetTransform().LocalPosition();
        EXPECT_NEAR(p.x, xs[k], 1e-3f);
        EXPECT_NEAR(p.y, 0.2f, 1e-4f);
        EXPECT_NEAR(p.z, 7, 1e-4f);
    }
    // Used again with the index its block stores: back at that point.
    Release(part);
    // The cycle left the index at 2. Create reads the index to place the part, so the stored value
    // has to be put back before it, not after.
    part.currentPointIndex = 1;
    Create(part);
    EXPECT_NEAR(part.GetTransform().LocalPosition().x, 0, 1e-5f);
}

TEST_F(Mechanisms, ABarrierHitTwiceBurstsOnceAndIsWeightlessAgainWhenReused) {
    SceneObject& o = scene.CreateObject("barier");
    o.GetTransform().SetPosition({0, 0, 30});
    auto& barier = o.AddComponent<Ent::ExplosionBarier>();
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < 3; ++i) {
        SceneObject& p = scene.CreateObject("piece", &o.GetTransform());
        p.SetLayer(Layer("Barier"));
        // Three pieces 1 m wide stand side by side. Centred at 0.3 m with a height of 0.6 m, they
        // have their underside at y = 0.
        p.GetTransform().SetLocalPosition({i - 1.0f, 0.3f, 0});
        p.AddComponent<BoxCollider>().SetSize({1, 0.6f, 0.5f});
        pieces.push_back(&p.AddComponent<Rigidbody>());
        pieces.back()->SetMass(2);
    }
    Create(barier);
    // The pieces were added after the component and nobody listed them, so it is Create that
    // gathers the bodies below the barrier.
    ASSERT_EQ(barier.barierParts.size(), 3u);
    // This test lays no ground, and the bodies are not kinematic. Over these 0.6 s gravity alone
    // would pull the pieces well out of the 1 mm allowed.
    Step(30);  // weightless: the stack holds
    for (Rigidbody* b : pieces) {
        EXPECT_FALSE(b->IsKinematic());
        EXPECT_FALSE(b->UseGravity());
        EXPECT_NEAR(b->GetTransform().Position().y, 0.3f, 1e-3f);
    }
    barier.Explode({0, 0, 1});
    barier.Explode({0, 0, 1});
    // Explode applies its impulse to the bodies, and the speed is read after one step, before
    // gravity or contacts can change it much.
    Step(1);
    for (Rigidbody* b : pieces) {
        EXPECT_TRUE(b->UseGravity());
        // One impulse of (0, 0.3, 1) x 20 on 2 kg: 10 m/s forward, not 20.
        EXPECT_NEAR(b->Velocity().z, 10, 0.5f);
    }
    Step(30);
    Release(barier);
    Create(barier);
    // A reused barrier must be able to burst again, and its pieces must lose the speed of the last
    // burst, or with no gravity they would drift away.
    EXPECT_FALSE(barier.wasExplosion);
    for (Rigidbody* b : pieces) {
        EXPECT_FALSE(b->UseGravity());
        EXPECT_NEAR(b->Velocity().Magnitude(), 0, 1e-4f);
    }
}

TEST_F(Mechanisms, ACarDrivingIntoABarrierBurstsIt) {
    Road(0, -10, 80);
    Ground();
    SceneObject& o = scene.CreateObject("barier");
    o.GetTransform().SetPosition({0, 0, 12});
    auto& barier = o.AddComponent<Ent::ExplosionBarier>();
    SceneObject& p = scene.CreateObject("piece", &o.GetTransform());
    p.SetLayer(Layer("Barier"));
    p.GetTransform().SetLocalPosition({0, 0.6f, 0});
    p.AddComponent<BoxCollider>().SetSize({3, 1.2f, 0.5f});
    p.AddComponent<Rigidbody>().SetMass(3);
    Create(barier);
    TestCar t = ReadyCar({0, 0.6f, 0});
    t.body->SetVelocity({0, 0, 10});
    // Stops at the step in which the barrier bursts, so the crash check that follows looks at that
    // very moment. The limit of 100 steps is 2 s, about 20 m at 10 m/s, for a barrier 12 m away.
    for (int i = 0; i < 100 && !barier.wasExplosion; ++i) Step();
    EXPECT_TRUE(barier.wasExplosion);
    EXPECT_FALSE(t.car->IsCrashed());
}

int cameraMoves = 0;
float lastCameraTime = 0;
void CountCameraMove(const Settings::CameraState&, float time, Engine::Ease) {
    ++cameraMoves;
    lastCameraTime = time;
}

TEST_F(Mechanisms, TwoCarsInALoopMoveTheCameraOnceAndAnyLeavingEndsIt) {
    cameraMoves = 0;
    // The hook is static and shared by all loops, so the last line of the test puts the real
    // function back for whoever runs next.
    Ent::Loop::cameraMove = &CountCameraMove;
    SceneObject& o = scene.CreateObject("loop");
    auto& loop = o.AddComponent<Ent::Loop>();
    // Two different times, so that the recorded one tells the move away from the move back.
    loop.cameraMoveAwayState.time = 0.7f;
    loop.cameraToDefaultTime = 1.3f;
    loop.playerSteeringTarget = 1.5f;
    TestCar a = MakeCar({0, 1, 0});
    TestCar b = MakeCar({5, 1, 0});
    player->car = a.car;
    BoxCollider& aBody = *a.root->GetComponent<BoxCollider>();
    BoxCollider& bBody = *b.root->GetComponent<BoxCollider>();
    BoxCollider& stranger = scene.CreateObject("stone").AddComponent<BoxCollider>();

    // The trigger callbacks are called by hand, with no physics step. A collider that belongs to
    // no car must leave the loop as it is.
    loop.OnTriggerEnter(stranger);
    EXPECT_FALSE(player->IsInLoop());
    loop.OnTriggerEnter(aBody);
    // The second car finds the loop already begun, so the camera is not sent away again.
    loop.OnTriggerEnter(bBody);
    EXPECT_TRUE(player->IsInLoop());
    EXPECT_EQ(cameraMoves, 1);
    EXPECT_FLOAT_EQ(lastCameraTime, 0.7f);
    loop.OnTriggerExit(bBody);  // the other car leaving ends it
    EXPECT_FALSE(player->IsInLoop());
    EXPECT_EQ(cameraMoves, 2);
    EXPECT_FLOAT_EQ(lastCameraTime, 1.3f);
    // Leaving also hands the player the loop's own steering target.
    EXPECT_FLOAT_EQ(player->steeringTarget, 1.5f);
    // The loop has already ended, so the player's own car coming out later must not move the
    // camera a second time.
    loop.OnTriggerExit(aBody);
    EXPECT_EQ(cameraMoves, 2);
    Ent::Loop::cameraMove = &Ent::Loop::TweenMainCamera;
}

TEST_F(Mechanisms, ACollapsingBridgeShakesAndFallsInOrderAndHoldsAgainWhenReused) {
    SceneObject& o = scene.CreateObject("bridge");
    auto& bridge = o.AddComponent<Ent::CollapseBridge>();
    std::vector<Rigidbody*> bodies;
    // Two spans of two planks. Each plank is a node that shakes, with the body that falls as its
    // child; bodies are stored span by span, so body k belongs to span k / 2, plank k % 2.
    for (int i = 0; i < 2; ++i) {
        SceneObject& span = scene.CreateObject("span", &o.GetTransform());
        auto& part = span.AddComponent<Ent::CollapseBridgePart>();
        for (int j = 0; j < 2; ++j) {
            SceneObject& plank = scene.CreateObject("plank", &span.GetTransform());
            plank.GetTransform().SetLocalPosition({0, 0, 2.0f * i + j});
            SceneObject& body = scene.CreateObject("body", &plank.GetTransform());
            body.SetLayer(Layer("Road"));
            body.GetTransform().SetLocalPosition({0, -0.2f, 0});
            body.AddComponent<BoxCollider>().SetSize({5, 0.4f, 0.9f});
            bodies.push_back(&body.AddComponent<Rigidbody>());
            bodies.back()->SetIsKinematic(true);
            part.parts.push_back(&plank.AddComponent<Node>());
        }
        bridge.parts.push_back(&part);
        Create(part);
    }
    bridge.pushButton = &Plate({0, 0, 8});
    Create(*bridge.pushButton);
    Create(bridge);
    bridge.pushButton->ActivateButton();
    // Sub-part j of part i drops after i x 0.1 + j x 0.05 s and 4 shakes of 0.1 s.
    const float drops[] = {0.4f, 0.45f, 0.5f, 0.55f};
    float now = 0;
    // Keeps its own clock across calls, so the times given are counted from the press. The steps
    // are 5 ms because the checks lie 12 ms either side of a drop, too close for the usual 20 ms.
    auto advanceTo = [&now](float t) {
        for (; now < t; now += 0.005f) Tweens::Update(0.005f, 0.005f);
    };
    for (int k = 0; k < 4; ++k) {
        // Plank 3, for example, is due at 0.1 + 0.05 + 0.4 = 0.55 s: it must still be held at
        // 0.538 and be loose by 0.562. Drops are 0.05 s apart, so these windows do not overlap.
        advanceTo(drops[k] - 0.012f);
        EXPECT_TRUE(bodies[static_cast<size_t>(k)]->IsKinematic()) << "plank " << k << " too early";
        advanceTo(drops[k] + 0.012f);
        EXPECT_FALSE(bodies[static_cast<size_t>(k)]->IsKinematic()) << "plank " << k;
        // The shake has to finish with the plank back in line, or it would fall from a shifted
        // place.
        EXPECT_NEAR(bridge.parts[static_cast<size_t>(k / 2)]
                        ->parts[static_cast<size_t>(k % 2)]
                        ->GetTransform()
                        .LocalPosition()
                        .x,
                    0, 1e-3f);
    }
    Step(50);  // they fall
    EXPECT_LT(bodies[0]->GetTransform().Position().y, -1);
    // Just the bridge is released and created, not its spans, so the bridge itself must bring its
    // parts back up and hold them again.
    Release(bridge);
    Create(bridge);
    for (size_t k = 0; k < bodies.size(); ++k) {
        EXPECT_TRUE(bodies[k]->IsKinematic());
        EXPECT_NEAR(bridge.parts[k / 2]->parts[k % 2]->GetTransform().LocalPosition().y, 0, 1e-4f);
    }
}

}  // namespace

namespace {

TEST(SpineLooperPick, TheRollPicksTheEntryWhoseCumulativeRangeHoldsIt) {
    Tolvar::Application::Entities::SpineLooper looper;
    // The inner catch checks the message and throws the exception on, because EXPECT_THROW needs
    // to see it leave the block.
    EXPECT_THROW(
        {
            try {
                looper.FindNextAnimation(0);
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "At least one animation is needed");
                throw;
            }
        },
        std::logic_error);
    // The numbers are weights laid end to end: idle holds rolls 0 to 2, wave 3, jump 4 and 5. They
    // add up to 6, so 6 is the first roll that belongs to no entry.
    looper.animations = {{"idle", 3}, {"wave", 1}, {"jump", 2}};
    const struct {
        int roll;
        const char* name;
    } cases[] = {{0, "idle"}, {2, "idle"}, {3, "wave"}, {4, "jump"}, {5, "jump"}};
    for (const auto& c : cases) EXPECT_EQ(looper.FindNextAnimation(c.roll), c.name) << c.roll;
    try {
        looper.FindNextAnimation(6);
        // Reached just when the call above returns instead of throwing.
        ADD_FAILURE() << "a roll past the list";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Error in find next animation logic");
    }
}

}  // namespace

namespace {

using namespace CarTest;
using Tolvar::Application::Entities::PushButton;

// A lighter world for mechanisms that need no player and no lift events. The tweens are static
// here too, hence the reset at both ends.
class MoreMechanisms : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        Tweens::Reset();
    }
    void TearDown() override {
        Tweens::Reset();
        CarWorld::TearDown();
    }
    static void Advance(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) Tweens::Update(0.02f, 0.02f);
    }
    static void Create(Node& n) {
        n.Create(true);
        n.Subscribe();
    }
    Node& Child(SceneObject& parent, const char* name) {
        return scene.CreateObject(name, &parent.GetTransform()).AddComponent<Node>();
    }
};

TEST_F(MoreMechanisms, ADrawBridgeLowersItsHalvesAndTheFinishStopsIt) {
    SceneObject& o = scene.CreateObject("drawbridge");
    auto& bridge = o.AddComponent<Ent::DrawBridge>();
    bridge.firstBridgePart = &Child(o, "first");
    bridge.secondBridgePart = &Child(o, "second");
    bridge.firstBridgePart->GetTransform().SetLocalEulerAngles({-25, 0, 0});
    bridge.secondBridgePart->GetTransform().SetLocalEulerAngles({25, 0, 0});
    bridge.gears = {&Child(o, "gear")};
    // This plate has no model, since it is pressed through ActivateButton and its bounds are not
    // used.
    SceneObject& plate = scene.CreateObject("plate");
    bridge.pushButton = &plate.AddComponent<PushButton>();
    Create(*bridge.pushButton);
    Create(bridge);
    bridge.pushButton->ActivateButton();
    Advance(0.5f);
    // Half way: the Finish leaves them where they are.
    Tolvar::Application::Events::FinishState.Call();
    const float halfway = bridge.firstBridgePart->GetTransform().LocalEulerAngles().x;
    Advance(1);
    EXPECT_FLOAT_EQ(bridge.firstBridgePart->GetTransform().LocalEulerAngles().x, halfway);
    // Half of the 25 degrees is left. The angle between two rotations has no sign, so it does not
    // matter how the Euler form writes -12.5.
    EXPECT_NEAR(
        Quaternion::Angle(bridge.firstBridgePart->GetTransform().LocalRotation(), Quaternion::Identity()),
        12.5f, 1);

    // A fresh bridge turns all the way: both halves flat, the gear by 250 degrees.
    bridge.Unsubscribe();
    bridge.Destroy();
    // The finish left the halves part way down, so they are raised by hand before the bridge is
    // created again.
    bridge.firstBridgePart->GetTransform().SetLocalEulerAngles({-25, 0, 0});
    bridge.secondBridgePart->GetTransform().SetLocalEulerAngles({25, 0, 0});
    bridge.gears[0]->GetTransform().SetLocalRotation(Quaternion::Identity());
    Create(bridge);
    // The plate was pressed in the bridge's first life and has not been created again, so the
    // bridge is started directly.
    bridge.ActivateBridge();
    Advance(1.1f);
    EXPECT_NEAR(
        Quaternion::Angle(bridge.firstBridgePart->GetTransform().LocalRotation(), Quaternion::Identity()), 0,
        0.05f);
    EXPECT_NEAR(
        Quaternion::Angle(bridge.secondBridgePart->GetTransform().LocalRotation(), Quaternion::Identity()), 0,
        0.05f);
    EXPECT_NEAR(
        Quaternion::Angle(bridge.gears[0]->GetTransform().LocalRotation(), Quaternion::Euler(250, 0, 0)), 0,
        0.05f);
    // The bridge listens to the static finish event, and a handler left there would outlive the
    // scene.
    bridge.Unsubscribe();
}

TEST_F(MoreMechanisms, AnArrowPlateTurnsAQuarterAndBackInItsBlocksSpace) {
    SceneObject& block = scene.CreateObject("block");
    // The block is turned, so the arrow's local and world angles differ by 90 degrees.
    block.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    SceneObject& o = scene.CreateObject("arrow", &block.GetTransform());
    auto& arrow = o.AddComponent<Ent::ArrowRoadPart>();
    Create(arrow);
    auto turned = [&] { return Quaternion::Angle(o.GetTransform().LocalRotation(), Quaternion::Identity()); };
    Advance(1.9f);
    EXPECT_NEAR(turned(), 0, 0.01f) << "it waits 2 s";
    // Now at 5.1 s: 2 s of waiting and 3 s of turning are over, and the next wait has begun.
    Advance(3.2f);
    EXPECT_NEAR(turned(), 90, 0.5f);
    // The local check has no sign and would accept a turn the other way. The block's 90 plus the
    // arrow's 90 must give 180 in the world, which settles the direction.
    EXPECT_NEAR(Quaternion::Angle(o.GetTransform().Rotation(), Quaternion::Euler(0, 180, 0)), 0, 0.5f);
    Advance(5.1f);  // 2 s waiting, 3 s back
    EXPECT_NEAR(turned(), 0, 0.5f);
}

TEST_F(MoreMechanisms, ALaunchLampBlinksThroughTheLaunchAndGoesAwayAfter) {
    SceneObject& o = scene.CreateObject("lamp");
    o.AddComponent<Engine::MeshRenderer>();
    auto& lamp = o.AddComponent<Ent::LaunchLight>();
    // The two colours share no channel, so red falling while blue rises shows how far the blend
    // has come.
    lamp.color1 = {1, 0, 0, 1};
    lamp.color2 = {0, 0, 1, 1};
    // The lamp is subscribed but not created; the launch event itself has to bring it to life.
    lamp.Subscribe();
    Tolvar::Application::Events::LaunchStarted.Call();
    EXPECT_TRUE(lamp.isCreated);
    EXPECT_EQ(lamp.GetColor(), lamp.color1);
    Advance(0.75f);  // past the hold on color1, half way to color2
    EXPECT_NEAR(lamp.GetColor().r, 0.5f, 0.1f);
    EXPECT_NEAR(lamp.GetColor().b, 0.5f, 0.1f);
    Advance(0.25f);
    EXPECT_NEAR(lamp.GetColor().b, 1, 0.02f);
    Advance(0.5f);  // and back
    EXPECT_NEAR(lamp.GetColor().r, 1, 0.1f);
    Tolvar::Application::Events::LaunchFinished.Call();
    // The end of the launch fades the lamp to black first and then switches its object off, so
    // both are checked after the fade.
    Advance(0.6f);
    EXPECT_NEAR(lamp.GetColor().r + lamp.GetColor().g + lamp.GetColor().b, 0, 0.02f);
    EXPECT_FALSE(lamp.isCreated);
    EXPECT_FALSE(o.ActiveSelf());
    lamp.Unsubscribe();
}

}  // namespace

namespace {

// In a loop the player steers in its car's own plane: a point that is "above" in the world
// while the car drives upside down still gives the angle it would on the flat.
TEST(LoopSteering, ThePointIsFlattenedIntoTheCarsPlane) {
    Engine::Scene scene;
    auto& player = scene.CreateObject("player").AddComponent<Tolvar::Application::Entities::Player>();
    Engine::Transform& t = player.GetTransform();
    // The flattening is checked in the loop state, which is set here without any loop or car.
    player.SetIsInLoop(true);
    t.SetPositionAndRotation({0, 5, 0}, Engine::Quaternion::Identity());
    const float flat = player.GetSteeringAngle(t.TransformPoint({3, 0, 10}));
    // atan(3 / 10) is 16.699 degrees. The size alone is checked; `flat` keeps its sign and serves
    // as the reference below.
    EXPECT_NEAR(std::fabs(flat), 16.699f, 0.01f);
    // Upside down at the top of the loop: the same point of the car's plane, lifted off it.
    t.SetPositionAndRotation({0, 5, 0}, Engine::Quaternion::Euler(0, 0, 180));
    // Rolled by 180 degrees, the local point (3, -6, 10) lies at (-3, 11, 10) in the world, on the
    // other side and above. Without its local height it is (3, 0, 10) again, so the angle must
    // match, sign included.
    EXPECT_NEAR(player.GetSteeringAngle(t.TransformPoint({3, -6, 10})), flat, 0.01f);
    // A point straight ahead stays at 0 whatever its height over the car's plane.
    EXPECT_NEAR(player.GetSteeringAngle(t.TransformPoint({0, 4, 10})), 0, 0.01f);
}

}  // namespace
