/*
 * Keeps three flags about touch control and turns game events into changes of them. Pointer events
 * set isPointerDown, lifts and scenario stops set isControlDisabledByLogic, and EnableControl
 * switches isControlEnabled on and tells its listeners. IsControlAvailable combines
 * isControlEnabled with the game state, the cargo and the tutorial whenever it is asked, so a
 * change in one of those needs no notice here.
 */
#include "game/managers/control_manager.h"

#include "engine/core/log.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/scenes_manager.h"
#include "game/entities/control/control.h"
#include "game/events/events.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/states_manager.h"
#include "game/managers/tutorial_manager.h"

namespace Tolvar::Application::Managers {

void ControlManager::Initialize() {
    once.Run([] {
        Events::PreReset += &OnPreReset;
        Events::PointerDown += &OnPointerDown;
        Events::PointerUp += &OnPointerUp;
        Events::PlayerCreated += &OnPlayerCreated;
        // The mark is a plain flag, not a count: one event that gives control back clears it,
        // however many took it.
        Events::ScenarioStopStarted += &OnDisabledByLogic;
        Events::ScenarioStopFinished += &OnEnabledByLogic;
        Events::ScenarioCancelled += &OnEnabledByLogic;
        Events::ScenarioAccepted += &OnEnabledByLogic;
        Events::LiftActivated += &OnDisabledByLogic;
        Events::LiftDeactivated += &OnEnabledByLogic;
        Events::ApplicationStarted += &OnApplicationStarted;
    });
}

void ControlManager::EnableControl(bool restore) {
    // Set before the event, so a listener that asks IsControlAvailable sees the new value.
    isControlEnabled = true;
    Events::ControlEnabled.Call(restore);
}

// Not while the tutorial has paused the drive.
bool ControlManager::IsControlAvailable() {
    return isControlEnabled && StatesManager::currentState == StatesManager::State::Game &&
           CargoManager::isCargoLoaded && !TutorialManager::isDuringTutorial;
}

void ControlManager::OnApplicationStarted() {
    auto* canvas = ::Tolvar::Managers::CanvasManager::canvas;
    if (!canvas) {
        Engine::Log::Warning("ControlManager: no interface canvas, so no touch surface");
        return;
    }
    using ::Tolvar::Managers::PrefabsManager;
    if (PrefabsManager::GetPrefabs<Entities::Control>().empty()) {
        Engine::Log::Warning("ControlManager: no template of the touch surface (Prefabs/UI/control)");
        return;
    }
    PrefabsManager::Instantiate<Entities::Control>()->SetParent(canvas, false);
}

}  // namespace Tolvar::Application::Managers
