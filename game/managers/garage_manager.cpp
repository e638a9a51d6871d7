/*
 * Swaps one shared character in and out of the garage: skin progress takes a new one from the
 * pool, and a pre-reset gives it up.
 */
#include "game/managers/garage_manager.h"

#include "framework/events/events.h"
#include "framework/managers/pools_manager.h"
#include "game/entities/factory/character_garage.h"
#include "game/events/events.h"

namespace Tolvar::Application::Managers {

void GarageManager::Initialize() {
    once.Run([] {
        Events::SkinProgressAccumulated += &OnSkinProgressAccumulated;
        ::Tolvar::Events::PreReset += &OnPreReset;
    });
}

void GarageManager::CreateNextCarView() {
    // A character already destroyed elsewhere is left alone; the pointer may outlive its created
    // state.
    if (character && character->isCreated)
        character->Destroy();
    character = ::Tolvar::Managers::PoolsManager::CreateElement<Entities::CharacterGarage>();
}

void GarageManager::OnPreReset() {
    if (character && character->isCreated)
        character->Destroy();
    character = nullptr;
}

}  // namespace Tolvar::Application::Managers
