#pragma once
// A driver of the track's other cars: it follows the bot line of the blocks (points within 30 m)
// on a random bot car, built where the bot was placed. It drives off at once and brakes for good
// the moment the user crashes, however far away it is.
#include "framework/managers/pool.h"
#include "game/entities/characters/character.h"

namespace Tolvar::Application::Entities {

class Bot : public Character, public IPoolable {
public:
    class Crash : public HostedState<Bot, Character::Crash> {};
    class Run : public HostedState<Bot, Character::Run> {
    public:
        void OnEnter(State* previous) override;
        void Update() override;
    };

    void Subscribe() override;
    void Unsubscribe() override;

    virtual void OnPlayerCrashed();

    // The car is built at the bot's own place (its world pose) beside it, and the bot rides it.
    void CreateCar() override;
    void ParentCar() override;
    void SetStartState() override { SetState<Run>(); }

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
