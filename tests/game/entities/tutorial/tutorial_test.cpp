// The tutorial: the trigger pauses the drive once per run of the application and only on the
// tutorial level; lifting the finger then raises the stop (time runs again) and holds control
// back for 0.7 s before handing it over with the finger's state; the stop zone completes for a
// car that comes to rest in its small box and fails for one that rolls out of it or past it.
#include "../characters/driving_fixture.h"
#include "engine/core/mesh.h"
#include "engine/render/renderer.h"
#include "game/entities/tutorial/tutorial_stop.h"
#include "game/entities/tutorial/tutorial_trigger.h"
#include "game/managers/levels_manager.h"
#include "game/managers/tutorial_manager.h"

namespace CarTest {

using Tolvar::Application::Managers::LevelsManager;
using Tolvar::Application::Managers::TutorialManager;
using Stop = Ent::Tutorial::TutorialStop;

class TutorialWorld : public DrivingWorld {
protected:
    void SetUp() override {
        DrivingWorld::SetUp();
        TutorialManager::Initialize();
        LevelsManager::currentLevelIndex = 0;
        Events::TutorialPlayerStoppedCar += {this, &TutorialWorld::OnStopped};
        Events::TutorialStepSucceed += {this, &TutorialWorld::OnSucceed};
        Events::TutorialStepFailed += {this, &TutorialWorld::OnFailed};
    }
    void TearDown() override {
        Events::TutorialPlayerStoppedCar -= {this, &TutorialWorld::OnStopped};
        Events::TutorialStepSucceed -= {this, &TutorialWorld::OnSucceed};
        Events::TutorialStepFailed -= {this, &TutorialWorld::OnFailed};
        DrivingWorld::TearDown();
    }
    void OnStopped() { ++stopped; }
    void OnSucceed(Node*) { ++succeeded; }
    void OnFailed() { ++failed; }

    // A zone 8 long ending at z = `end`, its bounds given by a 5 x 0.1 x 8 plate.
    Stop& MakeStop(float end) {
        plate.vertices.clear();
        for (int i = 0; i < 8; ++i)
            plate.vertices.push_back({i & 1 ? 2.5f : -2.5f, i & 2 ? 0.1f : 0.0f, i & 4 ? 0.0f : -8.0f});
        plate.subMeshes = {{0, 1, 2}};
        plate.RecalculateBounds();
        SceneObject& root = scene.CreateObject("tutorial.stop");
        root.GetTransform().SetPosition({0, 0, end});
        SceneObject& helper = scene.CreateObject("boundsHelper", &root.GetTransform());
        helper.AddComponent<Node>();
        helper.AddComponent<Engine::MeshFilter>().sharedMesh = &plate;
        helper.AddComponent<Engine::MeshRenderer>();
        SceneObject& decorations = scene.CreateObject("decorations", &root.GetTransform());
        decorations.AddComponent<Node>();
        SceneObject& cone = scene.CreateObject("cone", &decorations.GetTransform());
        cone.AddComponent<Engine::MeshRenderer>();
        Stop& stop = root.AddComponent<Stop>();
        stop.Create(true);
        return stop;
    }

    Engine::Mesh plate;
    int stopped = 0, succeeded = 0, failed = 0;
};

TEST_F(TutorialWorld, PauseOnceAndHandControlBackAfterTheLift) {
    Player& player = MakePlayer({0, 0.6f, 0});
    StatesManager::currentState = GameState::Game;
    SceneObject& o = scene.CreateObject("tutorial.trigger");
    Ent::Tutorial::TutorialTrigger& trigger = o.AddComponent<Ent::Tutorial::TutorialTrigger>();
    Engine::Collider& carCollider = *player.car->Object().GetComponent<Engine::Collider>();

    // Releasing before the trigger changes nothing.
    Events::PointerUp.Call();
    EXPECT_EQ(stopped, 0);

    // Not on another level, nor for a collider off the character layer.
    LevelsManager::currentLevelIndex = 3;
    trigger.OnTriggerEnter(carCollider);
    EXPECT_FALSE(TutorialManager::isDuringTutorial);
    LevelsManager::currentLevelIndex = 0;
    player.car->Object().SetLayer(Layer("Default"));
    trigger.OnTriggerEnter(carCollider);
    EXPECT_FALSE(TutorialManager::isDuringTutorial);
    player.car->Object().SetLayer(Layer("Character"));

    trigger.OnTriggerEnter(carCollider);
    EXPECT_TRUE(TutorialManager::isDuringTutorial);
    EXPECT_TRUE(TutorialManager::isTutorialCompleted);
    EXPECT_FALSE(ControlManager::IsControlAvailable()) << "touches wait while the drive is paused";
    EXPECT_TRUE(player.car->IsBrakesEnabled());

    Events::PointerUp.Call();
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(ControlManager::isControlEnabled) << "the car brakes on its own for a moment";
    EXPECT_TRUE(TutorialManager::isDuringTutorial);
    Step(40);  // 0.8 s
    EXPECT_FALSE(TutorialManager::isDuringTutorial);
    EXPECT_TRUE(ControlManager::IsControlAvailable());

    // Later in the same run the trigger does not pause again.
    trigger.OnTriggerEnter(carCollider);
    EXPECT_FALSE(TutorialManager::isDuringTutorial);
}

TEST_F(TutorialWorld, StopZoneCompletesOrFails) {
    struct Case {
        const char* name;
        float restAt;     // where the car ends up
        float lastSpeed;  // its forward speed there
        int succeeded, failed;
        Stop::State state;
    };
    const Case cases[] = {
        {"comes to rest in the small box (rocking back)", 16, -0.05f, 1, 0, Stop::State::Completed},
        {"rolls on out of the small box", 19.5f, 3, 0, 1, Stop::State::Failed},
        {"still moving forward inside", 16, 0.5f, 0, 0, Stop::State::IntersectedWithSmallBounds},
    };
    for (const Case& c : cases) {
        succeeded = failed = 0;
        Player& player = MakePlayer({0, 0.6f, 0});
        Stop& stop = MakeStop(20);  // zone 12..20, small box 14..18
        StatesManager::currentState = GameState::Game;
        stop.Update();
        EXPECT_EQ(stop.state, Stop::State::NonIntersected) << c.name;
        // The car drives in and settles.
        for (float z = 8; z <= c.restAt; z += 0.5f) {
            player.car->GetTransform().SetPosition({0, 0.6f, z});
            player.car->GetBody()->SetVelocity({0, 0, 4});
            stop.Update();
        }
        player.car->GetTransform().SetPosition({0, 0.6f, c.restAt});
        player.car->GetBody()->SetVelocity({0, 0, c.lastSpeed});
        stop.Update();
        EXPECT_EQ(stop.state, c.state) << c.name;
        EXPECT_EQ(succeeded, c.succeeded) << c.name;
        EXPECT_EQ(failed, c.failed) << c.name;
        // Passing the far end afterwards: a completed stop stays completed; the rest fail once.
        player.car->GetTransform().SetPosition({0, 0.6f, 25});
        stop.Update();
        stop.Update();
        EXPECT_EQ(failed, c.state == Stop::State::Completed ? 0 : 1) << c.name;
        scene.DestroyImmediate(stop.Object());
        scene.DestroyImmediate(player.car->Object());
    }
}

}  // namespace CarTest
