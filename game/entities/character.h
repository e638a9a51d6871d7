#pragma once
// A driver: a state machine riding on its car. So far what the car needs of it — its speed
// factor, its travel direction, the crash reports and the driving states with their base
// behaviour; creating the car from data and following the track's points join here.
#include "engine/core/vector.h"
#include "framework/states/state.h"
#include "framework/states/state_machine.h"

namespace Tolvar {
class PoolableBlock;
}

namespace Tolvar::Application::Entities {

class Car;
class Character;

class CharacterState : public HostedState<Character> {
public:
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    // True: the state hears touches even while control is not available.
    virtual bool IsDisableControlIgnore() { return false; }
};

class Character : public StateMachine<CharacterState> {
public:
    class ScriptableMovement : public CharacterState {};
    class ChestFinish : public CharacterState {};
    class Crash : public CharacterState {
    public:
        void OnEnter(State* previous) override;
    };
    class Finish1 : public CharacterState {};
    class Finish2 : public CharacterState {
    public:
        void Update() override;
    };
    class Finish3 : public CharacterState {};
    class Idle : public CharacterState {
    public:
        void OnEnter(State* previous) override;
        void Update() override;
    };
    class InstantStop : public CharacterState {
    public:
        void OnEnter(State* previous) override;
    };
    class Run : public CharacterState {};

    PoolableBlock* carBlock = nullptr;
    Car* car = nullptr;
    Engine::Vector3 targetDirection{0, 0, 1};

    virtual Car* GetCar() { return car; }
    virtual float GetSpeedFactor() { return 1.0f; }
    virtual Engine::Vector3 GetTargetDirection() { return targetDirection; }
    virtual void SetTargetDirection(Engine::Vector3 direction) { targetDirection = direction; }
    virtual void OnCollisionWithGround() { ChangeState<Crash>(); }
    virtual void OnCollisionWithRoad() { ChangeState<Crash>(); }
    virtual void OnCollisionWithCar() { ChangeState<Crash>(); }

    // Whether the current state is a Run or a Finish1 state (subclasses' states of those names
    // derive from them), the states in which the car can crash.
    bool IsInRunOrFinish1State();

    // Destroying the driver returns its car's block to its pool.
    void OnDestroy() override;

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
