/*
 * Turns game events into state changes and car commands for the user's driver, and adapts the base
 * class's point following to it. Subscribe ties the handlers to the events; touches go on to the
 * current state, while finish, failure and cargo events choose the next one. In a frame the base
 * class picks targetPoint1 and targetPoint2, GetSteeringAngle turns the aim into an angle, and
 * UpdateWedge then uses the same two points to free a car that is stuck. The car can be null, so
 * handlers test it before use.
 */
#include "game/entities/characters/player.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/car/car.h"
#include "game/entities/skins/car_skin_controller.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/control_manager.h"
#include "game/managers/data_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/skin_manager.h"
#include "game/settings/car_settings.h"

namespace Tolvar::Application::Entities {

using Engine::Vector3;

// The event holds a handler that does nothing from construction on, before any other is added.
Player::Player() {
    onPointUnavailable += &Player::NoPointHandler;
}

// Inside this class the names mean Player's own nested states, which hide the Character states of
// the same names.
void Player::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<ScriptableMovement, ChestFinish, Crash, Finish1, Finish2, Finish3, Idle, Run>();
}

// A pooled player can be used again, so flags left from its last run are cleared, and before the
// base creation so that whatever this starts already sees them cleared.
void Player::OnCreate() {
    isInLoop = false;
    isWedgeTurning = false;
    Character::OnCreate();
}

// Each pair of object and method added here must be removed in Unsubscribe, or the event would go
// on calling a player that has unsubscribed. The leading :: on LevelFailed picks the Events
// directly inside Tolvar, whatever the bare name finds nearer.
void Player::Subscribe() {
    Character::Subscribe();
    SubscribeChildren();
    Events::PointerDown += {this, &Player::OnPointerDown};
    Events::PointerUp += {this, &Player::OnPointerUp};
    Events::FinishState += {this, &Player::OnFinishState};
    Events::ChestRoomState += {this, &Player::OnChestRoomState};
    Events::CargoUnloadFinished += {this, &Player::OnCargoUnloadFinished};
    ::Tolvar::Events::LevelFailed += {this, &Player::OnLevelFailed};
    Events::TutorialTriggerConnected += {this, &Player::OnTutorialTriggerConnected};
    Events::LaunchStartRequest += {this, &Player::OnLaunchStartRequest};
    Events::HoldBoostStarted += {this, &Player::OnHoldBoostStarted};
    Events::HoldBoostFinished += {this, &Player::OnHoldBoostFinished};
    Events::LiftDeactivated += {this, &Player::OnLiftDeactivated};
}

void Player::Unsubscribe() {
    Character::Unsubscribe();
    UnsubscribeChildren();
    Events::PointerDown -= {this, &Player::OnPointerDown};
    Events::PointerUp -= {this, &Player::OnPointerUp};
    Events::FinishState -= {this, &Player::OnFinishState};
    Events::ChestRoomState -= {this, &Player::OnChestRoomState};
    Events::CargoUnloadFinished -= {this, &Player::OnCargoUnloadFinished};
    ::Tolvar::Events::LevelFailed -= {this, &Player::OnLevelFailed};
    Events::TutorialTriggerConnected -= {this, &Player::OnTutorialTriggerConnected};
    Events::LaunchStartRequest -= {this, &Player::OnLaunchStartRequest};
    Events::HoldBoostStarted -= {this, &Player::OnHoldBoostStarted};
    Events::HoldBoostFinished -= {this, &Player::OnHoldBoostFinished};
    Events::LiftDeactivated -= {this, &Player::OnLiftDeactivated};
}

// Touches ----------------------------------------------------------------------------------------

void Player::OnPointerDown() {
    CharacterState* state = CurrentState();
    if (state && (Managers::ControlManager::IsControlAvailable() || state->IsDisableControlIgnore()))
        state->OnPointerDown();
}

// The release is tested at its own moment, not the press's: if control goes away while the finger
// is down, only a state that ignores this hears the release.
void Player::OnPointerUp() {
    CharacterState* state = CurrentState();
    if (state && (Managers::ControlManager::IsControlAvailable() || state->IsDisableControlIgnore()))
        state->OnPointerUp();
}

// Game flow --------------------------------------------------------------------------------------

bool Player::IsHoldBoostRunning() {
    // True also proves that the car exists, which OnLiftDeactivated relies on when it uses the car
    // without a test.
    return car && car->IsHoldBoostStarted();
}

void Player::OnFinishState() {
    if (!Managers::LevelsManager::IsLevelFinished())
        return;
    ChangeState<Finish1>();
    // The handler is called directly, so this car's boost ends without the event being raised for
    // other listeners.
    if (IsHoldBoostRunning())
        OnHoldBoostFinished();
    if (car)
        car->SetCanUpdateBodiesTilt(false);
}

void Player::OnLevelFailed(int, int) {
    // The opposite test to OnFinishState: a failure reported after the level is finished must not
    // replace the finish with a crash.
    if (Managers::LevelsManager::IsLevelFinished())
        return;
    ChangeState<Crash>();
    if (IsHoldBoostRunning())
        OnHoldBoostFinished();
}

// Unloading leads on to the drive away where a new car is shown or a lucky box follows: the
// car makes room in front of the factory.
void Player::OnCargoUnloadFinished() {
    // With neither condition true the player stays in its current state.
    if (Managers::SkinManager::IsProgressAccumulated() ||
        Managers::LuckyBoxManager::IsCurrentLevelHasLuckyBox())
        ChangeState<Finish3>();
}

void Player::OnChestRoomState() {
    ChangeState<ScriptableMovement>();
}

void Player::OnLaunchStartRequest() {
    if (car)
        car->PerformLaunch();
}

void Player::OnHoldBoostStarted() {
    if (car)
        car->StartHoldBoost();
}

void Player::OnHoldBoostFinished() {
    if (car)
        car->FinishHoldBoost();
}

void Player::OnLiftDeactivated() {
    // The end of a lift gives back the throttle and releases the brakes only during a hold boost;
    // otherwise it changes nothing here.
    if (IsHoldBoostRunning()) {
        car->EnableAcceleration();
        car->DisableBrakes();
    }
}

void Player::OnTutorialTriggerConnected() {
    if (!car)
        return;
    // The special settings are for the tutorial level alone, but the car is held, throttle off and
    // brakes on, on whichever level the trigger connects.
    if (Managers::LevelsManager::IsTutorialLevel())
        car->SetTutorialSettings();
    car->DisableAcceleration();
    car->EnableBrakes(false);
}

// Gives the block's rotation at targetPoint1, not an angle between the two points. When the block
// is missing, does not use player points for the camera or finds no rotation, the last one found
// is returned, so the result does not jump back to identity between blocks.
Engine::Quaternion Player::GetAngleBetweenTargetPoints() {
    const Generation::BlockInfo* block = GetCurrentBlock();
    if (block && block->usePlayerPointsForCamera) {
        const Engine::Quaternion q = block->GetRotationPoint(targetPoint1);
        if (!(q == Generation::BlockInfo::notFoundRotation))
            previousRotation = q;
    }
    return previousRotation;
}

// Character --------------------------------------------------------------------------------------

void Player::CreateCar() {
    Character::CreateCar();
    if (car && car->skinController) {
        if (const SkinUpgrades* upgrades = Managers::SkinManager::GetCurrentSkinUpgrades())
            car->skinController->SetSkin(*upgrades);
        // Runs even when there are no skin upgrades to apply.
        car->skinController->InitializeTubeParticles();
    }
}

const SerializedBlockData* Player::GetCarData() {
    return Managers::DataManager::GetCurrentCarData();
}

float Player::GetSpeedFactor() {
    // The car's upgrades quicken it as they raise the store's speed figure.
    const SkinUpgrades* upgrades = Managers::SkinManager::GetCurrentSkinUpgrades();
    // The factors multiply: 1.1 from the settings and 1.2 from the upgrades give 1.32, and without
    // upgrades 1.1 stands.
    return Managers::SettingsManager::settings().playerSpeedFactor *
           (upgrades ? upgrades->GetSpeedFactor() : 1.0f);
}

// The three collision handlers share one order: the base class reacts first, then the event for
// what was hit, then the common PlayerCrashed for listeners that need no cause. Both events go out
// on each report, whatever the base class did with it.
void Player::OnCollisionWithGround() {
    Character::OnCollisionWithGround();
    Events::PlayerCollisionWithGround.Call();
    Events::PlayerCrashed.Call();
}

void Player::OnCollisionWithRoad() {
    Character::OnCollisionWithRoad();
    Events::PlayerCollisionWithRoad.Call();
    Events::PlayerCrashed.Call();
}

void Player::OnCollisionWithCar() {
    Character::OnCollisionWithCar();
    Events::PlayerCollisionWithCar.Call();
    Events::PlayerCrashed.Call();
}

void Player::OnCreatePoints() {
    Character::OnCreatePoints();
    // Drops the rotation remembered from earlier points, which GetAngleBetweenTargetPoints would
    // otherwise still return.
    previousRotation = Engine::Quaternion::Identity();
}

void Player::OnPointUnavailable() {
    // The base class sets the fallback aim first, so the event's handlers already find the new
    // target points.
    Character::OnPointUnavailable();
    onPointUnavailable.Call();
}

void Player::OnCarChangedCurrentBlock() {
    Character::OnCarChangedCurrentBlock();
    // Other Player objects, a PlayerCabriolet among them, change blocks silently unless the
    // manager holds them as the player.
    if (Managers::PlayerManager::player == this)
        Events::PlayerChangedCurrentBlock.Call();
}

const std::vector<Vector3>* Player::GetPoints() {
    Generation::BlockInfo* block = GetCurrentBlock();
    return block ? block->GetPlayerPoints(GetTransform().Position()) : nullptr;
}

void Player::UpdateWedge() {
    Engine::Rigidbody* body = car ? car->GetBody() : nullptr;
    // An enabled throttle stands for the finger being down. Any failed condition ends a turn at
    // once, so it has to qualify afresh afterwards.
    if (!body || isInLoop || car->IsOnLift() || !car->IsAccelerationEnabled() || !car->IsAnyWheelGrounded()) {
        isWedgeTurning = false;
        return;
    }
    const Engine::Transform& t = car->GetTransform();
    // A factor of 0.5 aims at the middle of the two points: x of 2 and 4 give 3.
    const float factor = car->settings ? car->settings->targetPointsFactor : 0.5f;
    Vector3 aim = (targetPoint1 + targetPoint2) * factor - t.Position();
    Vector3 nose = t.Forward();
    aim.y = nose.y = 0;
    // The limit is on squared length, so an aim within 1 cm on the ground counts as none; a nose
    // pointing straight up or down has no ground direction either. The angle below would mean
    // nothing for them.
    if (aim.SqrMagnitude() < 1e-4f || nose.SqrMagnitude() < 1e-4f) {
        isWedgeTurning = false;
        return;
    }
    const float off = Vector3::SignedAngle(nose, aim, Vector3::Up());
    const float speed = car->GetCurrentSpeed();
    const bool standing = car->IsAllWheelsGrounded();
    // Starting and stopping have separate limits so the turn does not flicker. A car standing on
    // all wheels starts at 40 degrees off, keeps turning at 20 and stops at 9. The start takes
    // speed in either direction, but only forward speed ends the turn.
    if (!isWedgeTurning)
        isWedgeTurning = std::fabs(speed) < wedgeSpeed && (std::fabs(off) > wedgeAngle || !standing);
    else if (speed > wedgeDoneSpeed || (std::fabs(off) < wedgeDoneAngle && standing))
        isWedgeTurning = false;
    if (!isWedgeTurning)
        return;
    const Vector3 w = body->AngularVelocity();
    // Within the done angle a car with a wheel up stops turning but is still pushed. The yaw rate
    // is replaced, not added to, while the other two axes keep their values; at 1.5 radians per
    // second, going from 40 to 10 degrees off takes about 0.35 seconds.
    const float turn = std::fabs(off) < wedgeDoneAngle ? 0.0f : off > 0 ? wedgeTurnRate : -wedgeTurnRate;
    body->SetAngularVelocity({w.x, turn, w.z});
    // Up on the barrier the throttle has no grip (it needs every wheel down): the car scrabbles off
    // towards its aim.
    if (!standing)
        body->SetVelocity(body->Velocity() + aim.Normalized() * (wedgePush * Engine::Time::DeltaTime()));
}

float Player::GetSteeringAngle(Vector3 targetPoint) {
    if (!isInLoop)
        return Character::GetSteeringAngle(targetPoint);
    // Flattened into the car's own plane, so a point "above" the car upside down still steers.
    const Engine::Transform& t = GetTransform();
    // In local space y is the height above the car's plane, so setting it to zero keeps only
    // sideways and ahead: (3, 5, 3) becomes (3, 0, 3), 45 degrees off the nose. The angle is taken
    // around the car's own up, since the world's up is no guide in a loop.
    const Vector3 local = t.InverseTransformPoint(targetPoint);
    const Vector3 flat = t.TransformPoint(Vector3(local.x, 0, local.z));
    return Vector3::SignedAngle(t.Forward(), flat - t.Position(), t.Up());
}

}  // namespace Tolvar::Application::Entities
