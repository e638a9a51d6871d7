/*
 * Polls the back key on each game update, so listeners need only the event and not the input
 * device.
 */
#include "game/managers/input_manager.h"

#include "engine/core/input.h"
#include "game/events/events.h"

namespace Tolvar::Application::Managers {

void InputManager::Initialize() {
    once.Run([] { Events::Update += &OnUpdate; });
}

void InputManager::OnUpdate() {
    if (Engine::Input::BackPressedThisFrame())
        Events::EscapeButtonClicked.Call();
}

}  // namespace Tolvar::Application::Managers
