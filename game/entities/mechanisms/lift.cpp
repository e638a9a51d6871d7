/*
 * Runs one ride per press of the plate: ActivateLift takes control from the user, starts the
 * platform and pin tweens and then prepares the car. The platform's finish callback leads to
 * DeactivateLift, which undoes this; the finish state and destruction take the same way out if a
 * ride is on. `isLiftActive` guards both ends, so a second press or a second ending does nothing.
 */
#include "game/entities/mechanisms/lift.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/mechanisms/push_button.h"
#include "game/entities/mechanisms/settle.h"
#include "game/entities/mechanisms/turn.h"
#include "game/events/events.h"
#include "game/managers/control_manager.h"
#include "game/managers/player_manager.h"

namespace Tolvar::Application::Entities {

void Lift::SettlePlatform() {
    if (!liftPlatform)
        return;
    if (auto* body = liftPlatform->GetComponent<Engine::Rigidbody>())
        Settle(*body);
}

void Lift::OnCreate() {
    StopMoving();
    isLiftActive = false;
    // A pointer kept from an earlier ride must not reach the release step of the next one.
    liftedCar = nullptr;
    SettlePlatform();
}

void Lift::OnDestroy() {
    // Destruction in mid-ride must still hand back control and the car's friction, or both would
    // stay as the ride set them.
    if (isLiftActive)
        DeactivateLift();
    StopMoving();
}

void Lift::Subscribe() {
    if (pushButton && !subscribedButton) {
        pushButton->pushButtonPressed += {this, &Lift::OnPushButtonPressed};
        // The plate is remembered so that Unsubscribe removes the handler from the list that holds
        // it, even if `pushButton` has been changed since.
        subscribedButton = pushButton;
    }
    Events::FinishState += {this, &Lift::OnFinishState};
}

void Lift::Unsubscribe() {
    if (subscribedButton) {
        subscribedButton->pushButtonPressed -= {this, &Lift::OnPushButtonPressed};
        subscribedButton = nullptr;
    }
    Events::FinishState -= {this, &Lift::OnFinishState};
}

void Lift::OnPushButtonPressed() {
    ActivateLift();
}

void Lift::OnFinishState() {
    if (isLiftActive)
        DeactivateLift();
}

Car* Lift::LiftedCar() {
    return Managers::PlayerManager::GetPlayerCar();
}

void Lift::ActivateLift() {
    if (isLiftActive)
        return;
    // Set before anything else, so a press that comes in during the calls below is ignored.
    isLiftActive = true;
    Managers::ControlManager::DisableControl();
    MoveLift();
    RotatePin();
    liftedCar = LiftedCar();
    // Without a car the platform still makes its trip, and control still comes back at the end.
    if (liftedCar)
        OnCarLifted(*liftedCar);
    Events::LiftActivated.Call();
}

void Lift::DeactivateLift() {
    if (!isLiftActive)
        return;
    isLiftActive = false;
    Managers::ControlManager::EnableControl(true);
    // An early ending has to drop the queued finish callback too, or it could fire later and end a
    // newer ride.
    StopMoving();
    // Only the car whose grip was saved gets it back (a reset may have brought another).
    if (liftedCar && liftedCar == LiftedCar())
        OnCarReleased(*liftedCar);
    liftedCar = nullptr;
    Events::LiftDeactivated.Call();
}

void Lift::StopMoving() {
    if (liftPlatform)
        liftPlatform->StopTweens(true, false);
    if (pin)
        pin->StopTweens(true, false);
}

void Lift::MoveLift() {
    if (!liftPlatform)
        return;
    // The offset is added to where the platform is now, not to the lift's own position: from (2,
    // 1, 10) an offset of (0, 5, 0) on a lift turned only about y leads to (2, 6, 10).
    const Engine::Vector3 target =
        liftPlatform->GetTransform().Position() + GetTransform().Rotation() * liftPositionOffset;
    if (liftPlatform->GetComponent<Engine::Rigidbody>())
        liftPlatform->RBMove(target, moveTime, false).SetEase(moveEasing);
    else
        liftPlatform->Move(moveTime, target).SetEase(moveEasing);
    liftPlatform->Finish([this] { DeactivateLift(); });
    liftPlatform->Sequence();
}

void Lift::RotatePin() {
    if (!pin)
        return;
    // A turn by the offset every half second for as long as the platform moves (it stops with it).
    const float turns = moveTime > 0 ? moveTime / pinRotationTime : 1;
    // A 3 s move gives 3 / 0.5 = 6 turns, so an offset of 90 degrees becomes 540 over 3 s. With no
    // move time the factor is 1: one offset in half a second.
    TurnBy(*pin, pinRotationOffset * turns, pinRotationTime * turns);
}

Engine::WheelFrictionCurve Lift::GetWheelForwardFriction() const {
    Engine::WheelFrictionCurve c;
    c.extremumSlip = c.extremumValue = c.asymptoteSlip = c.asymptoteValue = c.stiffness = holdingFriction;
    return c;
}

void Lift::OnCarLifted(Car& car) {
    car.InstantStop();
    car.SetIsOnLift(true);
    car.SetCanUpdateBodiesTilt(false);
    car.SetLiftType(GetLiftType());
    // Saving must come before the change, or the release would restore the holding friction
    // instead of the car's own.
    car.SaveWheelsForwardFriction();
    car.ChangeWheelsForwardFriction(GetWheelForwardFriction());
}

void Lift::OnCarReleased(Car& car) {
    car.RestoreSavedWheelsForwardFriction();
    car.SetIsOnLift(false);
    car.SetCanUpdateBodiesTilt(true);
}

Engine::WheelFrictionCurve HorizontalLift::GetWheelSidewaysFriction() const {
    Engine::WheelFrictionCurve c;
    c.extremumSlip = c.extremumValue = c.asymptoteSlip = c.asymptoteValue = c.stiffness = 0;
    return c;
}

void HorizontalLift::OnCarLifted(Car& car) {
    Lift::OnCarLifted(car);
    // The sideways curve has its own save and restore, apart from the forward one handled by the
    // base class.
    car.SaveWheelsSidewaysFriction();
    car.ChangeWheelsSidewaysFriction(GetWheelSidewaysFriction());
}

void HorizontalLift::OnCarReleased(Car& car) {
    Lift::OnCarReleased(car);
    car.RestoreSavedWheelsSidewaysFriction();
}

}  // namespace Tolvar::Application::Entities
