/*
 * Builds the settings popup around the shared settings panel and, when back is pressed, hides it
 * and returns the game to the state it came from.
 */
#include "game/popups/settings_popup.h"

#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/node.h"
#include "game/managers/states_manager.h"
#include "game/screens/settings_panel.h"

namespace Tolvar::Application::Popups {

Settings::Settings() {
    orderInParent = 31;
    showingAnimationTime = 0.3f;
    hidingAnimationTime = 0.2f;
}

void Settings::BuildLayout() {
    Engine::RectTransform::Of(Object()).StretchToParent();
    Engine::SceneObject& panel = Screens::BuildSettingsPanel(Object(), [this] { OnBackButtonClicked(); });
    // The panel is built first, because the background is found as this object's first child.
    background =
        &Object().GetTransform().Children().front()->Object().AddComponent<::Tolvar::Entities::Node>();
    foreground = &panel.AddComponent<::Tolvar::Entities::Node>();
}

void Settings::OnBackButtonClicked() {
    Hide();
    Managers::StatesManager::ChangeState(Managers::StatesManager::previousState);
}

}  // namespace Tolvar::Application::Popups
