/*
 * Filters trigger entries by level, tutorial progress and layer, and turns those that remain into
 * one event without arguments.
 */
#include "game/entities/tutorial/tutorial_trigger.h"

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"

namespace Tolvar::Application::Entities::Tutorial {

void TutorialTrigger::OnTriggerEnter(Engine::Collider& other) {
    // Nothing is recorded here, so further entries raise the event again until isTutorialCompleted
    // is true.
    if (!Managers::LevelsManager::IsTutorialLevel() || Managers::TutorialManager::isTutorialCompleted)
        return;
    if (other.Object().Layer() != Engine::Layers::NameToLayer(characterLayerName))
        return;
    Events::TutorialTriggerConnected.Call();
}

}  // namespace Tolvar::Application::Entities::Tutorial
