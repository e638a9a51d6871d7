/*
 * Stages the getaway as one timed sequence. Entering the state takes control away, parks the
 * player's car and sends the camera rig to the stop; the sequence then brings in the new driver,
 * gives the camera back and at last returns control. The former driver and the camera's dampings
 * are kept in the state from entry until the hand-back, so these steps depend on running in that
 * order.
 */
#include "game/scenarios/bank.h"

#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "framework/managers/settings_manager.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/entities/characters/player_cabriolet.h"
#include "game/generation/block_info.h"
#include "game/managers/control_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/settings/scenario_settings.h"

namespace Tolvar::Application::Scenarios {

using Engine::Vector3;
using Managers::PlayerManager;

void Bank::DeclareStates(StateRegistration<ScenarioState>& states) {
    states.Add<Idle, Start>();
}

const Settings::Bank& Bank::settings() {
    return ::Tolvar::Managers::SettingsManager::GetSettings<Settings::Bank>();
}

void Bank::Start::OnEnter(State* previous) {
    Scenario::Start::OnEnter(previous);
    Managers::ControlManager::DisableControl();
    if (Entities::Car* car = PlayerManager::GetPlayerCar()) {
        car->StopEngine();
        car->InstantStop();
    }
    // The former driver stays the player manager's until the convertible's driver replaces it, so
    // the level never stands without a car; from now on it hears no touches and is parked.
    formerDriver = PlayerManager::GetPlayer();
    if (Entities::Player* former = formerDriver) {
        host->Hold(former);
        Scenario::Deafen(*former);
        former->ChangeState<Entities::Player::Idle>();
    }

    Entities::CameraMain* camera = GetCamera();
    Bank* bank = host;
    Engine::Sequence sequence = bank->NewSequence();
    if (camera) {
        const Settings::CameraMoveState& move = settings().startCameraMoveState;
        camera->TweenCameraState(move, move.time, Engine::EaseFromNumber(move.ease), false);
        // Saved before the next line zeroes them, since HandCameraBack restores exactly these
        // values.
        savedPositionDamping = camera->currentPositionDamping;
        savedRotationDamping = camera->currentRotationDamping;
        camera->currentPositionDamping = camera->currentRotationDamping = Vector3();
        Engine::Tweens::KillByTarget(camera);
        Engine::Transform* rig = &camera->GetTransform();
        const Vector3 to = Managers::ScenariosManager::currentScenarioPosition;
        sequence.Append(Engine::Tweens::To([rig] { return rig->Position(); },
                                           [rig](Vector3 v) { rig->SetPosition(v); }, to, rigMoveTime)
                            .SetEase(Engine::Ease::InOutSine)
                            .SetUpdate(true));
    }
    // With a camera the rig's move takes the first second, so the convertible appears at 1.0 s,
    // the camera goes back at 3.1 s and control at 6.1 s. Without a camera that move is left out
    // and each step comes one second earlier.
    sequence.AppendCallback([this] { SpawnPlayer(); });
    sequence.AppendInterval(handBackDelay);
    sequence.AppendCallback([this] { HandCameraBack(); });
    sequence.AppendInterval(controlDelay);
    sequence.AppendCallback([] { Managers::ControlManager::EnableControl(true); });
}

void Bank::Start::SpawnPlayer() {
    auto* player = PlayerManager::CreatePlayer<Entities::PlayerCabriolet>();
    player->SetTargetDirection(playerTargetDirection);
    Entities::Car* car = player->GetCar();
    if (!car)
        return;
    // Without spawns from the block the car stays where its creation put it, and the rest of the
    // start still runs.
    if (hasSpawns)
        car->GetTransform().SetPositionAndRotation(playerSpawn.position, playerSpawn.rotation);
    car->SetVelocity({});
    car->SetAngularVelocity({});
    player->ChangeState<Entities::PlayerCabriolet::Run>();
    car->EnableAcceleration();
    car->DisableBrakes();
}

void Bank::Start::HandCameraBack() {
    // The former driver goes only if it still exists and has really been replaced; the last test
    // keeps the current player from being destroyed.
    if (formerDriver && formerDriver->isCreated && formerDriver != PlayerManager::GetPlayer())
        formerDriver->Destroy();
    formerDriver = nullptr;
    Entities::Car* car = PlayerManager::GetPlayerCar();
    Entities::CameraMain* camera = GetCamera();
    // Set ahead of the camera checks, so the car gets its speed even when there is no camera to
    // return.
    if (car)
        car->SetCurrentSpeed(getawaySpeed);
    if (!camera)
        return;
    camera->currentPositionDamping = savedPositionDamping;
    camera->currentRotationDamping = savedRotationDamping;
    if (!camera->camera)
        return;
    Engine::Transform* node = &camera->camera->GetTransform();
    // The node rides on the rig, so moving the rig would drag the picture along. With an unturned
    // rig at z 100 and the node at z 90, a jump to a car at z 160 would put the node at 150;
    // putting it back at 90 makes its local z -70, and the tween below glides from there to the
    // game's offset.
    const Vector3 kept = node->Position();
    if (car)
        camera->GetTransform().SetPosition(car->GetPosition());
    node->SetPosition(kept);
    const auto& game = Managers::SettingsManager::settings().game;
    // Stops any earlier tween with this target; the two started below carry it too, so a later
    // kill ends them together.
    Engine::Tweens::KillByTarget(camera->camera);
    Engine::Tweens::To([node] { return node->LocalPosition(); },
                       [node](Vector3 v) { node->SetLocalPosition(v); }, game.offset, cameraReturnTime)
        .SetEase(Engine::Ease::OutQuad)
        .SetUpdate(true)
        .SetTarget(camera->camera);
    Engine::Tweens::ToRotation([node] { return node->LocalRotation(); },
                               [node](Engine::Quaternion q) { node->SetLocalRotation(q); }, game.rotation,
                               cameraReturnTime)
        .SetEase(Engine::Ease::OutQuad)
        .SetUpdate(true)
        .SetTarget(camera->camera);
}

}  // namespace Tolvar::Application::Scenarios
