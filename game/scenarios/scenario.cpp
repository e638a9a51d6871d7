#include "game/scenarios/scenario.h"

#include "engine/core/transform.h"
#include "framework/managers/scenes_manager.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/player_manager.h"

namespace Tolvar::Application::Scenarios {

void Scenario::DeclareStates(StateRegistration<ScenarioState>& states) {
    states.Add<Idle, Start>();
}

void Scenario::Start::OnEnter(State* previous) {
    ScenarioState::OnEnter(previous);
    currentGroundElement = nullptr;
    playerTargetDirection = {0, 0, 1};
    if (Entities::Car* car = Managers::PlayerManager::GetPlayerCar())
        currentGroundElement = dynamic_cast<Generation::ScenarioBlockInfo*>(car->currentGroundElement);
    if (Entities::Player* player = Managers::PlayerManager::GetPlayer())
        playerTargetDirection = player->GetTargetDirection();
    hasSpawns = false;
    blockRotation = Engine::Quaternion::Identity();
    if (const Generation::ScenarioBlockInfo* block = currentGroundElement) {
        blockRotation = block->GetTransform().Rotation();
        if (block->playerSpawn && block->botSpawn) {
            const Engine::Transform& p = block->playerSpawn->GetTransform();
            const Engine::Transform& b = block->botSpawn->GetTransform();
            playerSpawn = {p.Position(), p.Rotation()};
            botSpawn = {b.Position(), b.Rotation()};
            hasSpawns = true;
        }
    }
}

void Scenario::Clear() {
    Engine::Tweens::KillByTarget(this);
    // The reset has already taken every character back (the elements manager hears PreReset
    // first), and the player manager may have handed the former driver's very copy out again as
    // the new attempt's player: that one is no longer the scenario's to let go.
    for (Entities::Character* character : held)
        if (character->isCreated && character != Managers::PlayerManager::GetPlayer())
            character->Destroy();
    held.clear();
    // Left the way a state is left, so it lets go of what it listens to.
    ChangeState<Idle>();
}

void Scenario::Hold(Entities::Character* character) {
    if (character)
        held.push_back(character);
}

void Scenario::Deafen(Entities::Player& former) {
    Events::PointerDown -= {&former, &Entities::Player::OnPointerDown};
    Events::PointerUp -= {&former, &Entities::Player::OnPointerUp};
}

Engine::Sequence Scenario::NewSequence() {
    Engine::Sequence sequence = Engine::Tweens::CreateSequence();
    sequence.SetUpdate(true);
    sequence.SetTarget(this);
    return sequence;
}

Entities::CameraMain* Scenario::GetCamera() {
    return dynamic_cast<Entities::CameraMain*>(::Tolvar::Managers::CameraManager::camera);
}

}  // namespace Tolvar::Application::Scenarios
