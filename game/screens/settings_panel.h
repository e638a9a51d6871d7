#pragma once
// The settings panel that the settings screen and the settings popup both show: the sound, music
// and vibration switches and a back button.
#include <functional>

namespace Engine {
class SceneObject;
}

namespace Tolvar::Application::Screens {

// Builds the panel (and the dimmed backdrop behind it) below `root`; returns the panel.
Engine::SceneObject& BuildSettingsPanel(Engine::SceneObject& root, std::function<void()> back);

}  // namespace Tolvar::Application::Screens
