/*
 * Gives the race's blocks their reactions to events and triggers. The stadium and finish keep
 * driving lines closed until the scenario is accepted or a winner is known, and the finish camera
 * and the pedestal stage the ending: one works out a view past the end of the level, the other
 * stops the arriving car and raises it. The traffic light follows the countdown's ticks, and the
 * idle truck switches between smoke and boost as the player stops. Parts that listen to events
 * pair each subscription with a removal in Unsubscribe.
 */
#include "game/scenarios/monster_blocks.h"

#include "engine/core/mathf.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "framework/events/events.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/entities/particle.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/scenarios/monster_win_checker.h"
#include "game/scenarios/scenario.h"
#include "game/settings/camera_state.h"

namespace Tolvar::Application::Scenarios {

using Engine::Quaternion;
using Engine::Vector3;

namespace {
Generation::BlockInfo* BlockOf(Engine::SceneObject& object) {
    return object.GetComponentInParent<Generation::BlockInfo>(true);
}
}  // namespace

// Stadium -----------------------------------------------------------------------------------------

void MonsterBlockStadium::OnCreate() {
    Entity::OnCreate();
    // The line stays closed until OnScenarioAccepted; without a block around it the stadium does
    // nothing here.
    if (Generation::BlockInfo* block = BlockOf(Object()))
        block->DisablePlayerPoints();
}

void MonsterBlockStadium::Subscribe() {
    Entity::Subscribe();
    Events::ScenarioAccepted += {this, &MonsterBlockStadium::OnScenarioAccepted};
}

void MonsterBlockStadium::Unsubscribe() {
    Entity::Unsubscribe();
    Events::ScenarioAccepted -= {this, &MonsterBlockStadium::OnScenarioAccepted};
}

void MonsterBlockStadium::OnScenarioAccepted() {
    if (Generation::BlockInfo* block = BlockOf(Object()))
        block->EnablePlayerPoints();
}

// Finish ------------------------------------------------------------------------------------------

void MonsterBlockFinish::OnCreate() {
    Entity::OnCreate();
    if (Generation::BlockInfo* block = BlockOf(Object())) {
        // Both lines begin closed, so that OnLevelFinished can open just the winner's.
        block->DisableBotPoints();
        block->DisablePlayerPoints();
    }
}

void MonsterBlockFinish::Subscribe() {
    Entity::Subscribe();
    ::Tolvar::Events::LevelFinished += {this, &MonsterBlockFinish::OnLevelFinished};
}

void MonsterBlockFinish::Unsubscribe() {
    Entity::Unsubscribe();
    ::Tolvar::Events::LevelFinished -= {this, &MonsterBlockFinish::OnLevelFinished};
}

void MonsterBlockFinish::OnLevelFinished(int) {
    Generation::BlockInfo* block = BlockOf(Object());
    if (!block)
        return;
    // Each flag opens its own line, and with neither set both stay closed. The win checker's flags
    // have to be set by the time this handler runs.
    if (MonsterWinChecker::isPlayerWin)
        block->EnablePlayerPoints();
    if (MonsterWinChecker::isBotWin)
        block->EnableBotPoints();
}

// Finish camera -----------------------------------------------------------------------------------

void MonsterCameraFinish::Subscribe() {
    Entity::Subscribe();
    ::Tolvar::Events::LevelFinished += {this, &MonsterCameraFinish::OnLevelFinished};
}

void MonsterCameraFinish::Unsubscribe() {
    Entity::Unsubscribe();
    ::Tolvar::Events::LevelFinished -= {this, &MonsterCameraFinish::OnLevelFinished};
}

void MonsterCameraFinish::OnLevelFinished(int) {
    Entities::CameraMain* camera = Scenario::GetCamera();
    if (!camera)
        return;
    Entities::Car* car = Managers::PlayerManager::GetPlayerCar();
    Generation::BlockInfo* current = car ? car->currentGroundElement : nullptr;
    // The direction of the track comes from the ground under the player's car. With no car or no
    // ground it falls back to no rotation, so the level's length is laid along +Z.
    const Quaternion along = current ? current->GetTransform().Rotation() : Quaternion::Identity();
    const Generation::BlockInfo* own = BlockOf(Object());
    const Quaternion block = own ? own->GetTransform().Rotation() : Quaternion::Identity();
    Entities::Player* player = Managers::PlayerManager::GetPlayer();
    const Vector3 direction = player ? player->GetTargetDirection() : Vector3(0, 0, 1);
    // The player's heading as an angle around the up axis, 0 for +Z, which is also the fallback
    // without a player. It is added to the yaw below so the view turns with the track.
    const float a = Vector3::SignedAngle(Vector3(0, 0, 1), direction, Vector3(0, 1, 0));
    Entities::CameraMain::CameraState state;
    // The scenario's position, plus the level's length along the track, plus this block's own
    // offset. With nothing turned, a start at z 100, a length of 200 and an offset of (5, 8, -10)
    // give (5, 8, 290).
    state.offset = Managers::ScenariosManager::currentScenarioPosition +
                   along * Vector3(0, 0, Managers::LevelsManager::GetLevelLength()) + block * offset;
    state.rotation = {rotation.x, rotation.y + a, rotation.z};
    state.fov = fov;
    camera->MoveCameraWorldSpace(state, time, Engine::EaseFromNumber(easing));
}

// Pedestal ----------------------------------------------------------------------------------------

void MonsterPedestalLift::OnCreate() {
    Entity::OnCreate();
    car = nullptr;
    isLifted = false;
}

void MonsterPedestalLift::OnDestroy() {
    Entity::OnDestroy();
    // The lift's tweens carry this object as target; left running they would go on moving the
    // pedestal and the car's body after the end.
    Engine::Tweens::KillByTarget(this);
    car = nullptr;
}

void MonsterPedestalLift::OnTriggerEnter(Engine::Collider& other) {
    // The first car to enter is kept and later ones are ignored. A collider that belongs to no car
    // leaves the pointer null, so the next entry is tried again.
    if (car || !isCreated)
        return;
    car = other.Object().GetComponentInParent<Entities::Car>(true);
}

void MonsterPedestalLift::OnTriggerExit(Engine::Collider& other) {
    // Leaving counts only before the lift and only for the car being tracked. Once lifted, the
    // pointer stays set, which also keeps OnTriggerEnter from taking another car.
    if (!isLifted && car && other.Object().GetComponentInParent<Entities::Car>(true) == car)
        car = nullptr;
}

void MonsterPedestalLift::FixedUpdate() {
    if (!car || isLifted || !pedestal)
        return;
    // Measured along the pedestal's own forward, so the rule holds however the track turned.
    const Engine::Transform& p = pedestal->GetTransform();
    // Negative before the pedestal's centre and positive past it; sideways distance does not
    // count. With the pedestal at z 50 facing +Z, a car at (3, 0, 52) is 2 ahead.
    const float ahead = Vector3::Dot(car->GetPosition() - p.Position(), p.Forward());
    if (ahead >= passDistance)
        Lift();
}

void MonsterPedestalLift::Lift() {
    // Set first, so FixedUpdate starts the lift once and OnTriggerExit no longer clears the car.
    isLifted = true;
    // A copy for the completion callback, as the member may be cleared in OnDestroy.
    Entities::Car* lifted = car;
    if (Entities::Character* driver = lifted->GetCharacter())
        driver->ChangeState<Entities::Character::InstantStop>();
    // Saving has to come before zeroing, or the later restore would bring back zero grip. Without
    // sideways grip the wheels do not resist being drawn to the centre and turned.
    lifted->SaveWheelsSidewaysFriction();
    lifted->ChangeWheelsSidewaysFriction(Engine::WheelFrictionCurve{0, 0, 0, 0, 0});
    Engine::Transform& p = pedestal->GetTransform();
    // Taken before the pedestal starts to rise, so both the car's centring and the final height
    // are measured from where it stood.
    const Vector3 target = p.Position();
    const Quaternion turned = Quaternion::Euler(0, liftRotatation, 0);
    if (Engine::Rigidbody* body = lifted->GetBody()) {
        body->MoveRotation(turned);
        // Only x and z are tweened. The height is read from the body afresh at each step, so this
        // tween does not hold the car down while the pedestal rises.
        Engine::Tweens::To([body] { return Engine::Vector2(body->Position().x, body->Position().z); },
                           [body](Engine::Vector2 v) {
                               const Vector3 at = body->Position();
                               body->MovePosition({v.x, at.y, v.y});
                           },
                           Engine::Vector2(target.x, target.z), liftTime)
            .SetTarget(this)
            .OnComplete([lifted] { lifted->RestoreSavedWheelsSidewaysFriction(); });
    }
    Engine::Tweens::ToRotation([&p] { return p.Rotation(); }, [&p](Quaternion q) { p.SetRotation(q); },
                               Vector3(0, liftRotatation, 0), liftTime)
        .SetTarget(this);
    // Ends liftOffsetY above the starting height: from y 1 with an offset of 2 it stops at 3, over
    // the same time as the turn.
    Engine::Tweens::To([&p] { return p.Position(); }, [&p](Vector3 v) { p.SetPosition(v); },
                       target + Vector3(0, liftOffsetY, 0), liftTime)
        .SetTarget(this);
}

// Traffic light -----------------------------------------------------------------------------------

namespace {
void Tint(::Tolvar::Entities::Node* flash, Engine::Color color) {
    if (!flash)
        return;
    if (auto* renderer = flash->Object().GetComponent<Engine::Renderer>()) {
        // A property block colours this one renderer and leaves the material it shares with others
        // unchanged.
        Engine::MaterialPropertyBlock block;
        block.SetColor("_BaseColor", color);
        renderer->SetPropertyBlock(block);
    }
}
}  // namespace

void MonsterTrafficLight::OnCreate() {
    Entity::OnCreate();
    // Red, yellow, green is the index order that Show and IsOn get by casting the colour, so the
    // lamp lists must follow it as well.
    const Engine::Color colors[] = {redFlashColor, yellowFlashColor, greenFlashColor};
    for (size_t i = 0; i < 3; ++i) {
        // A list may hold fewer than three lamps; the missing ones are skipped.
        if (i < leftFlashLights.size())
            Tint(leftFlashLights[i], colors[i]);
        if (i < rightFlashLights.size())
            Tint(rightFlashLights[i], colors[i]);
    }
    Show(TrafficLightColor::Red);
}

void MonsterTrafficLight::Subscribe() {
    Entity::Subscribe();
    Events::MonsterRaceStartTimerTicked += {this, &MonsterTrafficLight::OnMonsterRaceStartTimerTicked};
}

void MonsterTrafficLight::Unsubscribe() {
    Entity::Unsubscribe();
    Events::MonsterRaceStartTimerTicked -= {this, &MonsterTrafficLight::OnMonsterRaceStartTimerTicked};
}

void MonsterTrafficLight::OnMonsterRaceStartTimerTicked(int seconds) {
    // The tick for 3 has no branch, so the red set in OnCreate stays lit through the first second.
    if (seconds == 2 || seconds == 1)
        Show(TrafficLightColor::Yellow);
    else if (seconds == 0)
        Show(TrafficLightColor::Green);
}

void MonsterTrafficLight::Show(TrafficLightColor color) {
    for (size_t i = 0; i < 3; ++i) {
        // All three lamps are set on each call, so the one lit before goes out without being
        // remembered.
        const bool on = static_cast<size_t>(color) == i;
        if (i < lightsRenderers.size() && lightsRenderers[i]) {
            Engine::MaterialPropertyBlock block;
            // The lit lamp gets plain white, which IsOn later recognises by its red channel.
            block.SetColor("_BaseColor", on ? Engine::Color(1, 1, 1, 1) : offColor);
            lightsRenderers[i]->SetPropertyBlock(block);
        }
        for (auto* list : {&leftFlashLights, &rightFlashLights})
            if (i < list->size() && (*list)[i])
                (*list)[i]->Object().SetActive(on);
    }
}

bool MonsterTrafficLight::IsOn(TrafficLightColor color) const {
    const size_t i = static_cast<size_t>(color);
    // The left flash answers first, since Show switches it on and off with the colour; the lamp's
    // renderer is asked only when that flash is absent.
    if (i < leftFlashLights.size() && leftFlashLights[i])
        return leftFlashLights[i]->Object().ActiveSelf();
    if (i < lightsRenderers.size() && lightsRenderers[i]) {
        Engine::MaterialPropertyBlock block;
        lightsRenderers[i]->GetPropertyBlock(block);
        // Show writes a red of 1.0 for a lit lamp, just above the limit. A block without the
        // colour reads as offColor.
        return block.GetColor("_BaseColor", offColor).r > 0.99f;
    }
    return false;
}

// Idle truck --------------------------------------------------------------------------------------

void MonsterCarIdleTubeParticlesController::OnCreate() {
    Entity::OnCreate();
    // The truck begins idle, with its smoke on and its boost off.
    SetSmoke(true);
}

void MonsterCarIdleTubeParticlesController::Subscribe() {
    Entity::Subscribe();
    Events::ScenarioStopStarted += {this, &MonsterCarIdleTubeParticlesController::OnScenarioStopStarted};
    Events::ScenarioStopFinished += {this, &MonsterCarIdleTubeParticlesController::OnScenarioStopFinished};
}

void MonsterCarIdleTubeParticlesController::Unsubscribe() {
    Entity::Unsubscribe();
    Events::ScenarioStopStarted -= {this, &MonsterCarIdleTubeParticlesController::OnScenarioStopStarted};
    Events::ScenarioStopFinished -= {this, &MonsterCarIdleTubeParticlesController::OnScenarioStopFinished};
}

void MonsterCarIdleTubeParticlesController::OnScenarioStopStarted() {
    SetSmoke(false);
}

void MonsterCarIdleTubeParticlesController::OnScenarioStopFinished() {
    // Smoke returns only if the stop ended with no scenario running; otherwise the boost begun at
    // the stop goes on.
    if (!Managers::ScenariosManager::isScenarioRunning)
        SetSmoke(true);
}

void MonsterCarIdleTubeParticlesController::SetSmoke(bool smoke) {
    // The two groups are always switched oppositely, so one emits while the other rests. Empty
    // entries are skipped.
    for (Entities::Particle* p : smokeParticles)
        if (p)
            p->SetEmission(smoke);
    for (Entities::Particle* p : boostParticles)
        if (p)
            p->SetEmission(!smoke);
}

}  // namespace Tolvar::Application::Scenarios
