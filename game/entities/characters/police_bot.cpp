/*
 * Runs the chase as a few states fed by the distance to the user and by two events. While a
 * scenario runs, Idle checks the distance on each update and hands over to Run, which drives
 * through the bot base and then trims the speed when close. The scenario stop turns the bot to the
 * user's travel direction, and the won level puts it in Finish1. Both handlers are attached in
 * Subscribe and have to be detached in Unsubscribe.
 */
#include "game/entities/characters/police_bot.h"

#include "engine/core/transform.h"
#include "framework/events/events.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/data_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/scenarios_manager.h"

namespace Tolvar::Application::Entities {

using Managers::PlayerManager;

void PoliceBot::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<Crash, Finish1, Idle, Run>();
}

void PoliceBot::Subscribe() {
    Bot::Subscribe();
    Events::ScenarioStopStarted += {this, &PoliceBot::OnScenarioStopStarted};
    ::Tolvar::Events::LevelSucceed += {this, &PoliceBot::OnLevelSucceed};
}

void PoliceBot::Unsubscribe() {
    Bot::Unsubscribe();
    Events::ScenarioStopStarted -= {this, &PoliceBot::OnScenarioStopStarted};
    ::Tolvar::Events::LevelSucceed -= {this, &PoliceBot::OnLevelSucceed};
}

const SerializedBlockData* PoliceBot::GetCarData() {
    return Managers::DataManager::GetPoliceCar();
}

const std::vector<Engine::Vector3>* PoliceBot::GetPoints() {
    Generation::BlockInfo* block = GetCurrentBlock();
    // The block chooses the points by the bot's own position; null comes back while the bot has no
    // current block.
    return block ? block->GetPolicePoints(GetTransform().Position()) : nullptr;
}

void PoliceBot::OnScenarioStopStarted() {
    if (Player* player = PlayerManager::GetPlayer())
        SetTargetDirection(player->GetTargetDirection());
}

void PoliceBot::OnLevelSucceed(int, int) {
    SetState<Finish1>();
}

bool PoliceBot::HasToChasePlayer() {
    Player* player = PlayerManager::GetPlayer();
    if (!player || !player->isCreated)
        return false;
    // Strictly greater: at exactly 30 m an idle bot keeps waiting.
    return Engine::Vector3::Distance(player->GetTransform().Position(), GetTransform().Position()) >
           distanceToStartChasePlayer;
}

void PoliceBot::Idle::Update() {
    Character::Idle::Update();
    if (Managers::ScenariosManager::isScenarioRunning && host->HasToChasePlayer())
        host->ChangeState<Run>();
}

void PoliceBot::Run::OnEnter(State* previous) {
    Bot::Run::OnEnter(previous);
    Car* playerCar = PlayerManager::GetPlayerCar();
    // Worked out once on entry, so a later change of the user's cap counts only when Run is
    // entered again. A cap of 40 gives 12; with no player car the result is 0.
    maxSpeedOnPlayerTail = (playerCar ? playerCar->GetMaxSpeed() : 0.0f) * tailSpeedShare;
}

void PoliceBot::Run::Update() {
    Bot::Run::Update();
    UpdateSpeed();
}

float PoliceBot::Run::GetDistanceToPlayer() {
    Player* player = PlayerManager::GetPlayer();
    // A distance far beyond any threshold, so a missing player never counts as close and the bot
    // keeps its speed.
    if (!player || !player->isCreated)
        return 1e9f;
    return Engine::Vector3::Distance(player->GetTransform().Position(), host->GetTransform().Position());
}

void PoliceBot::Run::UpdateSpeed() {
    Car* car = host->GetCar();
    // This only ever lowers the speed: 20 m behind the user with a tail cap of 12, a bot doing 18
    // is set to 12 and one doing 9 is left alone.
    if (car && GetDistanceToPlayer() < distanceToStartChasePlayer &&
        car->GetCurrentSpeed() > maxSpeedOnPlayerTail)
        car->SetCurrentSpeed(maxSpeedOnPlayerTail);
}

void PoliceBot::Finish1::OnEnter(State* previous) {
    Character::Finish1::OnEnter(previous);
    if (Car* car = host->GetCar()) {
        car->DisableAcceleration();
        car->DisableBrakes();
        car->EnableBrakes(false);
    }
}

}  // namespace Tolvar::Application::Entities
