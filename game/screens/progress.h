#pragma once
// The level bar while driving: how far along the track the car is, between the current and the
// next level's numbers. Not on the tutorial level, not during a special scenario.
#include "game/screens/screen.h"

namespace Tolvar::Application::Entities {
class GameProgressBar;
}

namespace Tolvar::Application::Screens {

class Progress : public Screen {
public:
    static constexpr float startY = -210.0f;
    static constexpr float riseY = 20.0f;

    Entities::GameProgressBar* progress = nullptr;

    Progress();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void Update() override;

    void OnStateChanged();
    void OnScenarioStopStarted();
    void OnScenarioStopFinished();

protected:
    void BuildLayout() override;
};

// Whether the in-game overlays (the level bar, the restart button) belong on screen in Game.
bool IsPlainLevelInGame();

}  // namespace Tolvar::Application::Screens
