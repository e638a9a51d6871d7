/*
 * A player that drives the cabriolet and leaves the level at full speed instead of rolling to a
 * stop. Either the level's success or the finish event brings it to its own Finish1, which sets
 * the top speed, starts a countdown and keeps steering along the points until the player is
 * destroyed.
 */
#include "game/entities/characters/player_cabriolet.h"

#include "framework/events/events.h"
#include "game/entities/car/car.h"
#include "game/managers/data_manager.h"

namespace Tolvar::Application::Entities {

// Replaces Player's list rather than adding to it.
void PlayerCabriolet::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<Crash, Finish1, Idle, Run>();
}

void PlayerCabriolet::Subscribe() {
    Player::Subscribe();
    ::Tolvar::Events::LevelSucceed += {this, &PlayerCabriolet::OnLevelSucceed};
}

void PlayerCabriolet::Unsubscribe() {
    Player::Unsubscribe();
    ::Tolvar::Events::LevelSucceed -= {this, &PlayerCabriolet::OnLevelSucceed};
}

const SerializedBlockData* PlayerCabriolet::GetCarData() {
    return Managers::DataManager::GetCabriolet();
}

void PlayerCabriolet::OnLevelSucceed(int, int) {
    ChangeState<Finish1>();
}

void PlayerCabriolet::OnFinishState() {
    // The success event may have started Finish1 already; entering it again would restart the
    // countdown to destruction.
    if (!dynamic_cast<Finish1*>(CurrentState()))
        Player::OnFinishState();
}

void PlayerCabriolet::Finish1::OnEnter(State* previous) {
    Player::Finish1::OnEnter(previous);
    // Comes after the base class's entry, so the top speed is what the car starts the state with.
    if (Car* car = host->GetCar())
        car->SetCurrentSpeed(car->GetMaxSpeed());
    DestroyWithDelay(destroyDelay);
}

// Player's own Finish1 update is not called; points come first because the steering reads them.
void PlayerCabriolet::Finish1::Update() {
    host->UpdatePoints();
    host->UpdateSteering();
}

void PlayerCabriolet::Finish1::DestroyWithDelay(float delay) {
    PlayerCabriolet* player = host;
    // Stops an earlier countdown by its name, so that at most one is pending. It runs on the
    // player, not on the state.
    player->StopTween(destroySequenceName, false);
    player->Delay(delay, [player] { player->Destroy(); });
    player->Name(destroySequenceName);
    player->Sequence();
}

}  // namespace Tolvar::Application::Entities
