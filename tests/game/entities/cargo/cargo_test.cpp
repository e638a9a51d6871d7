// The load and its delivery: the stars table, the count in the car by the sweep over the bed,
// following the car, a blowable piece exploding once, the unloading's timing into the tube, an
// unloading with nothing left, the board and the unloading meeting in FinishProgressFinishFilled,
// and an attempt failing when the load is gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tweens.h"
#include "framework/framework_registration.h"
#include "game/boot/game_registration.h"
#include "game/entities/cargo/cargo.h"
#include "game/entities/cargo/finish_factory_progress.h"
#include "game/entities/cargo/finish_tube.h"
#include "game/entities/characters/character.h"
#include "game/events/events.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/factory_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/states_manager.h"
#include "game/serialization/game_serializers.h"

namespace CargoTest {

using namespace Engine;
using namespace Tolvar;
using namespace Tolvar::Application;
using Managers::CargoManager;
using Node = Tolvar::Entities::Node;
namespace Ent = Tolvar::Application::Entities;

using AppEvents = ::Tolvar::Application::Events;
using FrameworkEvents = ::Tolvar::Events;

// What the tests hear, stamped with the simulated time.
struct Heard {
    const float* clock = nullptr;
    std::vector<std::pair<float, float>> entered;  // (time, pitch)
    std::vector<Ent::Cargo*> exploded;
    float finishedAt = -1, firstAt = -1;
    int finished = 0, filled = 0, failed = 0, succeeded = 0;
    float Now() const { return clock ? *clock : 0; }
    void OnTube(float pitch) { entered.push_back({Now(), pitch}); }
    void OnExploded(Ent::Cargo* c) { exploded.push_back(c); }
    void OnFinished() {
        finishedAt = Now();
        ++finished;
    }
    void OnFirst() { firstAt = Now(); }
    void OnFilled() { ++filled; }
    void OnFailed(int, int) { ++failed; }
    void OnSucceed(int, int) { ++succeeded; }
    void Listen() {
        AppEvents::CargoCollisionWithTube += {this, &Heard::OnTube};
        AppEvents::CargoExploded += {this, &Heard::OnExploded};
        AppEvents::CargoUnloadFinished += {this, &Heard::OnFinished};
        AppEvents::FirstCargoCollected += {this, &Heard::OnFirst};
        AppEvents::FinishProgressFinishFilled += {this, &Heard::OnFilled};
        FrameworkEvents::LevelFailed += {this, &Heard::OnFailed};
        FrameworkEvents::LevelSucceed += {this, &Heard::OnSucceed};
    }
    ~Heard() {
        AppEvents::CargoCollisionWithTube -= {this, &Heard::OnTube};
        AppEvents::CargoExploded -= {this, &Heard::OnExploded};
        AppEvents::CargoUnloadFinished -= {this, &Heard::OnFinished};
        AppEvents::FirstCargoCollected -= {this, &Heard::OnFirst};
        AppEvents::FinishProgressFinishFilled -= {this, &Heard::OnFilled};
        FrameworkEvents::LevelFailed -= {this, &Heard::OnFailed};
        FrameworkEvents::LevelSucceed -= {this, &Heard::OnSucceed};
    }
};

TEST(CargoStars, TableOfProgressAndPercents) {
    struct Case {
        std::vector<int32_t> percents;
        float progress;
        int32_t stars;
    };
    const Case cases[] = {
        {{0, 30, 60, 90}, 1.0f, 3},
        {{0, 30, 60, 90}, 0.59f, 1},
        {{0, 30, 60, 90}, 0.6f, 2},
        {{0, 30, 60, 90}, 0.1f, 1},
        {{0, 30, 60, 90}, 0.0f, 1},
        {{0, 30, 60, 90}, 0.9f, 3},
        {{0, 30, 60, 90}, 0.899f, 2},
        {{}, 1.0f, 1},
        {{50}, 1.0f, 1},  // element 0 is never read
        {{0, 0, 0}, 0.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "progress " << c.progress << ", " << c.percents.size() << " percents");
        EXPECT_EQ(CargoManager::StarsFor(c.progress, c.percents), c.stars);
    }
}

TEST(CargoStars, ProgressIsTheShareStillInTheCar) {
    struct Case {
        int32_t start, current;
        float progress;
    };
    for (const Case& c :
         {Case{4, 4, 1.0f}, Case{4, 1, 0.25f}, Case{4, 0, 0.0f}, Case{0, 0, 1.0f}, Case{3, 5, 1.0f}}) {
        CargoManager::playerCargoStartCount = c.start;
        CargoManager::playerCargoCurrentCount = c.current;
        EXPECT_FLOAT_EQ(CargoManager::GetPlayerCargoProgress(), c.progress) << c.start << " / " << c.current;
    }
}

class CargoWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::Reset();
        Layers::ResetNames();
        RegisterEngineModules();
        RegisterFramework();
        RegisterGameSerializers();
        RegisterGame();
        scene.EmplaceSystem<PhysicsWorld>(scene);
        scene.EmplaceSystem<TweenSystem>();
        CargoManager::savedCargos.clear();
        CargoManager::previousCargosInCabine.clear();
        CargoManager::isCargoUnloaded = false;
    }

    // A loose box of the load: a body with a box collider on the "Cargo" layer (or `layer`).
    template <class T = Ent::Cargo>
    T& Piece(Vector3 at, const char* layer = "Cargo", bool gravity = false) {
        SceneObject& o = scene.CreateObject("cargo");
        o.SetLayer(Layers::NameToLayer(layer));
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(gravity);
        T& cargo = o.AddComponent<T>();
        cargo.Create(true);
        cargo.Subscribe();
        return cargo;
    }

    Ent::Character& Driver(Vector3 at) {
        // Switched off: a driver builds its car when it wakes, and only its pose matters here.
        SceneObject& d = scene.CreateObject("driver");
        d.SetActive(false);
        d.GetTransform().SetPosition(at);
        return d.AddComponent<Ent::Character>();
    }

    Node& Point(Vector3 at, Transform* parent = nullptr) {
        SceneObject& o = scene.CreateObject("point", parent);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<Node>();
    }

    Ent::FinishTube& Tube() {
        SceneObject& o = scene.CreateObject("tube");
        o.GetTransform().SetPosition({5, 0, 0});
        Ent::FinishTube& tube = o.AddComponent<Ent::FinishTube>();
        tube.pickupCargoPoint = &Point({5, 5, 0});
        tube.spawnBeforeGlassPoint = &Point({5, 4, 0});
        tube.removeAfterGlassPoint = &Point({5, 2, 0});
        tube.Create(true);
        return tube;
    }

    // Simulated time: tweens run with the frames.
    void Run(float seconds, float step = 0.01f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            scene.RunFrame(step);
            now += step;
        }
    }

    Scene scene;
    float now = 0;
};

// The sweep goes from the bed up, so pieces lifted high above the car still count; pieces beside,
// behind, below it or on another layer do not, and the marks follow the last count.
TEST_F(CargoWorld, TheSweepOverTheBedCountsOnlyTheLoadInAndAboveIt) {
    Ent::Character& driver = Driver({0, 0, 0});
    struct Case {
        Vector3 at;
        const char* layer;
        bool counted;
    };
    const Case cases[] = {
        {{0, 1.5f, -1.75f}, "Cargo", true},      // in the bed
        {{1.2f, 2.5f, -0.3f}, "Cargo", true},    // at the bed's corner
        {{0, 9.0f, -1.75f}, "Cargo", true},      // lifted high above the car (towards the tube)
        {{3.0f, 1.5f, -1.75f}, "Cargo", false},  // beside the car
        {{0, 1.5f, -4.5f}, "Cargo", false},      // fallen off behind
        {{0, -0.5f, -1.75f}, "Cargo", false},    // below the bed
        {{0, 1.5f, -1.0f}, "Default", false},    // not cargo
    };
    std::vector<Ent::Cargo*> pieces;
    for (const Case& c : cases) pieces.push_back(&Piece(c.at, c.layer));
    scene.RunFrame(0.0f);
    const auto& hits = CargoManager::GetCargos(driver);
    CargoManager::UpdateCargosInCar(hits);
    EXPECT_EQ(hits.size(), 3u);
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->inPlayerCar, cases[i].counted) << "case " << i;

    // Turned about y, the bed turns with the car.
    driver.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    CargoManager::UpdateCargosInCar(CargoManager::GetCargos(driver));
    EXPECT_FALSE(pieces[0]->inPlayerCar);
    pieces[0]->GetTransform().SetPosition({-1.75f, 1.5f, 0});
    CargoManager::UpdateCargosInCar(CargoManager::GetCargos(driver));
    EXPECT_TRUE(pieces[0]->inPlayerCar);
    EXPECT_FALSE(pieces[1]->inPlayerCar);
}

// Every fifth frame of Game or Finish, and never in the menu.
TEST_F(CargoWorld, TheCountRunsEveryFifthFrameOfTheDrive) {
    Ent::Character& driver = Driver({0, 0, 0});
    Piece({0, 1.5f, -1.75f});
    Piece({0, 2.5f, -1.75f});
    scene.RunFrame(0.0f);
    (void)driver;
    // The player is what the manager counts for; a plain character stands in for it here.
    struct Case {
        Managers::StatesManager::State state;
        int frame;
        int32_t expected;
    };
    using S = Managers::StatesManager::State;
    for (const Case& c : {Case{S::Menu, 0, 7}, Case{S::Game, 1, 7}, Case{S::Game, 5, 2},
                          Case{S::Finish, 10, 2}, Case{S::Game, 4, 7}}) {
        Managers::StatesManager::currentState = c.state;
        CargoManager::currentFrame = c.frame;
        CargoManager::playerCargoCurrentCount = 7;
        CargoManager::CountFor(&driver);
        EXPECT_EQ(CargoManager::playerCargoCurrentCount, c.expected) << "frame " << c.frame;
        EXPECT_EQ(CargoManager::currentFrame, c.frame + 1);
    }
}

TEST_F(CargoWorld, ABlowablePieceExplodesOnceAfterItsDelay) {
    auto& barrel = Piece<Ent::CargoBlowable>({0, 5, 0});
    barrel.explosionTarget = 8;
    barrel.explosionDelayMin = barrel.explosionDelayMax = 0.5f;
    Heard heard;
    heard.Listen();
    SceneObject& road = scene.CreateObject("road");
    road.SetLayer(Layers::NameToLayer("Road"));
    Collision contact;
    contact.gameObject = &road;

    barrel.body->SetVelocity({0, -5, 0});  // a soft landing does nothing
    barrel.OnCollisionEnter(contact);
    EXPECT_FALSE(barrel.isBlowStarted);
    barrel.body->SetVelocity({0, -12, 0});
    barrel.OnCollisionEnter(contact);
    barrel.OnCollisionEnter(contact);  // later contacts are ignored
    EXPECT_TRUE(barrel.isBlowStarted);
    Run(0.4f);
    EXPECT_TRUE(heard.exploded.empty());
    Run(0.2f);
    ASSERT_EQ(heard.exploded.size(), 1u);
    EXPECT_EQ(heard.exploded[0], &barrel);
    EXPECT_FALSE(barrel.Object().ActiveSelf());
    barrel.body->SetVelocity({0, -20, 0});
    barrel.OnCollisionEnter(contact);
    Run(1.0f);
    EXPECT_EQ(heard.exploded.size(), 1u);
}

// Five pieces leave at 0.3, 0.5, ... 1.1 s and reach the pick-up point 0.7 s later; each entering
// the tube raises a rising pitch, and the fifth ends the unloading.
TEST_F(CargoWorld, UnloadingSendsThePiecesOneByOneIntoTheTube) {
    Ent::FinishTube& tube = Tube();
    for (int i = 0; i < 5; ++i) CargoManager::savedCargos.push_back(&Piece({0, 1.5f, -1.0f - 0.3f * i}));
    Heard heard;
    heard.clock = &now;
    heard.Listen();
    CargoManager::AnimateSavedCargoToTube(tube);
    EXPECT_TRUE(CargoManager::savedCargos[0]->body->IsKinematic());
    Run(2.5f);
    ASSERT_EQ(heard.entered.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(heard.entered[k].first, 0.3f + 0.2f * k + 0.7f, 0.03f) << "piece " << k;
        EXPECT_FLOAT_EQ(heard.entered[k].second, 1.1f + 0.1f * k);
    }
    EXPECT_EQ(heard.finished, 1);
    EXPECT_NEAR(heard.finishedAt, 1.8f, 0.03f);
    EXPECT_NEAR(heard.firstAt, 1.0f, 0.03f);
    EXPECT_TRUE(CargoManager::isCargoUnloaded);
    for (Ent::Cargo* c : CargoManager::savedCargos)
        EXPECT_FALSE(c->Object().ActiveSelf());  // through the glass
}

// The last pieces fell out on the way: the unloading ends at once, and the finish goes on when
// the board is done, in either order.
TEST_F(CargoWorld, NothingLeftToUnloadFinishesAtOnceAndTheBoardStillCompletes) {
    for (bool boardFirst : {false, true}) {
        SCOPED_TRACE(boardFirst ? "board first" : "unloading first");
        CargoManager::isCargoUnloaded = false;
        SceneObject& o = scene.CreateObject("board");
        auto& board = o.AddComponent<Ent::FinishFactoryProgress>();
        board.Create(true);
        board.Subscribe();
        Heard heard;
        heard.Listen();
        if (boardFirst)
            board.ProgressFilled();
        EXPECT_EQ(heard.filled, 0);
        CargoManager::AnimateSavedCargoToTube(Tube());
        EXPECT_EQ(heard.finished, 1);
        EXPECT_TRUE(CargoManager::isCargoUnloaded);
        if (!boardFirst)
            board.ProgressFilled();
        EXPECT_EQ(heard.filled, 1);
        board.Unsubscribe();
    }
}

// With the rate prompt the car stops twice at the finish, so the board is asked to fill twice:
// while the first fill runs and after it. The bar fills once and the finish goes on once.
TEST_F(CargoWorld, ABoardAskedToFillAgainFillsOnceAndHandsOverOnce) {
    for (float secondAskAt : {0.5f, 3.0f}) {
        SCOPED_TRACE(secondAskAt);
        CargoManager::isCargoUnloaded = true;
        Managers::FactoryManager::skinProgress = nullptr;
        Managers::FactoryManager::standInSkinProgress = 34;
        SceneObject& o = scene.CreateObject("board");
        auto& board = o.AddComponent<Ent::FinishFactoryProgress>();
        board.Create(true);
        board.Subscribe();
        board.currentProgressSize = 0;
        Heard heard;
        heard.Listen();
        board.ChangeProgress();
        Run(secondAskAt);
        board.ChangeProgress();
        Run(4.0f);
        EXPECT_EQ(heard.filled, 1);
        EXPECT_FLOAT_EQ(board.currentProgressSize, 34);
        board.Unsubscribe();
        Managers::FactoryManager::standInSkinProgress = 0;
    }
}

TEST(FinishBoard, PercentTextKeepsDecimalsOnlyWhenSetStatically) {
    EXPECT_EQ(Ent::FinishFactoryProgress::FormatPercents(34.5f), "34.5 %");
    EXPECT_EQ(Ent::FinishFactoryProgress::FormatPercents(34.0f), "34 %");
    EXPECT_EQ(Ent::FinishFactoryProgress::FormatPercents(0.0f), "0 %");
}

// With the load gone the attempt fails on the next check of the drive; with some left and the
// track covered it succeeds with the stars of what is left.
TEST(CargoAttempt, LosingTheWholeLoadFailsTheAttempt) {
    using S = Managers::StatesManager::State;
    Heard heard;
    heard.Listen();
    Managers::StatesManager::currentState = S::Game;
    Managers::LevelsManager::isCurrentLevelFinished = false;
    Managers::LevelsManager::currentLevelIndex = 0;  // the tutorial: no revive to weigh
    CargoManager::playerCargoStartCount = 4;
    CargoManager::playerCargoCurrentCount = 1;
    Managers::LevelsManager::OnUpdate();
    EXPECT_EQ(heard.failed, 0);
    CargoManager::playerCargoCurrentCount = 0;
    Managers::LevelsManager::OnUpdate();
    EXPECT_EQ(heard.failed, 1);
    EXPECT_EQ(heard.succeeded, 0);
    EXPECT_TRUE(Managers::LevelsManager::isCurrentLevelFinished);
    EXPECT_FALSE(Managers::LevelsManager::isCurrentLevelSucceed);
}

}  // namespace CargoTest
