// The screens' parts of an attempt's end, played here until the finish, restart, rate and splash
// screens exist: a won attempt leads on once the load is delivered and the board filled (or after
// a time-out), a failed one after a moment; the rate prompt closes itself; RequestCustomReset
// resets at once (the splash would cover the view first); the loading screen's first reset is
// made on the first frame of Preload. The revive offer has its own stand-in (revive_offer.h).
#include "engine/core/time.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

using State = StatesManager::State;

void LevelsManager::SubscribeStandIns() {
    Events::FinishState += &OnStandInFinishState;
    Events::RateState += &OnStandInFinishState;
    Events::FinishProgressFinishFilled += &OnPlayerFinishedAndStopped;
    Events::Update += &OnStandInUpdate;
    Events::RequestCustomReset += &OnRequestCustomReset;
}

void LevelsManager::OnStandInFinishState() {
    finishSeconds = 0;
}

void LevelsManager::OnStandInUpdate() {
    switch (StatesManager::currentState) {
        case State::Preload:
            ::Tolvar::Events::RequestReset();
            StatesManager::ChangeState(State::Menu);
            break;
        case State::Rate:
            finishSeconds += Engine::Time::UnscaledDeltaTime();
            if (finishSeconds >= rateCloseDelay)
                StatesManager::ChangeState(StatesManager::previousState);
            break;
        case State::Finish: {
            finishSeconds += Engine::Time::UnscaledDeltaTime();
            const bool due = isCurrentLevelSucceed
                                 ? (isFinishStopped && finishSeconds >= finishWonResetDelay) ||
                                       finishSeconds >= finishStopTimeout
                                 : finishSeconds >= finishFailedResetDelay;
            if (due) {
                finishSeconds = 0;
                Events::RequestCustomReset.Call();
            }
            break;
        }
        default:
            break;
    }
}

void LevelsManager::OnRequestCustomReset() {
    isFinishStopped = false;
    ::Tolvar::Events::RequestReset();
}

}  // namespace Tolvar::Application::Managers
