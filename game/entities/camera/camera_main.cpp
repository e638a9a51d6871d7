/*
 * Moves the game camera in two independent layers. Each late update the rig's own position is
 * pulled towards the car and the field of view towards its speed-based target, while game events
 * set or tween the camera node's framing below it. Framing changes first go through
 * StopCameraTweens, so an older tween cannot keep writing the same transform. The two flags
 * arbitrate between sources: isInCameraTrigger makes hold-boost events leave a trigger's framing
 * alone, and isFollowNewCar shields the garage view from settings changes. OnReset clears both and
 * restores the rest pose.
 */
#include "game/entities/camera/camera_main.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/mathf.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/levels_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"
#include "game/settings/application.h"

namespace Tolvar::Application::Entities {

using Engine::Ease;
using Engine::Vector3;
using Managers::StatesManager;
using State = StatesManager::State;
using Node = ::Tolvar::Entities::Node;

namespace {
const Settings::Application& Tuning() {
    return Managers::SettingsManager::settings();
}
}  // namespace

// The rig -----------------------------------------------------------------------------------------

void CameraMain::FindNodes() {
    // Searches again as long as either node is missing, so a hierarchy completed later is still
    // picked up. Without a holder the camera is null too, since it is looked for below it.
    if (holder && camera)
        return;
    Engine::Transform* h = GetTransform().Find("holder");
    Engine::Transform* c = h ? h->Find("camera") : nullptr;
    holder = h ? h->Object().GetComponent<Node>() : nullptr;
    camera = c ? c->Object().GetComponent<Node>() : nullptr;
}

void CameraMain::OnCreate() {
    Camera::OnCreate();
    FindNodes();
    // These are working copies of the settings: TweenDamping scales them, and OnReset and
    // OnSettingsChanged load them afresh.
    currentPositionDamping = positionDamping();
    currentRotationDamping = rotationDamping();
    UpdateCullingMask();
}

// Every handler added here has its removal in Unsubscribe. Change both lists together, or an event
// keeps a handler for a rig that has unsubscribed.
void CameraMain::Subscribe() {
    Camera::Subscribe();
    ::Tolvar::Events::Reset += {this, &CameraMain::OnReset};
    Events::MenuState += {this, &CameraMain::OnMenuState};
    Events::GameState += {this, &CameraMain::OnGameState};
    Events::StateChanged += {this, &CameraMain::OnStateChanged};
    Events::FinishState += {this, &CameraMain::OnFinishState};
    Events::ChestRoomState += {this, &CameraMain::OnChestRoomState};
    Events::SettingsChanged += {this, &CameraMain::OnSettingsChanged};
    Events::GarageOpenStarted += {this, &CameraMain::OnGarageOpenStarted};
    Events::LaunchStarted += {this, &CameraMain::OnLaunchStarted};
    Events::LaunchFinished += {this, &CameraMain::OnLaunchFinished};
    Events::ScenarioStopStarted += {this, &CameraMain::OnScenarioStopStarted};
    Events::ScenarioStopFinished += {this, &CameraMain::OnScenarioStopFinished};
    Events::CargoExploded += {this, &CameraMain::OnCargoExploded};
    Events::HoldBoostStarted += {this, &CameraMain::OnHoldBoostStarted};
    Events::HoldBoostPreFinished += {this, &CameraMain::OnHoldBoostPreFinished};
}

void CameraMain::Unsubscribe() {
    Camera::Unsubscribe();
    ::Tolvar::Events::Reset -= {this, &CameraMain::OnReset};
    Events::MenuState -= {this, &CameraMain::OnMenuState};
    Events::GameState -= {this, &CameraMain::OnGameState};
    Events::StateChanged -= {this, &CameraMain::OnStateChanged};
    Events::FinishState -= {this, &CameraMain::OnFinishState};
    Events::ChestRoomState -= {this, &CameraMain::OnChestRoomState};
    Events::SettingsChanged -= {this, &CameraMain::OnSettingsChanged};
    Events::GarageOpenStarted -= {this, &CameraMain::OnGarageOpenStarted};
    Events::LaunchStarted -= {this, &CameraMain::OnLaunchStarted};
    Events::LaunchFinished -= {this, &CameraMain::OnLaunchFinished};
    Events::ScenarioStopStarted -= {this, &CameraMain::OnScenarioStopStarted};
    Events::ScenarioStopFinished -= {this, &CameraMain::OnScenarioStopFinished};
    Events::CargoExploded -= {this, &CameraMain::OnCargoExploded};
    Events::HoldBoostStarted -= {this, &CameraMain::OnHoldBoostStarted};
    Events::HoldBoostPreFinished -= {this, &CameraMain::OnHoldBoostPreFinished};
}

Vector3 CameraMain::positionDamping() const {
    return Tuning().cameraPositionDamping;
}
Vector3 CameraMain::rotationDamping() const {
    return Tuning().cameraRotationDamping;
}
Vector3 CameraMain::finishGarageCarOffsetPosition() const {
    return Tuning().garage.offset;
}
Vector3 CameraMain::finishGarageCarOffsetRotation() const {
    return Tuning().garage.rotation;
}
// A player that exists but is not created counts as none, so callers need just one null test.
Player* CameraMain::player() const {
    Player* p = Managers::PlayerManager::player;
    return p && p->isCreated ? p : nullptr;
}
Car* CameraMain::car() const {
    return Managers::PlayerManager::GetPlayerCar();
}

float CameraMain::GetFieldOfView() const {
    const Engine::Camera* c = GetCamera();
    return c ? c->fieldOfView : baseFov;
}

void CameraMain::SetFieldOfView(float fov) {
    if (Engine::Camera* c = GetCamera())
        c->fieldOfView = fov;
}

// Framings ---------------------------------------------------------------------------------------

void CameraMain::StopCameraTweens() {
    // Looks the nodes up first, so a framing can be applied even before OnCreate has run; callers
    // test `camera` after this call for the same reason.
    FindNodes();
    if (!camera)
        return;
    camera->StopTweens(true, false);
    // The framing tweens are tagged with the camera node as their target, and this finds them by
    // it. A new framing tween without SetTarget(camera) would escape and fight the next one.
    Engine::Tweens::KillByTarget(camera, false);
}

void CameraMain::SetCameraState(const CameraState& s) {
    StopCameraTweens();
    if (!camera)
        return;
    camera->GetTransform().SetLocalPosition(s.offset);
    camera->GetTransform().SetLocalEulerAngles(s.rotation);
    SetFieldOfView(s.fov);
}

// Offset and rotation are local to the holder, so the framing travels with the rig and a shake
// adds to it. Position, rotation and field of view run as separate tweens with the same time and
// ease, and so stay in step.
void CameraMain::TweenCameraState(const CameraState& s, float time, Ease ease, bool timeScaleDependent) {
    StopCameraTweens();
    if (!camera)
        return;
    Engine::Transform* t = &camera->GetTransform();
    CameraMain* self = this;
    const bool unscaled = !timeScaleDependent;
    Engine::Tweens::To([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, s.offset, time)
        .SetEase(ease)
        .SetUpdate(unscaled)
        .SetTarget(camera);
    Engine::Tweens::ToRotation([t] { return t->LocalRotation(); },
                               [t](Engine::Quaternion q) { t->SetLocalRotation(q); }, s.rotation, time)
        .SetEase(ease)
        .SetUpdate(unscaled)
        .SetTarget(camera);
    Engine::Tweens::To([self] { return self->GetFieldOfView(); }, [self](float v) { self->SetFieldOfView(v); },
                       s.fov, time)
        .SetEase(ease)
        .SetUpdate(unscaled)
        .SetTarget(camera);
}

// Here the offset and rotation are world values, unlike in TweenCameraState. The camera stays a
// child of the rig, so the pose it reaches holds only while the rig stands still; the lucky box
// view can use it because LuckyBox is not a following state.
void CameraMain::MoveCameraWorldSpace(const CameraState& s, float time, Ease ease) {
    StopCameraTweens();
    if (!camera)
        return;
    Engine::Transform* t = &camera->GetTransform();
    CameraMain* self = this;
    Engine::Tweens::To([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, s.offset, time)
        .SetEase(ease)
        .SetTarget(camera);
    Engine::Tweens::ToRotation([t] { return t->Rotation(); }, [t](Engine::Quaternion q) { t->SetRotation(q); },
                               s.rotation, time)
        .SetEase(ease)
        .SetTarget(camera);
    Engine::Tweens::To([self] { return self->GetFieldOfView(); }, [self](float v) { self->SetFieldOfView(v); },
                       s.fov, time)
        .SetEase(ease)
        .SetTarget(camera);
}

// Scales both settings by a factor going from `start` to `finish`: with a setting of 0.1 and a
// factor of 0.5 the rig closes 0.05 of the gap per frame, and at 0 it stands still. Killing by id
// first leaves one damping tween at a time.
void CameraMain::TweenDamping(float time, float start, float finish) {
    Engine::Tweens::KillById(dampingTweenName);
    CameraMain* self = this;
    Engine::Tweens::Value(start, finish, time,
                          [self](float v) {
                              self->currentPositionDamping = self->positionDamping() * v;
                              self->currentRotationDamping = self->rotationDamping() * v;
                          })
        .SetId(dampingTweenName)
        .SetTarget(this);
}

// Covers this node's own sequence, tweens targeted at the rig such as the damping one, the
// camera's framing and the holder's shake. StopCameraTweens comes before the holder test because
// it also looks up the holder.
void CameraMain::StopTweens() {
    Node::StopTweens(true, false);
    Engine::Tweens::KillByTarget(this, false);
    StopCameraTweens();
    if (holder) {
        holder->StopTweens(true, false);
        Engine::Tweens::KillByTarget(holder, false);
    }
}

// Skips the damped approach and lands on the car in one step; with no car the rig stays where it
// is.
void CameraMain::JumpToCar() {
    if (Car* c = car())
        GetTransform().SetPosition(c->GetPosition());
}

// Per frame --------------------------------------------------------------------------------------

bool CameraMain::IsFollowingState() {
    switch (StatesManager::currentState) {
    case State::Menu:
    case State::Game:
    case State::Revive:
    case State::Rate:
    case State::ChestRoom:
        return true;
    // A running scenario at the finish leaves the rig where it stands. LuckyBox and Store fall to
    // the default and hold it still as well.
    case State::Finish:
        return !Managers::ScenariosManager::isScenarioRunning;
    default:
        return false;
    }
}

void CameraMain::LateUpdate() {
    Camera::LateUpdate();
    if (!isCreated || !IsFollowingState())
        return;
    UpdatePosition();
    UpdateField();
}

void CameraMain::UpdatePosition() {
    Player* p = player();
    Car* c = car();
    // With no current state the cast gives null, so following goes on.
    if (!p || !c || StatesManager::currentState == State::LuckyBox ||
        dynamic_cast<Character::Finish3*>(p->CurrentState()))
        return;
    const Vector3 at = GetTransform().Position();
    const Vector3 target = c->GetPosition();
    const Vector3 d = currentPositionDamping;
    // Each axis closes its own share of the gap. With a factor of 0.1 and a car standing 10 away,
    // the rig covers 1 in the first frame and 0.9 in the next.
    GetTransform().SetPosition({Engine::Mathf::Lerp(at.x, target.x, d.x), Engine::Mathf::Lerp(at.y, target.y, d.y),
                                Engine::Mathf::Lerp(at.z, target.z, d.z)});
}

// Runs on every followed frame, so a framing's own field of view is drawn back towards this target
// once set.
void CameraMain::UpdateField() {
    Car* c = car();
    if (!player() || !c)
        return;
    const bool boosted = c->IsBoosted() && c->IsAccelerationEnabled();
    float target = baseFov;
    if (boosted) {
        // At 30 of a cap of 40 the target is 60 + 20 * 0.75 = 75. A cap of zero or less counts as
        // full speed, which avoids the division and gives 80; speed beyond the cap adds nothing
        // more.
        const float cap = c->GetCurrentMaxSpeed();
        target += boostFovGain * std::min(cap > 0 ? c->GetCurrentSpeed() / cap : 1.0f, 1.0f);
    }
    // Widening takes 1% of the remaining gap per frame and returning takes 5%, so the view opens
    // slowly and closes faster: from 80 back to 60 the first frame gives 79.
    SetFieldOfView(Engine::Mathf::Lerp(GetFieldOfView(), target, boosted ? boostedFovLerp : fovLerp));
}

// Game states ------------------------------------------------------------------------------------

void CameraMain::OnReset() {
    isFollowNewCar = isInCameraTrigger = false;
    garageCharacterLerpedValue = 0;
    StopTweens();
    // Must follow StopTweens: a damping tween still running would overwrite these values, and one
    // cut short would leave them scaled.
    currentPositionDamping = positionDamping();
    currentRotationDamping = rotationDamping();
    // Framings are written to the camera below, so the holder's rest pose is plain zero offset and
    // no rotation.
    if (holder) {
        holder->GetTransform().SetLocalPosition({});
        holder->GetTransform().SetLocalRotation(Engine::Quaternion::Identity());
    }
}

void CameraMain::OnMenuState() {
    JumpToCar();
    GetTransform().SetRotation(Engine::Quaternion::Identity());
    SetCameraState(Tuning().menu);
}

void CameraMain::OnGameState() {
    // On a revived level the view cuts straight to the driving framing at the car; otherwise it
    // glides there from the current framing, regardless of time scale.
    if (Managers::ReviveManager::isCurrentLevelRevived) {
        SetCameraState(Tuning().game);
        JumpToCar();
        return;
    }
    TweenCameraState(Tuning().game, Tuning().cameraGameTransitionTime, Ease::InOutCubic, false);
}

void CameraMain::OnFinishState() {
    const auto& s = Tuning();
    if (Managers::LevelsManager::IsLevelFinished()) {
        // While a scenario runs at a won finish, its own framing is left in place; a lost level
        // takes the lose framing either way.
        if (!Managers::ScenariosManager::isScenarioRunning)
            TweenCameraState(s.finish, s.cameraFinishTransitionTime, Ease::InOutQuad, false);
        return;
    }
    TweenCameraState(s.lose, s.cameraFinishTransitionTime, Ease::InOutQuad, false);
}

void CameraMain::OnChestRoomState() {
    TweenCameraState(Tuning().chestRoom, Tuning().cameraFinishTransitionTime, Ease::InOutQuad, false);
}

void CameraMain::OnStateChanged() {
    if (StatesManager::currentState == State::LuckyBox)
        LuckyBoxStateEnter();
    // Done on every change of state, because entering and leaving Store both swap the whole mask.
    UpdateCullingMask();
}

void CameraMain::UpdateCullingMask() {
    Engine::Camera* c = GetCamera();
    if (!c)
        return;
    auto bit = [](const char* name) {
        const int layer = Engine::Layers::NameToLayer(name);
        // Layer 5 gives 1 << 5 = 32. An unknown name comes back negative and gives 0, which leaves
        // the masks below unaffected and avoids a negative shift.
        return layer >= 0 ? (1u << layer) : 0u;
    };
    if (StatesManager::currentState == State::Store)
        c->cullingMask = bit("Store") | bit("UI");
    else
        c->cullingMask = ~(bit("Store") | bit("ModelsRenderer"));
}

// The lucky box view: the settings' offset turned by the spawn point, looking along the track as
// the player last headed; the camera holds still for a second, then moves there.
void CameraMain::LuckyBoxStateEnter() {
    // Ends shakes and framing tweens even when there is no spawn point, in which case the view
    // just stays as it is.
    StopTweens();
    const Engine::Transform* spawn = Managers::LuckyBoxManager::GetLuckyBoxSpawnTransfrom();
    if (!spawn)
        return;
    const CameraState& box = Tuning().luckybox;
    CameraState view;
    view.offset = spawn->Position() + spawn->Rotation() * box.offset;
    view.rotation = box.rotation;
    // The heading is added to the configured yaw: a yaw of 10 with the player headed 90 degrees
    // from forward gives 100.
    if (const Entities::Player* p = Managers::PlayerManager::player)
        view.rotation.y += Vector3::SignedAngle(Vector3::Forward(), p->targetDirection, Vector3::Up());
    view.fov = box.fov;
    CameraMain* self = this;
    const float time = Tuning().cameraFinishTransitionTime;
    // The view is captured by value, so the move uses the spawn point and heading as they were on
    // entering the state.
    Delay(1.0f, [self, view, time] { self->MoveCameraWorldSpace(view, time, Ease::InOutQuad); });
    Sequence();
}

void CameraMain::OnSettingsChanged() {
    const auto& s = Tuning();
    switch (StatesManager::currentState) {
    case State::Game:
        SetCameraState(s.game);
        break;
    case State::Menu:
        SetCameraState(s.menu);
        break;
    case State::Finish:
        // Once the garage framing has taken over, reapplying the finish framing would pull the
        // camera off it.
        if (!isFollowNewCar)
            SetCameraState(Managers::LevelsManager::IsLevelFinished() ? s.finish : s.lose);
        break;
    default:
        break;
    }
    currentPositionDamping = positionDamping();
    currentRotationDamping = rotationDamping();
}

// The garage's show car joins with the garage; the framing towards the player car's block is
// made here already.
void CameraMain::OnGarageOpenStarted() {
    if (StatesManager::currentState == State::ChestRoom)
        return;
    CameraMain* self = this;
    // The car and its block are read when the delay ends, not when the event arrives.
    // isFollowNewCar is set before the block test, so it holds even if there is no block to frame.
    Delay(2.0f, [self] {
        self->isFollowNewCar = true;
        Car* c = self->car();
        const Generation::BlockInfo* block = c ? c->currentGroundElement : nullptr;
        if (!block || !self->camera)
            return;
        const Engine::Transform& b = block->GetTransform();
        const Vector3 p = b.Position() + b.Rotation() * self->finishGarageCarOffsetPosition();
        // Only the block's heading is added, to the yaw: a block turned by 90 with a configured
        // yaw of 20 gives 110. Pitch and roll come from the settings unchanged.
        const float a = Vector3::SignedAngle(Vector3::Forward(), b.Forward(), Vector3::Up());
        const Vector3 r = self->finishGarageCarOffsetRotation();
        self->StopCameraTweens();
        Engine::Transform* t = &self->camera->GetTransform();
        Engine::Tweens::To([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, p, 1.3f)
            .SetEase(Ease::OutSine)
            .SetTarget(self->camera);
        Engine::Tweens::ToRotation([t] { return t->Rotation(); }, [t](Engine::Quaternion q) { t->SetRotation(q); },
                                   {r.x, r.y + a, r.z}, 1.3f)
            .SetEase(Ease::OutSine)
            .SetTarget(self->camera);
    });
    Sequence();
}

// Drive events -----------------------------------------------------------------------------------

void CameraMain::OnLaunchStarted() {
    if (!holder)
        return;
    // Shaking the holder leaves the camera's local framing free to tween meanwhile. The loop has
    // no end of its own; OnLaunchFinished or StopTweens ends it.
    holder->Shake(1, 0.04f, 20, 1, false);
    holder->Loops();
    holder->Sequence();
}

void CameraMain::OnLaunchFinished() {
    if (holder) {
        holder->StopTweens(true, false);
        Engine::Tweens::KillByTarget(holder, false);
    }
}

void CameraMain::OnCargoExploded(Cargo*) {
    if (!holder)
        return;
    // No Loops call here, so unlike the launch shake this one plays once.
    holder->Shake(0.2f, 0.2f, 50, 10, false);
    holder->Sequence();
}

void CameraMain::OnHoldBoostStarted() {
    if (!isInCameraTrigger)
        TweenCameraState(Tuning().holdBoost, 1, Ease::OutCubic, false);
}

void CameraMain::OnHoldBoostPreFinished() {
    // The boost can end after the level has left Game; the state test then keeps the driving
    // framing from replacing that state's own.
    if (StatesManager::currentState == State::Game && !isInCameraTrigger)
        TweenCameraState(Tuning().game, 1, Ease::Linear, false);
}

void CameraMain::OnScenarioStopStarted() {
    const auto& s = Tuning();
    // Any scenario type other than Monster takes the bank framing. The chosen entry also carries
    // its own time and ease.
    const Settings::CameraMoveState& m =
        Managers::ScenariosManager::currentScenarioType == ScenarioType::Monster ? s.scenarioMonster : s.scenarioBank;
    TweenCameraState(m, m.time, static_cast<Ease>(m.ease), false);
}

void CameraMain::OnScenarioStopFinished() {
    // The driving framing returns only once the scenario as a whole is over, not at a stop
    // finishing while it still runs.
    if (Managers::ScenariosManager::isScenarioRunning)
        return;
    const auto& s = Tuning();
    TweenCameraState(s.game, s.cameraExitScenarioTransitionTime, static_cast<Ease>(s.cameraExitScenarioEase), false);
}

}  // namespace Tolvar::Application::Entities
