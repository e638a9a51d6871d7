#pragma once
// The user's driver. It follows the player line of the blocks (points within 13 m), drives only
// while the finger is down in the Game state, and plays the level's end: Finish1 rolls the car to
// a stop 49.5 m past the last block it reached, Finish2 holds it there, Finish3 drives it away.
//
// Touches reach the current state only while control is available (ControlManager), or when the
// state hears them regardless: the idle player hears the first touch once the cargo is loaded.
#include "engine/core/quaternion.h"
#include "framework/events/event.h"
#include "framework/managers/pool.h"
#include "game/entities/characters/character.h"

namespace Tolvar::Application::Entities {

class Player : public Character, public IPoolable {
public:
    bool IsUser() const override { return true; }
    class ScriptableMovement : public HostedState<Player, Character::ScriptableMovement> {
    public:
        void OnEnter(State* previous) override;
        void OnExit(State* next) override;
        void Update() override;
        void OnPointLost();
    };
    class ChestFinish : public HostedState<Player, Character::ChestFinish> {
    public:
        void OnEnter(State* previous) override;
        void Update() override;
    };
    class Crash : public HostedState<Player, Character::Crash> {};
    class Finish1 : public HostedState<Player, Character::Finish1> {
    public:
        static constexpr float distanceBetweenFinishAndTone = 49.5f;
        static constexpr float velocityInterpolationStep = 0.012f;
        float tonePosition = 0;
        float velocityInterpolation = 0;
        void OnEnter(State* previous) override;
        void Update() override;
    };
    class Finish2 : public HostedState<Player, Character::Finish2> {
    public:
        void OnEnter(State* previous) override;
    };
    class Finish3 : public HostedState<Player, Character::Finish3> {
    public:
        static constexpr float destroyDelay = 5.0f;
        // Making room for the next car, which comes out of the factory's door straight ahead and
        // turns to its right: the user's car turns off to its own right for a while, then runs on.
        static constexpr float asideSteering = 30.0f;
        static constexpr float asideSeconds = 1.2f;
        static constexpr float straightenSeconds = 0.4f;
        void OnEnter(State* previous) override;
    };
    class Idle : public HostedState<Player, Character::Idle> {
    public:
        void OnPointerDown() override;
        bool IsDisableControlIgnore() override;
    };
    class Run : public HostedState<Player, Character::Run> {
    public:
        void OnEnter(State* previous) override;
        void OnPointerDown() override;
        void OnPointerUp() override;
        void Update() override;
    };

    bool isInLoop = false;
    Event<> onPointUnavailable{"onPointUnavailable"};
    Engine::Quaternion previousRotation = Engine::Quaternion::Identity();

    Player();

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;

    void SetIsInLoop(bool value) { isInLoop = value; }
    bool IsInLoop() const { return isInLoop; }

    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnFinishState();
    virtual void OnChestRoomState();
    virtual void OnCargoUnloadFinished();
    virtual void OnLevelFailed(int level, int score);
    virtual void OnLaunchStartRequest();
    virtual void OnHoldBoostStarted();
    virtual void OnHoldBoostFinished();
    virtual void OnLiftDeactivated();
    virtual Engine::Quaternion GetAngleBetweenTargetPoints();
    virtual void OnTutorialTriggerConnected();

    // Character.
    void CreateCar() override;
    const SerializedBlockData* GetCarData() override;
    float GetSpeedFactor() override;
    void OnCollisionWithGround() override;
    void OnCollisionWithRoad() override;
    void OnCollisionWithCar() override;
    void OnCreatePoints() override;
    void OnPointUnavailable() override;
    void OnCarChangedCurrentBlock() override;
    float GetPointsFindDistace() override { return 3.0f; }
    float GetPositionDistace() override { return 10.0f; }
    const std::vector<Engine::Vector3>* GetPoints() override;
    bool IsSteeringAvailable() override { return isSteeringAvailable; }
    bool IsAimAlongTheLine() override { return !isInLoop; }
    float GetSteeringAngle(Engine::Vector3 targetPoint) override;

    // Whether the hold boost runs on the car.
    bool IsHoldBoostRunning();

    // Getting going again from a stop against the barrier. The throttle pushes the car along its
    // nose, into the barrier, and wheels at full lock turn nothing at a standstill; a car with a
    // wheel up on the barrier gets no push at all (that needs every wheel down). Held so, it would
    // stand there for ever. So while the finger is down and the car stands (below wedgeSpeed
    // along its nose, off a lift) with its aim more than wedgeAngle off its nose or a wheel off
    // the road, it turns towards its aim at wedgeTurnRate and, with a wheel off the road, is
    // pushed towards it at wedgePush, until it is down on all its wheels with its aim within
    // wedgeDoneAngle or has picked up wedgeDoneSpeed. Called every Run frame after the steering.
    static constexpr float wedgeSpeed = 1.0f;
    static constexpr float wedgeAngle = 35.0f;
    static constexpr float wedgeDoneAngle = 10.0f;
    static constexpr float wedgeDoneSpeed = 4.0f;
    static constexpr float wedgeTurnRate = 1.5f;  // radians per second
    static constexpr float wedgePush = 4.0f;      // m/s²
    bool isWedgeTurning = false;
    void UpdateWedge();

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;

private:
    static void NoPointHandler() {}
};

}  // namespace Tolvar::Application::Entities
