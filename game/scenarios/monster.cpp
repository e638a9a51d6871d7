/*
 * Runs the start of the race in two parts. Entering the state moves the scenario position ahead,
 * takes control and sends the camera to look over the start; the stadium event then queues a
 * sequence that swaps in the racers, counts down, starts the race and brings the camera back to
 * its usual place. The camera's glides go through one helper that cancels the node's earlier move
 * before starting the next. The former driver is remembered from entry until the racers are
 * spawned.
 */
#include "game/scenarios/monster.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/settings_manager.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/bot_monster.h"
#include "game/entities/characters/player_monster.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/control_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/settings/scenario_settings.h"

namespace Tolvar::Application::Scenarios {

using Engine::Quaternion;
using Engine::Vector3;
using Managers::PlayerManager;
using Managers::ScenariosManager;

void Monster::DeclareStates(StateRegistration<ScenarioState>& states) {
    states.Add<Idle, Start>();
}

const Settings::Monster& Monster::settings() {
    return ::Tolvar::Managers::SettingsManager::GetSettings<Settings::Monster>();
}

namespace {

// The camera node to a pose (world or local) and field of view over `time` on real time.
void TweenCameraNode(Entities::CameraMain& camera, Vector3 position, Vector3 euler, float fov, float time,
                     Engine::Ease ease, bool world) {
    if (!camera.camera)
        return;
    Engine::Transform* node = &camera.camera->GetTransform();
    Entities::CameraMain* self = &camera;
    // Position, rotation and field of view all carry this target, so the next move of the node
    // ends the three together instead of pulling against them.
    Engine::Tweens::KillByTarget(camera.camera);
    if (world) {
        Engine::Tweens::To([node] { return node->Position(); }, [node](Vector3 v) { node->SetPosition(v); },
                           position, time)
            .SetEase(ease)
            .SetUpdate(true)
            .SetTarget(camera.camera);
        Engine::Tweens::ToRotation([node] { return node->Rotation(); },
                                   [node](Quaternion q) { node->SetRotation(q); }, euler, time)
            .SetEase(ease)
            .SetUpdate(true)
            .SetTarget(camera.camera);
    } else {
        // Local values are relative to the rig, so the node ends at the right offset even if the
        // rig travels meanwhile.
        Engine::Tweens::To([node] { return node->LocalPosition(); },
                           [node](Vector3 v) { node->SetLocalPosition(v); }, position, time)
            .SetEase(ease)
            .SetUpdate(true)
            .SetTarget(camera.camera);
        Engine::Tweens::ToRotation([node] { return node->LocalRotation(); },
                                   [node](Quaternion q) { node->SetLocalRotation(q); }, euler, time)
            .SetEase(ease)
            .SetUpdate(true)
            .SetTarget(camera.camera);
    }
    Engine::Tweens::To([self] { return self->GetFieldOfView(); },
                       [self](float v) { self->SetFieldOfView(v); }, fov, time)
        .SetEase(ease)
        .SetUpdate(true)
        .SetTarget(camera.camera);
}

void PlaceAt(Entities::Character& character, const Scenario::Start::Pose* spawn) {
    Entities::Car* car = character.GetCar();
    if (!car)
        return;
    // Without a spawn the car keeps the pose it was created with, but its speeds are cleared all
    // the same.
    if (spawn)
        car->GetTransform().SetPositionAndRotation(spawn->position, spawn->rotation);
    car->SetVelocity({});
    car->SetAngularVelocity({});
}

}  // namespace

void Monster::Start::OnEnter(State* previous) {
    Scenario::Start::OnEnter(previous);
    // The countdown's numbers run from 3 to 0, so -1 matches none of them and the first is
    // announced.
    lastTick = -1;
    Events::PlayerEnterMonsterStadium += {this, &Start::OnPlayerEnterMonsterStadium};
    const Settings::Monster& s = settings();
    const Quaternion rotation = blockRotation;
    // Turned by the block's rotation, so "ahead" follows the track: for an unturned block with the
    // stop at z 100, an offset of 50 along z gives 150. This has to precede the camera's target
    // below and the fallback in SpawnRacers, which both read the moved position.
    ScenariosManager::currentScenarioPosition += rotation * s.scenarioStartOffset;
    Managers::ControlManager::DisableControl();
    // The former driver drives on into the stadium, hearing no touches; it stays the player
    // manager's until the monster truck's driver replaces it, so the level never stands without a
    // car.
    former = PlayerManager::GetPlayer();
    if (former) {
        host->Hold(former);
        Scenario::Deafen(*former);
    }
    if (Entities::CameraMain* camera = GetCamera()) {
        const Settings::CameraMoveState& move = s.startCameraMoveState;
        // The heading's angle from +Z around the up axis: (0, 0, 1) gives 0 and (1, 0, 0) gives
        // 90. Added to the yaw from the settings, it makes the view turn with the track.
        const float a = Vector3::SignedAngle(Vector3(0, 0, 1), playerTargetDirection, Vector3(0, 1, 0));
        TweenCameraNode(*camera, ScenariosManager::currentScenarioPosition + rotation * move.offset,
                        {move.rotation.x, move.rotation.y + a, move.rotation.z}, move.fov, move.time,
                        Engine::EaseFromNumber(move.ease), true);
    }
}

void Monster::Start::OnExit(State* next) {
    // Pairs with the subscription in OnEnter; without it the event would still reach this state
    // after it was left.
    Events::PlayerEnterMonsterStadium -= {this, &Start::OnPlayerEnterMonsterStadium};
    Scenario::Start::OnExit(next);
}

void Monster::Start::OnPlayerEnterMonsterStadium() {
    const Settings::Monster& s = settings();
    // The racers are swapped after fadeInTime, the countdown begins fadeOutTime later, and the
    // race starts three seconds after that.
    Engine::Sequence sequence = host->NewSequence();
    sequence.AppendInterval(s.fadeInTime);
    sequence.AppendCallback([this] { SpawnRacers(); });
    sequence.AppendInterval(s.fadeOutTime);
    // Linear easing lets the value fall by one each second, so the ticks come evenly spaced.
    sequence.Append(
        Engine::Tweens::Value(countdownSeconds, 0, countdownSeconds, [this](float v) { Countdown(v); })
            .SetEase(Engine::Ease::Linear)
            .SetUpdate(true));
    sequence.AppendCallback([] {
        Events::MonsterRaceStarted.Call();
        Managers::ControlManager::EnableControl(true);
    });
    // Kept apart from the race start, so a missing camera skips only this move.
    sequence.AppendCallback([] {
        const Settings::Monster& m = settings();
        Entities::CameraMain* camera = GetCamera();
        if (!camera)
            return;
        const auto& game = Managers::SettingsManager::settings().game;
        TweenCameraNode(*camera, game.offset, game.rotation, game.fov, m.cameraTimeToLinkPlayer,
                        Engine::EaseFromNumber(m.cameraEaseToLinkPlayer), false);
    });
}

void Monster::Start::Countdown(float value) {
    // Rounds up, so 2.5 still shows 3. The small margin keeps float error from holding a number
    // too long: 2.00005 already counts as 2, and the end value 0 gives 0.
    const int tick = static_cast<int>(std::ceil(value - 1e-4f));
    // The tween calls this on every update, but listeners hear each number once.
    if (tick == lastTick)
        return;
    lastTick = tick;
    Events::MonsterRaceStartTimerTicked.Call(tick);
}

void Monster::Start::SpawnRacers() {
    const Settings::Monster& s = settings();
    // Null stands for a block without spawns, and is what PlaceAt and the bot's callback check
    // for.
    const Pose* playerAt = hasSpawns ? &playerSpawn : nullptr;
    const Pose* botAt = hasSpawns ? &botSpawn : nullptr;
    // Parked before CreatePlayer puts the new driver in its place, while the pointer is still at
    // hand; it may have been destroyed since the state was entered.
    if (former && former->isCreated)
        former->ChangeState<Entities::Player::Idle>();  // parked in the stadium, out of the race
    former = nullptr;
    auto* player = PlayerManager::CreatePlayer<Entities::PlayerMonster>();
    player->SetTargetDirection(playerTargetDirection);
    PlaceAt(*player, playerAt);
    auto* bot = ::Tolvar::Managers::PoolsManager::CreateElement<Entities::BotMonster>(
        [botAt](::Tolvar::Entities::Node* node) {
            if (botAt)
                node->GetTransform().SetPositionAndRotation(botAt->position, botAt->rotation);
        });
    bot->SetTargetDirection(playerTargetDirection);
    // The callback above placed the bot itself; this places its car and brings it to rest.
    PlaceAt(*bot, botAt);
    host->Hold(bot);
    if (Entities::CameraMain* camera = GetCamera()) {
        camera->GetTransform().SetPosition(player->GetCar() ? player->GetCar()->GetPosition()
                                                            : ScenariosManager::currentScenarioPosition);
        if (camera->camera) {
            // The move begun in OnEnter may still be running and would drag the node away from the
            // pose set next.
            Engine::Tweens::KillByTarget(camera->camera);
            camera->camera->GetTransform().SetLocalPositionAndRotation(
                s.cameraRaceStartPosition, Quaternion::Euler(s.cameraRaceStartRotation));
        }
        camera->SetFieldOfView(s.cameraRaceStartFOV);
    }
    // Called last, so listeners find both trucks and the camera already in place.
    Events::MonsterRaceFadeFinished.Call();
}

}  // namespace Tolvar::Application::Scenarios
