#pragma once
// The screen of a failed level: after a pause (and an interstitial) the try-again button
// appears; it restarts the level through a reset.
#include "game/screens/screen.h"

namespace Tolvar::Application::Entities {
class ExtendedButton;
}

namespace Tolvar::Application::Screens {

class Restart : public Screen {
public:
    static constexpr float buttonDelay = 2.0f;

    Entities::ExtendedButton* restartButton = nullptr;

    Restart();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnStateChanged();
    void OnRestartButtonClicked();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
