#pragma once
// A special scenario's screen while it is driven, one per kind: the bar of how far along the
// scenario's own part of the track the car is (the level progress, measured from where the
// scenario began). Shown in Game while its kind runs; it steps aside while a stop is open.
#include "game/generation/scenario_type.h"
#include "game/screens/screen.h"

namespace Tolvar::Application::Entities {
class ProgressBar;
}

namespace Tolvar::Application::Screens {

class ScenarioGame : public Screen {
public:
    ScenarioType scenarioType = ScenarioType::None;
    Entities::ProgressBar* progressBar = nullptr;

    ScenarioGame();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void Update() override;

    // Its kind is the one running.
    bool IsCurrent() const;
    virtual void OnStateChanged();
    virtual void OnScenarioStopStarted();
    virtual void OnScenarioStopFinished();

protected:
    void BuildLayout() override;
    virtual const char* Caption() const = 0;
};

class ScenarioGameBank : public ScenarioGame {
public:
    ScenarioGameBank() { scenarioType = ScenarioType::Bank; }

protected:
    const char* Caption() const override { return "GETAWAY"; }
};

}  // namespace Tolvar::Application::Screens
