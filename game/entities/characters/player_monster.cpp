/*
 * Sets the user's lane in the monster race from the scenario settings when the driver is created,
 * and at the finish picks a dead stop or a drive on to x 0 by the win checker's result.
 */
#include "game/entities/characters/player_monster.h"

#include "framework/managers/settings_manager.h"
#include "game/entities/car/car.h"
#include "game/managers/data_manager.h"
#include "game/scenarios/monster_win_checker.h"
#include "game/settings/scenario_settings.h"

namespace Tolvar::Application::Entities {

void PlayerMonster::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<Crash, Idle, InstantStop, Run>();
}

const Settings::Monster& PlayerMonster::scenarioSettings() {
    return ::Tolvar::Managers::SettingsManager::GetSettings<Settings::Monster>();
}

void PlayerMonster::OnCreate() {
    Player::OnCreate();
    SetSteeringTarget(scenarioSettings().spawnPlayerPosition.x);
}

const SerializedBlockData* PlayerMonster::GetCarData() {
    return Managers::DataManager::GetMonsterPlayerData();
}

void PlayerMonster::OnFinishState() {
    if (Scenarios::MonsterWinChecker::isBotWin) {
        ChangeState<InstantStop>();
        return;
    }
    // Throttle and brakes are set anew because the finger may have lifted before the line, and
    // that leaves the car braking with its throttle off.
    if (car) {
        car->EnableAcceleration();
        car->DisableBrakes();
    }
    SetSteeringTarget(0);
}

}  // namespace Tolvar::Application::Entities
