#pragma once
// The user's driver of the monster race, on the monster truck, in its lane (the x of the race
// settings' player spawn). It hears no touch before the countdown gives control. At the finish it
// stops dead if the bot won, else it drives on to the middle of the road (onto the pedestal).
#include "game/entities/characters/player.h"

namespace Tolvar::Application::Settings {
class Monster;
}

namespace Tolvar::Application::Entities {

class PlayerMonster : public Player {
public:
    class Crash : public HostedState<PlayerMonster, Player::Crash> {};
    class Idle : public HostedState<PlayerMonster, Player::Idle> {
    public:
        bool IsDisableControlIgnore() override { return false; }
    };
    class InstantStop : public HostedState<PlayerMonster, Character::InstantStop> {};
    class Run : public HostedState<PlayerMonster, Player::Run> {};

    void OnCreate() override;
    const SerializedBlockData* GetCarData() override;
    void OnFinishState() override;
    static const Settings::Monster& scenarioSettings();

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
