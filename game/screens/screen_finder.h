#pragma once
// What a player can see of the screens' buttons: each screen's buttons found once in the scene,
// whether a button is ready for a tap (shown, pressable, fully grown in), and where to tap it.
// The simulated player and the tests tap through these, like a finger would.
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/vector.h"

namespace Tolvar::Entities {
class Button;
}

namespace Tolvar::Application::Screens {

// The live screen of kind T (template prototypes, which are never shown, are skipped).
template <class T>
T* FindScreen(const Engine::Scene& scene) {
    std::vector<T*> all;
    scene.FindComponents(all, true);
    for (T* screen : all)
        if (screen->Object().Name().find("(template)") == std::string::npos)
            return screen;
    return nullptr;
}

struct Found {
    ::Tolvar::Entities::Button* finishNext = nullptr;
    ::Tolvar::Entities::Button* finishCancel = nullptr;  // "No, thanks" to a new car offered
    ::Tolvar::Entities::Button* restart = nullptr;
    ::Tolvar::Entities::Button* reviveAccept = nullptr;
    ::Tolvar::Entities::Button* reviveCancel = nullptr;
    ::Tolvar::Entities::Button* rateClose = nullptr;
    const Engine::Scene* scene = nullptr;
};

// The buttons of the scene's screens (looked up again only when the scene changes).
const Found& Find(const Engine::Scene& scene);
// Shown, pressable, at full size and not under a screen that is still showing or hiding.
bool IsReadyToTap(const ::Tolvar::Entities::Button* button);
// The centre of the button on the screen, in pixels.
Engine::Vector2 ScreenCentre(const ::Tolvar::Entities::Button& button);

}  // namespace Tolvar::Application::Screens
