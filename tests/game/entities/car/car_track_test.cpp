// The car on the track: trigger volumes in their order, the launch, the scenario stop, the
// block it is on, and the crash rules.
#include <cmath>

#include "car_fixture.h"
#include "engine/core/log.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/managers/control_manager.h"
#include "game/managers/hold_boost_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/states_manager.h"

namespace CarTest {

using GameEvents = Tolvar::Application::Events;
using Managers::ControlManager;
using Managers::ScenariosManager;

namespace {
// Count is a plain function that carries no state of its own, so the tally lives here. It outlives
// a test, so a test that reads it sets it to 0 first; subscribing Count to two events adds both
// into one number.
int raised = 0;
void Count() {
    ++raised;
}
}  // namespace

using Track = CarWorld;

// The trigger handlers are called by hand and no frame runs afterwards. The car stays at z 0, far
// from both pads, so what changes comes from these calls alone.
TEST_F(Track, TriggerTestsRunInTheirOrderAndAFailingOneEndsTheRest) {
    Road(0, -20, 100);
    TestCar t = ReadyCar({0, 0.5f, 0});
    // A boost pad that is also the entry of a slow box: both apply.
    SceneObject& pad = Trigger("Boost", 20, 4, "SlowBoxEnter");
    t.car->OnTriggerEnter(*pad.GetComponent<BoxCollider>());
    EXPECT_TRUE(t.car->IsBoosted());
    EXPECT_TRUE(t.car->IsSlowBox());
    // A second boost pad while boosted fails; its slow-box exit (a later test) never runs.
    SceneObject& second = Trigger("Boost", 40, 4, "SlowBoxExit");
    // Emptied first, so that the message found below can come only from the second pad.
    Log::ClearCaptured();
    t.car->OnTriggerEnter(*second.GetComponent<BoxCollider>());
    EXPECT_NE(Log::Captured().find("Boost already has been started"), std::string::npos);
    EXPECT_TRUE(t.car->IsSlowBox());
    // Called directly, the same mistake throws. Through OnTriggerEnter it ended up in the log and
    // the caller went on, which is why the two ways are checked differently.
    EXPECT_THROW(t.car->OnEnterBoost(), std::logic_error);
    // Leaving the first pad ends the boost although the second was entered after it: the failed
    // entry left nothing behind that would hold the boost.
    t.car->OnTriggerExit(*pad.GetComponent<BoxCollider>());
    EXPECT_FALSE(t.car->IsBoosted());
    // A disabled car hears nothing.
    t.car->SetEnabled(false);
    t.car->OnTriggerEnter(*pad.GetComponent<BoxCollider>());
    EXPECT_FALSE(t.car->IsBoosted());
}

// A hull of several colliders: each enters the pad, but the boost starts once, with no error, and
// lasts until the last of them has left.
TEST_F(Track, ACarOfSeveralCollidersTakesOnePadOnce) {
    Road(0, -20, 100);
    TestCar t = ReadyCar({0, 0.5f, 0});
    BoxCollider& pad = *Trigger("Boost", 20, 4).GetComponent<BoxCollider>();
    Log::ClearCaptured();
    t.car->OnTriggerEnter(pad);
    // The same pad entered again stands for a second collider of the hull. In the test above it
    // was a different pad during a boost, and that was an error; here it just adds to what must
    // leave before the boost ends.
    t.car->OnTriggerEnter(pad);
    EXPECT_TRUE(t.car->IsBoosted());
    EXPECT_EQ(Log::Captured().find("Boost already has been started"), std::string::npos);
    t.car->OnTriggerExit(pad);
    EXPECT_TRUE(t.car->IsBoosted()) << "one collider is still on the pad";
    t.car->OnTriggerExit(pad);
    EXPECT_FALSE(t.car->IsBoosted());
    t.car->OnTriggerEnter(pad);
    EXPECT_TRUE(t.car->IsBoosted()) << "the same pad again boosts again";
}

// The pads cover z 10 to 14 and z 30 to 36, and here the physics step raises the triggers, not the
// test. The loop ends past z 60 or after 300 frames (6 s), so a car that gets stuck fails the
// checks instead of hanging the test.
TEST_F(Track, DrivingThroughPadsSwitchesSurfacesOnAndOff) {
    Road(0, -20, 200);
    TestCar t = ReadyCar({0, 0.5f, 0});
    Trigger("Boost", 10, 4);
    Trigger("Sand", 30, 6);
    raised = 0;
    GameEvents::PlayerCollisionWithBoost.Subscribe(&Count);
    GameEvents::PlayerCollisionWithSand.Subscribe(&Count);
    t.car->EnableAcceleration();
    bool boosted = false, sand = false;
    for (int i = 0; i < 300 && t.root->GetTransform().Position().z < 60; ++i) {
        Step();
        // Both flags are collected while driving, because by the end of the loop the car has left
        // both surfaces and its own state no longer shows them.
        boosted = boosted || t.car->IsBoosted();
        sand = sand || t.car->IsSand();
    }
    EXPECT_TRUE(boosted);
    EXPECT_TRUE(sand);
    EXPECT_FALSE(t.car->IsBoosted());
    EXPECT_FALSE(t.car->IsSand());
    // One event from the boost and one from the sand. A larger number would mean that a surface
    // was announced more than once on a single pass.
    EXPECT_EQ(raised, 2);
}

TEST_F(Track, LaunchRunsToItsEndTriggerWhichAlwaysGivesControlBack) {
    Road(0, -20, 60);
    TestCar t = ReadyCar({0, 0.5f, 0});
    SceneObject& end = Trigger("Default", 30, 4, "FinishLaunchTrigger");
    raised = 0;
    GameEvents::LaunchFinished.Subscribe(&Count);
    // No launch runs: the end trigger still gives control back.
    ControlManager::DisableControl();
    t.car->OnTriggerEnter(*end.GetComponent<BoxCollider>());
    EXPECT_TRUE(ControlManager::IsControlEnabled());
    EXPECT_EQ(raised, 1);

    // A launch also counts as a boost, so until it ends both a second launch and an ordinary boost
    // are refused with an exception.
    t.car->PerformLaunch();
    EXPECT_TRUE(t.car->IsLaunched());
    EXPECT_TRUE(t.car->IsBoosted());
    EXPECT_THROW(t.car->PerformLaunch(), std::logic_error);
    EXPECT_THROW(t.car->OnEnterBoost(), std::logic_error);
    // In the menu the launched car's spin is pinned; entering the game takes control away.
    t.body->SetAngularVelocity({});
    // Run once before the state is set to Menu: the spin stays zero, which shows that the value
    // pinned below comes from the menu state and not from the launch by itself.
    t.car->UpdateLaunch();
    EXPECT_EQ(t.body->AngularVelocity(), Vector3{});
    Managers::StatesManager::currentState = Managers::StatesManager::State::Menu;
    t.car->UpdateLaunch();
    EXPECT_EQ(t.body->AngularVelocity(), (Vector3{-0.2f, 0, 0}));
    GameEvents::GameState.Call();
    EXPECT_FALSE(ControlManager::IsControlEnabled());
    // The same trigger as before, now with a launch running: it ends the launch and its boost
    // together, and gives back the control that the GameState event took.
    t.car->OnTriggerEnter(*end.GetComponent<BoxCollider>());
    EXPECT_FALSE(t.car->IsLaunched());
    EXPECT_FALSE(t.car->IsBoosted());
    EXPECT_TRUE(ControlManager::IsControlEnabled());
}

TEST_F(Track, ScenarioStopBringsTheCarInAndGivesControlBackAfterItsExit) {
    Road(0, -20, 100);
    TestCar t = ReadyCar({0, 0.5f, 0});
    SceneObject& block = scene.CreateObject("scenario block");
    // The block marker sits on the parent and the trigger on its child. The scenario type checked
    // below therefore comes from the block above the trigger, while the position is that of the
    // stop itself.
    auto& info = block.AddComponent<Generation::ScenarioBlockInfo>();
    info.type = ScenarioType::Monster;
    SceneObject& stop = scene.CreateObject("stop", &block.GetTransform());
    stop.SetLayer(Layer("Scenario"));
    stop.GetTransform().SetPosition({0, 1, 30});
    BoxCollider& trigger = stop.AddComponent<BoxCollider>();
    trigger.SetIsTrigger(true);

    // Revived, or during a hold boost (which cancels the offer), nothing starts.
    Managers::ReviveManager::isCurrentLevelRevived = true;
    t.car->OnTriggerEnter(trigger);
    EXPECT_FALSE(t.car->IsScenarioStopRunning());
    Managers::ReviveManager::isCurrentLevelRevived = false;
    raised = 0;
    GameEvents::ScenarioCancelled.Subscribe(&Count);
    // The manager's state is set directly, so no hold boost has to be played through. The refused
    // stop must still raise ScenarioCancelled, exactly once.
    Managers::HoldBoostManager::currentState = &Managers::HoldBoostManager::startedState;
    t.car->OnTriggerEnter(trigger);
    EXPECT_FALSE(t.car->IsScenarioStopRunning());
    EXPECT_EQ(raised, 1);
    Managers::HoldBoostManager::currentState = &Managers::HoldBoostManager::unavailableState;
    // Taken off here so that the tally further down counts ScenarioStopFinished alone.
    GameEvents::ScenarioCancelled.Unsubscribe(&Count);

    // Control is switched on beforehand, so that finding it off after the trigger proves that the
    // stop took it away.
    ControlManager::EnableControl(false);
    t.car->OnTriggerEnter(trigger);
    EXPECT_TRUE(t.car->IsScenarioStopRunning());
    EXPECT_TRUE(ScenariosManager::isScenarioStopRunning);
    EXPECT_EQ(ScenariosManager::currentScenarioType, ScenarioType::Monster);
    EXPECT_EQ(ScenariosManager::currentScenarioPosition, (Vector3{0, 1, 30}));
    EXPECT_FALSE(ControlManager::IsControlEnabled());
    // ReadyCar hands the car over with the throttle off, so it was the stop that switched it on.
    EXPECT_TRUE(t.car->IsAccelerationEnabled());
    // The car is eased forward: its z speed moves towards 20 by 0.0005 / step of the gap.
    t.car->SetCurrentSpeed(4);
    t.car->UpdateScenario();
    // With a step of 0.02 the share is 0.0005 / 0.02 = 0.025, so the speed goes from 4 to 4 + 16 *
    // 0.025 = 4.4.
    EXPECT_NEAR(t.body->Velocity().z, 4 + (20 - 4) * 0.025f, 1e-3f);

    raised = 0;
    GameEvents::ScenarioStopFinished.Subscribe(&Count);
    GameEvents::ScenarioAccepted.Call();  // the car's handler leaves the stop
    EXPECT_FALSE(t.car->IsScenarioStopRunning());
    EXPECT_EQ(raised, 1);
    // Control comes back after the transition time, on unscaled time.
    Time::SetTimeScale(0.1f);
    // The transition time in the fixture's settings is 0.5 s. After 20 frames 0.4 s have passed,
    // after 30 frames 0.6 s. On scaled time those 30 frames would be just 0.06 s and control would
    // still be off.
    Step(20);
    EXPECT_FALSE(ControlManager::IsControlEnabled());
    Step(10);
    EXPECT_TRUE(ControlManager::IsControlEnabled());
    // The time scale is global, so it is put back for the tests that run later.
    Time::SetTimeScale(1);
}

TEST_F(Track, RemoverDestroysTheTrafficsDriverButNotTheUsers) {
    Road(0, -20, 60);
    TestCar t = ReadyCar({0, 0.5f, 0});
    SceneObject& remover = Trigger("Remover", 20);
    // The cast holds because MakeCar builds its driver as a FixtureDriver. The flag is all that
    // differs between the two passes through the same trigger.
    static_cast<FixtureDriver*>(t.driver)->user = true;
    t.car->OnTriggerEnter(*remover.GetComponent<BoxCollider>());
    EXPECT_TRUE(t.driver->isCreated);
    static_cast<FixtureDriver*>(t.driver)->user = false;
    t.car->OnTriggerEnter(*remover.GetComponent<BoxCollider>());
    EXPECT_FALSE(t.driver->isCreated);
    EXPECT_FALSE(t.driver->Object().ActiveSelf());
}

TEST_F(Track, CurrentBlockOnlyMovesForwardAndNotAfterACrash) {
    // No frame is run in this test and the blocks lie from z 1000 on, so the wheels report nothing
    // by themselves and each entry below is made by hand.
    TestCar t = MakeCar({0, 0.5f, 0});
    std::vector<Generation::BlockInfo*> blocks;
    for (int i = 0; i < 6; ++i) blocks.push_back(&Road(i, 1000.0f + i * 20, 20));
    raised = 0;
    t.car->CarChangedCurrentBlock.Subscribe(&Count);
    // The events column is a running total. Entering 0 again raises nothing, going from 0 to 2 may
    // skip a block, and going back to 1 leaves the car on 2 without an event.
    struct Case {
        int entered;
        int expectedIndex;
        int events;
    } cases[] = {{0, 0, 1}, {0, 0, 1}, {2, 2, 2}, {1, 2, 2}, {2, 2, 2}, {3, 3, 3}};
    for (const Case& c : cases) {
        t.car->OnWheelEnteredRoadBlock(*blocks[c.entered]);
        EXPECT_EQ(t.car->currentBlockIndex, c.expectedIndex) << "entered " << c.entered;
        EXPECT_EQ(raised, c.events);
    }
    EXPECT_EQ(t.car->currentGroundElement, blocks[3]);
    EXPECT_EQ(t.car->previousGroundElement, blocks[2]);
    t.car->OnCrash();
    // Block 5 lies ahead of block 3 and would be taken by the rule above, so it is the crash that
    // keeps the index at 3.
    t.car->OnWheelEnteredRoadBlock(*blocks[5]);
    EXPECT_EQ(t.car->currentBlockIndex, 3);
}

TEST_F(Track, SteeringWheelsReportTheBlockUnderThem) {
    // The first block covers z -20 to 10, the second 10 to 70, and the loose piece carries the
    // road on to 130.
    Generation::BlockInfo& first = Road(0, -20, 30);
    Generation::BlockInfo& second = Road(1, 10, 60);
    // A road piece that belongs to no block is never reported.
    SceneObject& loose = scene.CreateObject("loose road");
    loose.SetLayer(Layer("Road"));
    loose.GetTransform().SetPosition({0, -0.5f, 100});
    loose.AddComponent<BoxCollider>().SetSize({8, 1, 60});
    TestCar t = ReadyCar({0, 0.5f, 0});
    EXPECT_EQ(t.car->currentGroundElement, &first);
    // The first block was already reported while ReadyCar let the car settle. Counting starts
    // after that, so the one event expected is the change to the second block.
    raised = 0;
    t.car->CarChangedCurrentBlock.Subscribe(&Count);
    t.car->EnableAcceleration();
    while (t.root->GetTransform().Position().z < 11.5f) Step();
    // The front (steering) wheels are on the second block, the back ones still on the first.
    EXPECT_EQ(t.car->currentGroundElement, &second);
    EXPECT_EQ(t.car->previousGroundElement, &first);
    EXPECT_EQ(raised, 1);
    while (t.root->GetTransform().Position().z < 105) Step();
    // At z 105 the car stands on the loose piece, yet the last block it was told of stays current:
    // road without a marker neither replaces nor clears it.
    EXPECT_EQ(t.car->currentGroundElement, &second);
    EXPECT_EQ(raised, 1);
}

TEST_F(Track, TouchingTheGroundCrashesOnlyARunningDriver) {
    Road(0, -20, 300);
    Ground();
    TestCar idle = MakeCar({0, 0.5f, 100});
    // Two ways of not being able to crash: a driver who is not running, and no driver at all. Both
    // cars stand far down the road, out of the way of the running one.
    idle.driver->ChangeState<Character::Idle>();
    TestCar alone = MakeCar({0, 0.5f, 200}, 0, false);
    TestCar running = ReadyCar({0, 0.5f, 0});
    raised = 0;
    EXPECT_FALSE(idle.car->CanCollide());
    EXPECT_FALSE(alone.car->CanCollide());
    // Off the road to the right, at speed.
    running.car->EnableAcceleration();
    running.car->SetSteeringForce(25);
    for (int i = 0; i < 200 && !running.car->IsCrashed(); ++i) Step();
    EXPECT_TRUE(running.car->IsCrashed());
    EXPECT_NE(dynamic_cast<Character::Crash*>(running.driver->CurrentState()), nullptr);
    // The road ends at x = 4. A front wheel mount is 0.8 to the side and 1.2 ahead, so at most
    // about 1.44 from the car's centre; when it crosses the edge, the centre is past 2.56 whatever
    // the heading.
    EXPECT_GT(running.root->GetTransform().Position().x, 2.5f);
    // Stopping the engine takes 0.2 s here, about 10 frames. The loop ends on the frame of the
    // crash, so the process is still under way when it is checked.
    EXPECT_TRUE(running.car->isEngineStopProcessRunning) << running.car->IsEngineStarted();
    // Standing on the ground without a running driver is no crash.
    idle.car->OnWheelCollision(*scene.Find("ground")->GetComponent<BoxCollider>());
    alone.car->OnWheelCollision(*scene.Find("ground")->GetComponent<BoxCollider>());
    EXPECT_FALSE(idle.car->IsCrashed());
    EXPECT_FALSE(alone.car->IsCrashed());
}

TEST_F(Track, RolledOverMeansTippedPastItsLimits) {
    TestCar t = MakeCar({0, 0.5f, 0});
    // The pose is set and read without a frame in between. The rows put the pitch limit between 80
    // and 100 degrees and the roll limit between 50 and 70; turning about the vertical neither
    // counts as tipping nor hides a roll.
    struct Case {
        Vector3 euler;
        bool rolledOver;
    } cases[] = {{{0, 0, 0}, false},  {{0, 90, 0}, false}, {{80, 0, 0}, false}, {{100, 0, 0}, true},
                 {{0, 0, 50}, false}, {{0, 0, 70}, true},  {{0, 0, 180}, true}, {{0, 180, 170}, true}};
    for (const Case& c : cases) {
        t.root->GetTransform().SetRotation(Quaternion::Euler(c.euler));
        EXPECT_EQ(t.car->IsCarRolledOver(), c.rolledOver)
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
}

TEST_F(Track, AnUpsideDownCarLandingOnTheRoadCrashes) {
    Road(0, -20, 100);
    TestCar upright = MakeCar({-2, 1.5f, 0});
    // Turned over, the body box reaches 0.75 + 0.3 = 1.05 below the root, so from 2.5 it starts
    // clear of the road and has to fall onto it. The upright car drops too, which shows that
    // landing alone is no crash.
    TestCar upsideDown = MakeCar({2, 2.5f, 0});
    upsideDown.root->GetTransform().SetRotation(Quaternion::Euler(0, 0, 180));
    Step(80);
    EXPECT_FALSE(upright.car->IsCrashed());
    EXPECT_TRUE(upsideDown.car->IsCrashed());
    EXPECT_NE(dynamic_cast<Character::Crash*>(upsideDown.driver->CurrentState()), nullptr);
}

TEST_F(Track, UpsideDownOnTheRoadIsNoCrashWhileThePlayerIsInALoop) {
    Road(0, -20, 100);
    struct Driven {
        TestCar t;
        Ent::Player* player;
    };
    const auto withPlayer = [&](Vector3 at) {
        // MakeCar is told to leave out its own driver, since a Player is needed here. The car and
        // the driver must then be linked in both directions, as MakeCar does for a FixtureDriver.
        Driven d{MakeCar(at, 0, false), &scene.CreateObject("player").AddComponent<Ent::Player>()};
        d.t.root->GetTransform().SetRotation(Quaternion::Euler(0, 0, 180));
        d.player->car = d.t.car;
        d.t.car->SetCharacter(d.player);
        return d;
    };
    Driven looping = withPlayer({-2, 2.5f, 0});
    Driven fallen = withPlayer({2, 2.5f, 0});
    Step();  // the players' first frame picks their start state; then both drive
    for (Driven* d : {&looping, &fallen}) d->player->ChangeState<Character::Run>();
    // Apart from their place across the road this flag is the one difference between the two cars,
    // so it must be what spares the first.
    looping.player->SetIsInLoop(true);
    Step(80);
    EXPECT_FALSE(looping.t.car->IsCrashed());
    EXPECT_TRUE(fallen.t.car->IsCrashed());
}

TEST_F(Track, HittingAnotherCarCrashesAndThrowsUpUnlessHoldBoosted) {
    Road(0, -20, 200);
    TestCar parked = ReadyCar({0, 0.5f, 30});
    parked.driver->ChangeState<Character::Idle>();  // it cannot crash itself
    TestCar rammer = ReadyCar({0, 0.5f, 0});
    rammer.car->EnableAcceleration();
    float lift = 0;
    for (int i = 0; i < 300 && !rammer.car->IsCrashed(); ++i) Step();
    ASSERT_TRUE(rammer.car->IsCrashed());
    EXPECT_NE(dynamic_cast<Character::Crash*>(rammer.driver->CurrentState()), nullptr);
    // One more frame runs before the speed is read, so that the impulse shows in it. 4000 / 1000
    // gives 4 upwards, and the limit of 2 leaves room for gravity and the contact itself.
    Step();
    lift = rammer.body->Velocity().y;
    EXPECT_GT(lift, 2.0f);  // the crash impulse: 4000 up on 1000 kg
    EXPECT_FALSE(parked.car->IsCrashed());
}

TEST_F(Track, AHoldBoostedCarDoesNotCrashOnOtherCars) {
    Road(0, -20, 200);
    TestCar parked = ReadyCar({0, 0.5f, 30});
    parked.driver->ChangeState<Character::Idle>();
    TestCar boosted = ReadyCar({0, 0.5f, 0});
    // The set-up is that of the test above plus this call, so the missing crash is due to the hold
    // boost. The distance check makes sure the car really drove up towards the parked one.
    boosted.car->StartHoldBoost();
    boosted.car->EnableAcceleration();
    for (int i = 0; i < 150; ++i) Step();
    EXPECT_GT(boosted.root->GetTransform().Position().z, 25.0f);
    EXPECT_FALSE(boosted.car->IsCrashed());
}

TEST_F(Track, ACarFallingBelowTheWorldIsDestroyed) {
    // With no road in the scene the car falls freely for 150 frames, 3 s, which has to be enough
    // to pass the limit.
    TestCar t = MakeCar({0, 5, 0});
    Step(150);
    EXPECT_LT(t.root->GetTransform().Position().y, Car::fallLimit);
    // Destroyed means here that the car is no longer created and its object is switched off; both
    // are still read through the pointers the test kept.
    EXPECT_FALSE(t.car->isCreated);
    EXPECT_FALSE(t.root->ActiveSelf());
}

}  // namespace CarTest
