#pragma once
// The restart button in the corner while driving: starts the level again through a reset.
#include "game/screens/screen.h"

namespace Tolvar::Application::Screens {

class RestartButton : public Screen {
public:
    RestartButton();
    void Subscribe() override;
    void Unsubscribe() override;

    void OnStateChanged();
    void OnScenarioStopStarted();
    void OnScenarioStopFinished();
    void OnRestartButtonClicked();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
