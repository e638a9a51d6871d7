#pragma once
// The screen of a won level: once the factory's board is full, the next button appears (after an
// interstitial, unless the rating popup comes with this level), the chest room opens, or the new
// car or the lucky box takes over. A new car can be claimed for a rewarded advert or let go.
#include <array>
#include <functional>
#include <string>

#include "game/screens/screen.h"

namespace Engine {
class Image;
}

namespace Tolvar::Entities {
class Button;
}

namespace Tolvar::Application::Entities {
class ExtendedButton;
}

namespace Tolvar::Application::Screens {

class Finish : public Screen {
public:
    static constexpr float cancelDelay = 2.0f;
    // The latest moment, after showing starts, for the finish to lead on.
    static constexpr float finishTimeout = 12.0f;

    Entities::ExtendedButton* nextButton = nullptr;
    Entities::ExtendedButton* claimButton = nullptr;
    ::Tolvar::Entities::Button* buttonCancel = nullptr;

    Finish();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnStateChanged();
    void OnFinishProgressFinishFilled();
    void OnNextCarAnimationShowFinished();
    void OnPlayerFinishedAndStopped();
    void OnLevelSucceed(int level, int stars);
    void TryShowInterstitial(std::function<void()> action);
    void EnableCancelButtonInTime(float time);
    void OnNextButtonClicked();
    void OnClaimButtonClicked();
    void OnCancelButtonClicked();

    // The interstitial's tag after this attempt.
    static std::string FinishTag();

protected:
    void BuildLayout() override;

private:
    bool progressHandled = false;
    std::array<Engine::Image*, 3> stars{};
    int starsWon = 3;
};

}  // namespace Tolvar::Application::Screens
