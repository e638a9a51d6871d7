// The scenarios' pieces: who wins at the finish line, the start line's lights and countdown, the
// stadium's stop, money bags knocked out of the getaway car (by a call and by a ram), ragdolls
// back in their pose, robbers thrown onto the road stop colliding with cars, and the race
// offer's truck with its dust.
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/render/renderer.h"
#include "engine/skeletal/animation_state.h"
#include "engine/skeletal/skeleton_components.h"
#include "engine/skeletal/skeleton_data.h"
#include "game/entities/car/car_cabriolet.h"
#include "game/entities/car/car_police.h"
#include "game/entities/characters/bot_monster.h"
#include "game/entities/characters/player.h"
#include "game/entities/characters/police_bot.h"
#include "game/entities/props/money_bag.h"
#include "game/entities/props/passenger.h"
#include "game/entities/props/player_stadium_stop.h"
#include "game/entities/props/poolable_ragdoll.h"
#include "game/events/events.h"
#include "game/scenarios/monster.h"
#include "game/scenarios/monster_blocks.h"
#include "game/scenarios/monster_track_spine.h"
#include "scenario_fixture.h"

namespace CarTest {

using Ent::BotMonster;
using Ent::Player;
using Tolvar::Application::Scenarios::MonsterTrafficLight;
using Tolvar::Application::Scenarios::MonsterWinChecker;
using Tolvar::Application::Scenarios::TrafficLightColor;
using Ev = Tolvar::Application::Events;

namespace {
// The tests set up a few objects in the fixture's scene, drive the piece under test by calling its
// methods directly or by running frames, and then read back the state it leaves. Results that
// arrive as events are caught by the plain functions here, which write into variables that outlive
// a single test. A test therefore clears its own counters before it triggers anything. The events
// are static too, so a handler is removed at the end with the same function it was added with.
// Setup order matters: children and lists are in place before Create or OnCreate is called on the
// component that uses them.
std::vector<int> ticks;
int playerWins = 0, botWins = 0, stadiumEntries = 0;
void OnTick(int n) {
    ticks.push_back(n);
}
void OnPlayerWin() {
    ++playerWins;
}
void OnBotWin() {
    ++botWins;
}
void OnStadium() {
    ++stadiumEntries;
}

// Lets a test hand a car to OnTriggerEnter without running the physics. The result is dereferenced
// unchecked, so the car's own object, not just a child of it, must carry a collider.
Engine::Collider& ColliderOf(Car& car) {
    return *car.Object().GetComponent<Engine::Collider>();
}
}  // namespace

using Pieces = ScenarioWorld;

// Runs the same race twice with the order of crossing swapped, so neither result can come from the
// order in which the cars were built. The flags are static and outlive the checker, which is why
// they are read both right after Create and after Destroy.
TEST_F(Pieces, TheFinishLineGivesTheRaceToWhoeverCrossesFirst) {
    Ev::MonsterRacePlayerWin += &OnPlayerWin;
    Ev::MonsterRaceBotWin += &OnBotWin;
    for (const bool userFirst : {true, false}) {
        SCOPED_TRACE(userFirst ? "the user crosses first" : "the bot crosses first");
        playerWins = botWins = 0;
        // Nothing here removes the first pass's cars, so the second pass is laid out 30 units to
        // the side, clear of them.
        const float x = userFirst ? 0.0f : 30.0f;
        Player& user = Driver<Player, Player::Run>({x, 0.6f, 0});
        BotMonster& bot = Driver<BotMonster, BotMonster::Run>({x + 4, 0.6f, 0});
        SceneObject& line = scene.CreateObject("line");
        auto& checker = line.AddComponent<MonsterWinChecker>();
        checker.Create(true);
        EXPECT_FALSE(MonsterWinChecker::isPlayerWin || MonsterWinChecker::isBotWin) << "cleared when created";
        Car* first = userFirst ? user.car : bot.car;
        Car* second = userFirst ? bot.car : user.car;
        // Only the first contact may decide the race. The two calls after it, one from the winner
        // again and one from the loser, must neither change the flags nor raise an event, so the
        // counts below have to be exactly one and zero.
        checker.OnTriggerEnter(ColliderOf(*first));
        checker.OnTriggerEnter(ColliderOf(*first));  // another collider of the same car
        checker.OnTriggerEnter(ColliderOf(*second));
        EXPECT_EQ(MonsterWinChecker::isPlayerWin, userFirst);
        EXPECT_EQ(MonsterWinChecker::isBotWin, !userFirst);
        EXPECT_EQ(playerWins, userFirst ? 1 : 0);
        EXPECT_EQ(botWins, userFirst ? 0 : 1);
        // The comparison works both ways: when the user wins, the bot must be in InstantStop, and
        // when the bot wins, it must not be.
        EXPECT_EQ(dynamic_cast<BotMonster::InstantStop*>(bot.CurrentState()) != nullptr, userFirst)
            << "a bot beaten to the line stops dead";
        checker.Destroy();
        EXPECT_FALSE(MonsterWinChecker::isPlayerWin || MonsterWinChecker::isBotWin) << "cleared when it goes";
    }
    Ev::MonsterRacePlayerWin -= &OnPlayerWin;
    Ev::MonsterRaceBotWin -= &OnBotWin;
}

// The race and the light hold no reference to each other here. The Start state turns the remaining
// time into tick events, and the subscribed light changes its lamps in response.
TEST_F(Pieces, TheCountdownTicksThreeToZeroAndTheLightsFollow) {
    SceneObject& o = scene.CreateObject("light");
    auto& light = o.AddComponent<MonsterTrafficLight>();
    // Builds three lamps, each with one flash node on either side, so all three lists end up with
    // three entries and share the same index for a lamp and its flashes.
    for (int i = 0; i < 3; ++i) {
        SceneObject& lamp = scene.CreateObject("lamp", &o.GetTransform());
        light.lightsRenderers.push_back(&lamp.AddComponent<Engine::MeshRenderer>());
        for (auto* side : {&light.leftFlashLights, &light.rightFlashLights}) {
            SceneObject& flash = scene.CreateObject("flash", &o.GetTransform());
            side->push_back(&flash.AddComponent<Node>());
        }
    }
    light.Create(true);
    light.Subscribe();
    EXPECT_TRUE(light.IsOn(TrafficLightColor::Red));
    EXPECT_FALSE(light.IsOn(TrafficLightColor::Yellow));

    ticks.clear();
    Ev::MonsterRaceStartTimerTicked += &OnTick;
    Tolvar::Application::Scenarios::Monster race;
    auto& start = race.GetState<Tolvar::Application::Scenarios::Monster::Start>();
    std::vector<TrafficLightColor> lit;
    // Sixty subtractions of 0.05 from 3 leave a rounding error, so the bound lets v fall a hair
    // below zero and the max below turns that into an exact 0. Without the margin the last call,
    // and with it the tick for 0, could be lost.
    for (float v = 3.0f; v >= -1e-4f; v -= 0.05f) {
        const size_t before = ticks.size();
        start.Countdown(std::max(v, 0.0f));
        // The lamps are read only on the calls that produced a tick, and only after Countdown has
        // returned, when both the light and OnTick have been told. Every lit colour is recorded,
        // so two lamps on at once would add an extra entry and fail the comparison below.
        if (ticks.size() != before)
            for (TrafficLightColor c :
                 {TrafficLightColor::Red, TrafficLightColor::Yellow, TrafficLightColor::Green})
                if (light.IsOn(c))
                    lit.push_back(c);
    }
    // Countdown is called about sixty times but may tick only when the whole number changes; a
    // repeated tick would show up here as a duplicate.
    EXPECT_EQ(ticks, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(lit, (std::vector<TrafficLightColor>{TrafficLightColor::Red, TrafficLightColor::Yellow,
                                                   TrafficLightColor::Yellow, TrafficLightColor::Green}))
        << "3 changes nothing; 2 and 1 yellow; 0 green, one lamp at a time";
    Ev::MonsterRaceStartTimerTicked -= &OnTick;
    light.Unsubscribe();
}

// Both cars are accelerating and both enter the trigger, so the second one serves as the control:
// the stop must act on the first alone and raise its event once.
TEST_F(Pieces, OnlyTheFirstCarIntoTheStadiumIsStopped) {
    Ev::PlayerEnterMonsterStadium += &OnStadium;
    stadiumEntries = 0;
    TestCar a = ReadyCar({0, 0.6f, 0});
    TestCar b = ReadyCar({5, 0.6f, 0});
    SceneObject& o = scene.CreateObject("stop");
    auto& stop = o.AddComponent<Ent::PlayerStadiumStop>();
    stop.Create(true);
    a.car->EnableAcceleration();
    b.car->EnableAcceleration();
    stop.OnTriggerEnter(ColliderOf(*a.car));
    stop.OnTriggerEnter(ColliderOf(*b.car));
    EXPECT_EQ(stadiumEntries, 1);
    // Lets the world run on, so the checks below show that the first car stays stopped and that
    // nothing reaches the second one late.
    Step(40);
    EXPECT_TRUE(a.car->IsBrakesEnabled());
    EXPECT_FALSE(a.car->IsEngineStarted()) << "its engine cut";
    EXPECT_FALSE(b.car->IsBrakesEnabled()) << "a later car passes";
    EXPECT_TRUE(b.car->IsEngineStarted());
    Ev::PlayerEnterMonsterStadium -= &OnStadium;
}

// Calls the collision handler directly, with no police car in the scene, to look at one bag's
// whole round trip: out of the car, into the scene, and back when the car is destroyed.
TEST_F(Pieces, APoliceRamKnocksOneBagOutAndItComesBackWithItsCar) {
    TestCar t = MakeCar<Ent::CarCabriolet>({0, 0.6f, 0});
    auto& cabriolet = static_cast<Ent::CarCabriolet&>(*t.car);
    std::vector<Ent::MoneyBag*> bags;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = scene.CreateObject("bag", &t.root->GetTransform());
        o.GetTransform().SetLocalPosition({0, 1, -0.5f * static_cast<float>(i)});
        // A seated bag is a kinematic trigger, so it rides along with its parent and pushes
        // nothing. The checks on IsKinematic below follow its change to a free body and back.
        o.AddComponent<BoxCollider>().SetIsTrigger(true);
        o.AddComponent<Rigidbody>().SetIsKinematic(true);
        bags.push_back(&o.AddComponent<Ent::MoneyBag>());
    }
    // The car is never handed the bags, so it has to find them among its children. OnCreate must
    // therefore come after they are attached.
    cabriolet.OnCreate();
    ASSERT_EQ(cabriolet.GetMoneyBagsCount(), 3);
    cabriolet.OnCollisionWithPolice();
    EXPECT_EQ(cabriolet.GetMoneyBagsCount(), 2);
    Ent::MoneyBag* fallen = nullptr;
    // The test does not depend on which bag is picked, so it looks for the one marked as fallen.
    // The count of 2 above already rules out a second loss.
    for (Ent::MoneyBag* bag : bags)
        if (bag->isFallen)
            fallen = bag;
    ASSERT_NE(fallen, nullptr);
    EXPECT_EQ(fallen->GetTransform().Parent(), nullptr) << "let go to the scene root";
    EXPECT_FALSE(fallen->rb->IsKinematic());
    // No step has run since the hit, so gravity has not yet slowed the bag and its upward speed is
    // still close to the jump force.
    EXPECT_NEAR(fallen->rb->Velocity().y, Ent::MoneyBag::defaultJumpForce, 0.5f);
    EXPECT_GT(t.body->Velocity().z, 4) << "the getaway car is shoved on";
    // Destroying the car must gather up the loose bag, or a reused car would come back with a seat
    // empty and a bag left lying in the scene.
    cabriolet.OnDestroy();
    EXPECT_EQ(fallen->GetTransform().Parent(), &t.root->GetTransform()) << "back in its seat for the pool";
    EXPECT_TRUE(fallen->rb->IsKinematic());
}

// The same through the physics: a chasing police car drives into the back of the standing
// getaway car. The contact knocks out one bag only, however many of its colliders the police car
// meets and however long the cars touch, the police car
// goes back to waiting (Idle) instead of crashing, and the getaway car is shoved on.
TEST_F(Pieces, APoliceCarRammingTheGetawayCarKnocksOutExactlyOneBag) {
    Road(0, -20, 60);
    TestCar getaway = ReadyCar<Ent::CarCabriolet>({0, 0.6f, 0});
    auto& cabriolet = static_cast<Ent::CarCabriolet&>(*getaway.car);
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = scene.CreateObject("bag", &getaway.root->GetTransform());
        // Spreads the bags across the car at x = -0.4, 0 and 0.4.
        o.GetTransform().SetLocalPosition({0.4f * static_cast<float>(i - 1), 1.2f, -1.0f});
        o.AddComponent<BoxCollider>().SetIsTrigger(true);
        o.AddComponent<Rigidbody>().SetIsKinematic(true);
        o.AddComponent<Ent::MoneyBag>();
    }
    // A rear bumper of its own: the police car meets two of the getaway car's colliders at once.
    SceneObject& bumper = scene.CreateObject("bumper", &getaway.root->GetTransform());
    bumper.SetLayer(Layer("Character"));
    bumper.GetTransform().SetLocalPosition({0, 0.6f, -1.85f});
    bumper.AddComponent<BoxCollider>().SetSize({1.8f, 0.3f, 0.2f});
    // OnCreate is called here by hand, once the bags and the bumper are attached, so that the car
    // counts the three bags.
    cabriolet.OnCreate();
    ASSERT_EQ(cabriolet.GetMoneyBagsCount(), 3);
    Ent::PoliceBot& police = Driver<Ent::PoliceBot, Ent::PoliceBot::Run, Ent::CarPolice>({0, 0.6f, -9});
    Car& policeCar = *police.GetCar();
    policeCar.Object().SetLayer(Layer("Police"));
    // The cars' centres start 9 units apart, so at 8 units a second the police car needs little
    // more than a second to arrive. The 150 frames of 0.02 s cover 3 s, which leaves time after
    // the impact for a second bag to fall if lasting contact were counted again.
    policeCar.GetBody()->SetVelocity({0, 0, 8});
    for (int i = 0; i < 150; ++i) scene.RunFrame(0.02f);
    EXPECT_EQ(cabriolet.GetMoneyBagsCount(), 2);
    EXPECT_NE(dynamic_cast<Ent::PoliceBot::Idle*>(police.CurrentState()), nullptr) << "waits again";
    EXPECT_FALSE(policeCar.IsCrashed());
    EXPECT_GT(getaway.car->GetTransform().Position().z, 1.0f) << "the getaway car is shoved on";
}

// The race offer's truck drives in ("show", which moves the rear wheel's bone 100 units to the
// right) and then rumbles on ("idle", looping); the dust nodes stay at their wheels all along.
TEST_F(Pieces, TheOfferTrucksDustFollowsItsWheelsThroughShowAndIdle) {
    const auto data = Engine::SkeletonData::FromJson(R"({
        "bones": [{"name": "root"}, {"name": "bone3", "parent": "root", "x": -50, "y": 20},
                  {"name": "bone5", "parent": "root", "x": 50, "y": 20}],
        "animations": [
            {"name": "show", "duration": 1,
             "bones": {"bone3": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 100, "y": 0}]}}},
            {"name": "idle", "duration": 0.5,
             "bones": {"bone5": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 10}]}}}]
    })",
                                                     "truck.json");
    SceneObject& o = scene.CreateObject("truck");
    auto& animation = o.AddComponent<Engine::SkeletonAnimation>();
    // The animation gets a plain pointer, so data keeps the ownership and must stay alive while
    // the frames below run.
    animation.skeletonData = data.get();
    animation.Initialize();
    SceneObject& left = scene.CreateObject("dust_left", &o.GetTransform());
    SceneObject& right = scene.CreateObject("dust_right", &o.GetTransform());
    auto& truck = o.AddComponent<Tolvar::Application::Scenarios::MonsterTrackSpine>();
    truck.leftParticle = &left.GetTransform();
    truck.rightParticle = &right.GetTransform();
    truck.leftParticleOffset = {0, -0.1f, 0};
    // 25 frames of 0.02 s make 0.5 s, half of the show. The bone moves 100 units a second, or 0.02
    // m a frame, so the tolerance on x below allows the dust to be one frame out.
    for (int i = 0; i < 25; ++i) scene.RunFrame(0.02f);
    const Engine::TrackEntry* entry = animation.GetAnimationState()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation->name, "show");
    // Half-way through the show: the rear wheel's bone at -50 + 50 units, 0.01 m each.
    EXPECT_NEAR(left.GetTransform().LocalPosition().x, 0, 0.02f);
    // The show does not move the bone vertically, so y is simply its 20 units, 0.2 m, plus the
    // offset of -0.1, and the tolerance can be tight.
    EXPECT_NEAR(left.GetTransform().LocalPosition().y, 0.2f - 0.1f, 1e-3f) << "and its offset";
    // Another 0.8 s brings the total to 1.3 s, about 0.3 s past the end of the show and still
    // inside the first 0.5 s loop of the idle.
    for (int i = 0; i < 40; ++i) scene.RunFrame(0.02f);
    // The entry has to be fetched again, because the track now plays another animation and the
    // earlier pointer belongs to the show.
    entry = animation.GetAnimationState()->GetCurrent(0);
    EXPECT_EQ(entry->animation->name, "idle");
    EXPECT_TRUE(entry->loop);
    // The idle has no keys for bone3, so the bone must return to its setup position of -50 units
    // instead of staying where the show left it, at +50.
    EXPECT_NEAR(left.GetTransform().LocalPosition().x, -0.5f, 1e-3f) << "its wheel back at rest in the idle";
    // About 0.3 s into the idle, bone5 has risen some 6 of its 10 units, which puts the dust near
    // 0.26 m, above the resting 0.2 m.
    EXPECT_GT(right.GetTransform().LocalPosition().y, 0.2f) << "the front wheel rumbles in the idle";
}

// Goes through one pool cycle by hand: create, disturb, destroy, create again.
TEST_F(Pieces, ARagdollFromThePoolIsBackInItsFirstPoseAtRest) {
    SceneObject& root = scene.CreateObject("officer");
    root.GetTransform().SetPosition({0, 5, 0});
    SceneObject& arm = scene.CreateObject("arm", &root.GetTransform());
    arm.GetTransform().SetLocalPosition({0.4f, 1, 0});
    Rigidbody& body = arm.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    auto& ragdoll = root.AddComponent<Ent::PoolableRagdoll>();
    ragdoll.Create(true);  // the first creation records the pose
    // Disturbs position, rotation and velocity together, as a fall would, so that each has to be
    // put right separately.
    arm.GetTransform().SetLocalPosition({3, -2, 1});
    arm.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 40));
    body.SetVelocity({5, 0, 0});
    ragdoll.Destroy();
    EXPECT_EQ(body.Velocity().Magnitude(), 0) << "every body stops when it goes";
    // The second creation must restore the pose and not record it afresh, or the twisted arm would
    // become the new starting pose.
    ragdoll.Create(true);
    // The pose is compared in local space, so it holds wherever the root is placed when the
    // ragdoll is next used.
    EXPECT_NEAR(Vector3::Distance(arm.GetTransform().LocalPosition(), {0.4f, 1, 0}), 0, 1e-4);
    EXPECT_NEAR(Quaternion::Angle(arm.GetTransform().LocalRotation(), Quaternion::Identity()), 0, 1e-3);
}

// The robber starts on the Passenger layer and moves to PassengerOut only for the two surfaces.
// The Character case is the control, where a hit must leave the layer alone.
TEST_F(Pieces, ARobberOnTheGroundOrRoadStopsCollidingWithCars) {
    struct Case {
        const char* hit;
        const char* after;
    };
    const Case cases[] = {{"Road", "PassengerOut"}, {"Ground", "PassengerOut"}, {"Character", "Passenger"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        // Each case gets a new robber, since a layer switched by one case would otherwise carry
        // over into the next.
        SceneObject& root = scene.CreateObject("robber");
        SceneObject& limb = scene.CreateObject("limb", &root.GetTransform());
        limb.AddComponent<BoxCollider>();
        auto& robber = root.AddComponent<Ent::Passenger>();
        // This must follow the adding of the limb's collider, because it puts a
        // PassengerLayerChanger on the objects that have one.
        robber.MakeLayerChangable();
        robber.SetCollidersLayer(Layer("Passenger"));
        ASSERT_NE(limb.GetComponent<Ent::PassengerLayerChanger>(), nullptr)
            << "each collider reports its hits";
        robber.TryMakeUncollidableWithCar(Layer(c.hit));
        // The call was made on the root's component but the limb's layer is read, which shows that
        // the change reaches the colliders below it.
        EXPECT_EQ(limb.Layer(), Layer(c.after));
    }
}

}  // namespace CarTest
