/*
 * Chains two events: PreReset raises Clear, and Clear empties the pools, so raising Clear alone
 * frees the same objects.
 */
#include "game/managers/elements_manager.h"

#include "framework/managers/pools_manager.h"
#include "game/entities/characters/character.h"
#include "game/entities/entity.h"
#include "game/events/events.h"

namespace Tolvar::Application::Managers {

void ElementsManager::Initialize() {
    once.Run([] {
        Events::PreReset += &OnPreReset;
        Events::Clear += &OnClear;
    });
}

void ElementsManager::OnPreReset() {
    // Raised as an event, not a direct OnClear call, so other Clear subscribers run too.
    Events::Clear.Call();
}

void ElementsManager::OnClear() {
    ::Tolvar::Managers::PoolsManager::ClearPools<Entities::Element>();
    ::Tolvar::Managers::PoolsManager::ClearPools<Entities::Character>();
}

}  // namespace Tolvar::Application::Managers
