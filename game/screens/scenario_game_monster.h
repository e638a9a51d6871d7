#pragma once
// The monster race's screen while it runs: it blacks the view out while the trucks are brought to
// the start line (fading in over the race settings' fadeInTime, out over fadeOutTime), shows the
// race's progress bar from the black-out on, then counts down 3, 2, 1, 0 in big pulsing figures
// as the race's countdown ticks, and clears at the start.
#include "game/screens/scenario_game.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine

namespace Tolvar::Application::Screens {

class ScenarioGameMonster : public ScenarioGame {
public:
    ScenarioGameMonster() { scenarioType = ScenarioType::Monster; }

    ::Tolvar::Entities::Node* background = nullptr;
    ::Tolvar::Entities::Node* countdown = nullptr;
    Engine::Text* countdownText = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    virtual void OnPlayerEnterMonsterStadium();
    virtual void OnMonsterRaceStartTimerTicked(int seconds);
    virtual void OnMonsterRaceStarted();
    virtual void OnReset();

protected:
    void BuildLayout() override;
    const char* Caption() const override { return "RACE"; }
};

}  // namespace Tolvar::Application::Screens
