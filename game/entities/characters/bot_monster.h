#pragma once
// The opponent truck of the monster race: built on the bot truck, it waits in its lane (the x of
// the race settings' bot spawn) until the race starts, steers wherever it is (no block decides),
// and after winning moves back to the middle of the road.
#include "game/entities/characters/bot.h"

namespace Tolvar::Application::Settings {
class Monster;
}

namespace Tolvar::Application::Entities {

class BotMonster : public Bot {
public:
    class Crash : public HostedState<BotMonster, Bot::Crash> {};
    class Idle : public HostedState<BotMonster, Character::Idle> {};
    class InstantStop : public HostedState<BotMonster, Character::InstantStop> {};
    class Run : public HostedState<BotMonster, Bot::Run> {};

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    const SerializedBlockData* GetCarData() override;
    void SetStartState() override { SetState<Idle>(); }
    bool IsSteeringAvailable() override { return true; }

    virtual void OnMonsterRaceStarted();
    virtual void OnMonsterRaceBotWin();
    static const Settings::Monster& scenarioSettings();

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
