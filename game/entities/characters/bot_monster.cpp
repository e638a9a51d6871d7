/*
 * Runs the race opponent on race events: it idles until MonsterRaceStarted, then drives as a bot
 * does, and changes its lane when it wins.
 */
#include "game/entities/characters/bot_monster.h"

#include "framework/managers/settings_manager.h"
#include "game/events/events.h"
#include "game/managers/data_manager.h"
#include "game/settings/scenario_settings.h"

namespace Tolvar::Application::Entities {

void BotMonster::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<Crash, Idle, InstantStop, Run>();
}

const Settings::Monster& BotMonster::scenarioSettings() {
    return ::Tolvar::Managers::SettingsManager::GetSettings<Settings::Monster>();
}

void BotMonster::OnCreate() {
    Character::OnCreate();
    // Must follow the base call, which ends by setting the steering target to 0 and would wipe the
    // lane.
    SetSteeringTarget(scenarioSettings().spawnBotPosition.x);
}

void BotMonster::Subscribe() {
    Bot::Subscribe();
    Events::MonsterRaceStarted += {this, &BotMonster::OnMonsterRaceStarted};
    Events::MonsterRaceBotWin += {this, &BotMonster::OnMonsterRaceBotWin};
}

void BotMonster::Unsubscribe() {
    Bot::Unsubscribe();
    Events::MonsterRaceStarted -= {this, &BotMonster::OnMonsterRaceStarted};
    Events::MonsterRaceBotWin -= {this, &BotMonster::OnMonsterRaceBotWin};
}

const SerializedBlockData* BotMonster::GetCarData() {
    return Managers::DataManager::GetMonsterBotData();
}

void BotMonster::OnMonsterRaceStarted() {
    // Entering Run switches acceleration on and releases the brakes that Idle applied.
    SetState<Run>();
}

void BotMonster::OnMonsterRaceBotWin() {
    // Takes effect through ResetPoints, which applies the sideways offset when there is no point
    // to follow off a rotary block.
    SetSteeringTarget(0);
}

}  // namespace Tolvar::Application::Entities
