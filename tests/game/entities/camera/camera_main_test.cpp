// The main camera rig: the per-axis damping (1 copies the car, 0 freezes the axis), no following
// while the player drives away in its last finish state, and the framing taken at once (the rig
// jumping to the car) when a revived level enters the Game state.
#include "../characters/driving_fixture.h"
#include "engine/render/camera.h"
#include "game/entities/camera/camera_main.h"
#include "game/managers/revive_manager.h"

namespace CarTest {

using Tolvar::Application::Managers::ReviveManager;

// Fixture for the main camera rig, with settings chosen so that each rule can be read from one
// coordinate: a different position damping on every axis, and game and menu framings that differ
// in z. The tests place the car by hand, then either call LateUpdate once or raise a state event,
// and look at the rig before further frames can blur the result.
class CameraWorld : public DrivingWorld {
protected:
    void SetUp() override {
        DrivingWorld::SetUp();
        Write("Settings/settings.application.json",
              R"({"$type": "Tolvar.Application.Settings.Application", "cameraPositionDamping": [1, 0, 0.5],
                  "cameraRotationDamping": [1, 1, 1], "cameraGameTransitionTime": 1,
                  "game": {"offset": [0, 6, -9], "rotation": [24, 0, 0], "fov": 60},
                  "menu": {"offset": [0, 4, -8], "rotation": [18, 0, 0], "fov": 55}})");
    }

    // Create comes before Subscribe, and without Subscribe the state events raised in the tests
    // would not reach the rig.
    Ent::CameraMain& MakeRig() {
        SceneObject& rig = scene.CreateObject("camera.main");
        SceneObject& holder = scene.CreateObject("holder", &rig.GetTransform());
        holder.AddComponent<Node>();
        SceneObject& camera = scene.CreateObject("camera", &holder.GetTransform());
        camera.AddComponent<Node>();
        camera.AddComponent<Engine::Camera>();
        Ent::CameraMain& main = rig.AddComponent<Ent::CameraMain>();
        main.Create(true);
        main.Subscribe();
        return main;
    }
};

TEST_F(CameraWorld, DampingPerAxis) {
    Player& player = MakePlayer({0, 0.6f, 0});
    Ent::CameraMain& rig = MakeRig();
    StatesManager::currentState = GameState::Game;
    // The rig is still at the origin, so one LateUpdate gives x = 10, y = 0 and z = 0.5 * 20 = 10.
    player.car->GetTransform().SetPosition({10, 5, 20});
    rig.LateUpdate();
    const Vector3 at = rig.GetTransform().Position();
    EXPECT_NEAR(at.x, 10, 1e-4) << "damping 1 copies the car";
    EXPECT_NEAR(at.y, 0, 1e-4) << "damping 0 freezes the axis";
    EXPECT_NEAR(at.z, 10, 1e-4) << "damping 0.5 goes half way each frame";
}

TEST_F(CameraWorld, NoFollowingWhileThePlayerDrivesAway) {
    Player& player = MakePlayer({0, 0.6f, 0});
    Ent::CameraMain& rig = MakeRig();
    StatesManager::currentState = GameState::Finish;
    player.ChangeState<Player::Finish3>();
    player.car->GetTransform().SetPosition({10, 5, 20});
    rig.LateUpdate();
    // The damping on x is 1, so a single frame of following would have put the rig at 10.
    EXPECT_NEAR(rig.GetTransform().Position().x, 0, 1e-4);
}

TEST_F(CameraWorld, RevivedGameFramesAtOnce) {
    Player& player = MakePlayer({0, 0.6f, 0});
    Ent::CameraMain& rig = MakeRig();
    player.car->GetTransform().SetPosition({3, 0.6f, 40});
    StatesManager::currentState = GameState::Game;
    // The flag and the state are set before the event is raised, because the rig picks its framing
    // while the event is being handled. No frame runs before the checks.
    ReviveManager::isCurrentLevelRevived = true;
    Events::GameState.Call();
    EXPECT_NEAR(rig.GetTransform().Position().z, 40, 1e-4) << "the rig jumps to the car";
    EXPECT_NEAR(rig.camera->GetTransform().LocalPosition().z, -9, 1e-4) << "the game framing, at once";
    // Not revived: the framing tweens from where it is.
    ReviveManager::isCurrentLevelRevived = false;
    // Entering the menu puts the camera at z -8 without a frame in between, which gives the next
    // transition a known start.
    Events::MenuState.Call();
    EXPECT_NEAR(rig.camera->GetTransform().LocalPosition().z, -8, 1e-4);
    Events::GameState.Call();
    EXPECT_NEAR(rig.camera->GetTransform().LocalPosition().z, -8, 1e-4) << "a tween has just begun";
    // Sixty steps outlast the one-second transition, so the tween has landed on the game framing.
    Step(60);
    EXPECT_NEAR(rig.camera->GetTransform().LocalPosition().z, -9, 1e-3);
}

}  // namespace CarTest
