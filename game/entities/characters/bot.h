#pragma once
// A driver of the track's other cars: it follows the bot line of the blocks (points within 30 m)
// on a random bot car. Only its following and driving are here; where bots come from, how they
// start and what they do at a crash join with the bots themselves.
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

    void SetStartState() override { ChangeState<Run>(); }

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
