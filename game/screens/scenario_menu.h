#pragma once
// The offer of a special scenario, one screen per kind: it shows when the user's car enters a stop
// of its kind and hides when the stop ends. Accepting plays the rewarded advert of its kind (the
// game freezes meanwhile); watched, the scenario is accepted, refused the offer stays open and the
// accept button shakes. The cancel button becomes available after 2 s.
#include <string_view>

#include "game/generation/scenario_type.h"
#include "game/screens/screen.h"

namespace Engine {
class CanvasGroup;
}

namespace Tolvar::Application::Entities {
class ExtendedButton;
}

namespace Tolvar::Application::Scenarios {
class MonsterTrackSpine;
}

namespace Tolvar::Application::Screens {

class ScenarioMenu : public Screen {
public:
    static constexpr float cancelDelay = 2.0f;
    static constexpr std::string_view cancelTweenName = "scenario.menu.cancel";

    ScenarioType scenarioType = ScenarioType::None;
    ::Tolvar::Entities::Node* background = nullptr;
    Entities::ExtendedButton* acceptButton = nullptr;
    Entities::ExtendedButton* cancelButton = nullptr;

    // An offer screen in the game is what lets the stops slow the game down.
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    bool IsCurrent() const;
    virtual void OnScenarioStopStarted();
    virtual void OnScenarioStopFinished();
    virtual void OnReset();
    virtual void OnAcceptButtonClick();
    virtual void OnCancelButtonClick();
    // The rewarded advert's placement for this screen's kind; any other kind fails.
    std::string_view AdvertTag() const;

protected:
    void BuildLayout() override;
    virtual std::string_view Title() const = 0;
    virtual std::string_view Offer() const = 0;

private:
    void OnAdvertResult(bool watched);
    bool isWaitingAdvert = false;
};

class ScenarioMenuBank : public ScenarioMenu {
public:
    ScenarioMenuBank() { scenarioType = ScenarioType::Bank; }

protected:
    std::string_view Title() const override { return "Rob the bank!"; }
    std::string_view Offer() const override { return "Grab the money and outrun the police"; }
};

class ScenarioMenuMonster : public ScenarioMenu {
public:
    ScenarioMenuMonster() { scenarioType = ScenarioType::Monster; }

    // The truck on top of the offer, driving in each time the offer shows.
    Scenarios::MonsterTrackSpine* truck = nullptr;
    void OnStartShowing() override;

protected:
    void BuildLayout() override;
    std::string_view Title() const override { return "Monster race!"; }
    std::string_view Offer() const override { return "Take a monster truck and beat the champion"; }
};

}  // namespace Tolvar::Application::Screens
