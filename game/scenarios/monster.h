#pragma once
// The monster-truck race. Its Start: the race starts `scenarioStartOffset` ahead of the stop (in
// the block's frame); control is taken and the user's driver, deaf to touches, drives its car on
// into the stadium; the camera moves away to look over the start. When a car reaches the stadium stop,
// the view blacks out (`fadeInTime`), the user's monster truck and the bot truck appear at the
// block's spawns with the camera on the start line, the view clears (`fadeOutTime`), a countdown
// runs 3, 2, 1, 0 (MonsterRaceStartTimerTicked) and the race starts (MonsterRaceStarted, control
// given back); the camera then joins the user's truck.
#include "game/scenarios/scenario.h"

namespace Tolvar::Application::Settings {
class Monster;
}

namespace Tolvar::Application::Entities {
class Player;
}

namespace Tolvar::Application::Scenarios {

class Monster : public Scenario {
public:
    static constexpr float countdownSeconds = 3.0f;

    class Start : public HostedState<Monster, Scenario::Start> {
    public:
        int lastTick = -1;
        Entities::Player* former = nullptr;  // the user's driver before the race
        void OnEnter(State* previous) override;
        void OnExit(State* next) override;
        void OnPlayerEnterMonsterStadium();
        void SpawnRacers();
        void Countdown(float value);
    };

    static const Settings::Monster& settings();

protected:
    void DeclareStates(StateRegistration<ScenarioState>& states) override;
};

}  // namespace Tolvar::Application::Scenarios
