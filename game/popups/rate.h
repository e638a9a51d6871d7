#pragma once
// The rating popup after the configured level: five stars to choose from (a hand shows where to
// press), a rate button once a star is chosen, and a close button that becomes usable after four
// seconds. Four or five stars open the store page first. Both ways out return to the state before.
#include <array>

#include "game/popups/popup.h"

namespace Tolvar::Entities {
class Spine;
}

namespace Tolvar::Application::Entities {
class ExtendedButton;
class RateCloseButton;
class RateStarButton;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Popups {

class Rate : public Popup {
public:
    static constexpr const char* pressAnimationName = "Idle";
    static constexpr float screenCloseDelay = 4.0f;
    static constexpr int storeStars = 3;  // more than this opens the store page

    ::Tolvar::Entities::Node* counter = nullptr;
    Entities::ExtendedButton* rateButton = nullptr;
    ::Tolvar::Entities::Spine* spine = nullptr;
    Entities::RateCloseButton* closeButton = nullptr;
    std::array<Entities::RateStarButton*, 5> starsButtons{};
    int starsCount = 0;

    Rate();
    void Subscribe() override;
    void Unsubscribe() override;
    // Replaces the popup's start of showing: nothing is locked and no opening plays.
    void OnStartShowing() override;

    void OnRateState();
    void OnStarsButtonClicked(int index);
    void OnRateUsButtonClicked();
    void OnBackButtonClicked();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Popups
