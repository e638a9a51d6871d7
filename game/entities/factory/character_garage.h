#pragma once
// The driver of the next car of the collection, waiting in the factory's garage bay behind the
// new-car door (made when the skin progress fills). Its car is the next car to unlock in its
// default skin, standing where the door says, facing the road; it enters no state of its own.
// When the door has opened it waits a second, drives out (throttle on, brakes off; from 0.8 s its
// steering turns to 50 degrees over half a second) and 1.3 s after setting off stops idling and
// raises NextCarAnimationShowFinished.
#include "engine/tween/tween.h"
#include "framework/managers/pool.h"
#include "game/entities/characters/character.h"

namespace Tolvar::Application::Entities {

class CharacterGarage : public Character, public IPoolable {
public:
    static constexpr float runDelay = 1.0f;
    static constexpr float steeringDelay = 0.8f;
    static constexpr float steeringDuration = 0.5f;
    static constexpr float steeringAngle = 50.0f;
    static constexpr float runDuration = 1.3f;

    // Driving out of the bay (no track points are followed).
    class Run : public HostedState<CharacterGarage, CharacterState> {
    public:
        void OnEnter(State* previous) override;
        void OnExit(State* next) override;
    };
    class Idle : public HostedState<CharacterGarage, Character::Idle> {};

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    const SerializedBlockData* GetCarData() override;
    void SetStartState() override {}
    void OnCreatePoints() override {}
    void UpdatePoints() override {}

    void OnGarageOpenFinished();

private:
    friend class Run;
    Engine::Sequence runSequence;
    Engine::Tween steeringTween;

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
