#pragma once
// The crazy-boost offer of the menu: a button that launches the car from the start, free the
// first time, otherwise for a rewarded advert. A refused advert leaves the offer as it was and
// shakes the button.
#include <vector>

#include "game/screens/screen.h"

namespace Engine {
class SceneObject;
}

namespace Tolvar::Application::Entities {
class ExtendedButton;
}

namespace Tolvar::Application::Screens {

class CrazzyBoost : public Screen {
public:
    Entities::ExtendedButton* buttonLaunch = nullptr;
    std::vector<Engine::SceneObject*> adContent;
    std::vector<Engine::SceneObject*> withoutAdContent;

    CrazzyBoost();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    void ShowLaunchButton();
    void OnStateChanged();
    void OnLaunchButtonClicked();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
