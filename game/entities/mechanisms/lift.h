#pragma once
// A lift: its pressure plate starts it. The platform (a kinematic rigid body carrying the road)
// moves by `liftPositionOffset` (block-local, turned by the lift's rotation) over `moveTime` with
// `moveEasing`; the pin turns by `pinRotationOffset` every half second meanwhile. While it moves
// the user has no control and the user's car stands still on it: instant stop, its speed
// arithmetic off (the car's on-lift flag), no body tilt, the lift's down force, and forward
// friction that holds fast. When the platform arrives everything is given back (the friction as
// saved, control with the finger's state restored) and LiftDeactivated is raised. A lift that
// runs when the level enters Finish deactivates at once; an idle one stays as it is.
//
// `HorizontalLift` moves sideways: it also takes the wheels' sideways friction away (so the car
// slides with the platform instead of fighting it) and gives it back on arrival.
//
// When created (again, from the pool) the block's stored values have put the platform and the pin
// back; the lift stops its tweens, drops any move still pending and waits for its plate.
#include "engine/core/quaternion.h"
#include "engine/physics/wheel_collider.h"
#include "engine/tween/ease.h"
#include "game/entities/car/car.h"
#include "game/entities/entity.h"

namespace Tolvar::Application::Entities {

class PushButton;

class Lift : public Entity {
public:
    static constexpr float pinRotationTime = 0.5f;
    static constexpr float holdingFriction = 5.0f;

    Node* pin = nullptr;
    Node* liftPlatform = nullptr;
    PushButton* pushButton = nullptr;
    Engine::Ease moveEasing = Engine::Ease::Linear;
    float moveTime = 0;
    Engine::Vector3 liftPositionOffset;
    Engine::Vector3 pinRotationOffset;

    bool isLiftActive = false;

    void OnCreate() override;
    void OnDestroy() override;
    void Subscribe() override;
    void Unsubscribe() override;

    virtual void OnPushButtonPressed();
    virtual void OnFinishState();
    virtual void ActivateLift();
    virtual void DeactivateLift();
    virtual LiftType GetLiftType() const { return LiftType::Vertical; }
    virtual void MoveLift();
    virtual void RotatePin();
    // Every value of the curve is 5: the wheels hold fast on the platform.
    virtual Engine::WheelFrictionCurve GetWheelForwardFriction() const;

protected:
    // The car the lift carries (the user's), if any.
    static Car* LiftedCar();
    virtual void OnCarLifted(Car& car);
    virtual void OnCarReleased(Car& car);

private:
    void StopMoving();
    void SettlePlatform();

    PushButton* subscribedButton = nullptr;  // the plate whose list holds the handler
    Car* liftedCar = nullptr;                // the car whose grip the lift saved
};

class HorizontalLift : public Lift {
public:
    LiftType GetLiftType() const override { return LiftType::Horizontal; }
    // All zero: the platform carries the car sideways without the tyres resisting.
    virtual Engine::WheelFrictionCurve GetWheelSidewaysFriction() const;

protected:
    void OnCarLifted(Car& car) override;
    void OnCarReleased(Car& car) override;
};

}  // namespace Tolvar::Application::Entities
