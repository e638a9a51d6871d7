/*
 * Replaces the player at each pre-reset, places its car at the start and announces it with
 * PlayerCreated. The static player pointer is what the other methods work from, and they check
 * isCreated because the object can be returned to its pool while the pointer remains. The track
 * follows either a rider set from outside or a stateless adapter that looks up the current player
 * on every call.
 */
#include "game/managers/player_manager.h"

#include "engine/core/transform.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/managers/control_manager.h"

namespace Tolvar::Application::Managers {

void PlayerManager::Initialize() {
    once.Run([] {
        Events::PreReset += &OnPreReset;
        Events::ControlEnabled += &OnControlEnabled;
    });
}

Entities::Car* PlayerManager::GetPlayerCar() {
    return player && player->isCreated ? player->GetCar() : nullptr;
}

namespace {

// The player's car as the track's rider.
struct PlayerCarRider final : TrackRider {
    Engine::Vector3 GetPosition() const override {
        return PlayerManager::player->GetTransform().Position();
    }
    Engine::Vector3 GetCarPosition() const override { return PlayerManager::GetPlayerCar()->GetPosition(); }
    Generation::BlockInfo* GetCurrentGroundElement() const override {
        return PlayerManager::GetPlayerCar()->currentGroundElement;
    }
    Generation::BlockInfo* GetPreviousGroundElement() const override {
        return PlayerManager::GetPlayerCar()->previousGroundElement;
    }
};

}  // namespace

const TrackRider* PlayerManager::GetTrackRider() {
    // One shared object is enough, since it holds no data and follows whichever player is current.
    static const PlayerCarRider playerCar;
    if (trackRider)
        return trackRider;
    return GetPlayerCar() ? &playerCar : nullptr;
}

void PlayerManager::DestroyPlayer() {
    if (player && player->isCreated)
        player->Destroy();
    player = nullptr;
}

void PlayerManager::OnPreReset() {
    // The previous attempt's player goes back to its pool here until the elements manager returns
    // every character at the reset.
    DestroyPlayer();
    Entities::Player* created = CreatePlayer<Entities::Player>();
    if (Entities::Car* car = created->GetCar()) {
        car->GetTransform().SetPositionAndRotation(startPosition, Engine::Quaternion::Identity());
        // A car taken from the pool may still carry motion from its last use, so both velocities
        // are zeroed before PlayerCreated is raised.
        car->SetVelocity({});
        car->SetAngularVelocity({});
    }
    Events::PlayerCreated.Call();
}

void PlayerManager::OnControlEnabled(bool restore) {
    // Without restore the player gets no replayed input and keeps its state.
    if (!restore || !player || !player->isCreated)
        return;
    if (Entities::CharacterState* state = player->CurrentState()) {
        if (ControlManager::isPointerDown)
            state->OnPointerDown();
        else
            state->OnPointerUp();
    }
}

}  // namespace Tolvar::Application::Managers
