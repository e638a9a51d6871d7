#pragma once
// The coin counter in the top corner: the balance in the menu, while driving, at the finish, in
// the settings, the chest room and the lucky box (the store shows its own). A reward credited
// without events counts up on CurrencyChangedWithAnimation with three flares and then runs the
// caller's callback; the callback always runs, shown or not, so no flow waits on a hidden counter.
#include <cstdint>

#include "engine/tween/tween.h"
#include "framework/events/event_types.h"
#include "game/screens/screen.h"

namespace Engine {
class Text;
}

namespace Tolvar::Entities {
class Node;
}

namespace Tolvar::Application::Screens {

class Currency : public Screen {
public:
    static constexpr float countTime = 0.5f;
    static constexpr int flares = 3;
    static constexpr float flareGap = 0.15f;

    // The amount on display (catches up with the balance after a counting animation).
    int32_t coinsAmount = 0;
    Engine::Text* textCoins = nullptr;
    ::Tolvar::Entities::Node* icon = nullptr;
    ::Tolvar::Entities::Node* flare = nullptr;
    ::Tolvar::Entities::Node* whiteIcon = nullptr;

    Currency();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnStateChanged();
    void OnPreReset();
    void OnCoinCollected();
    void OnCurrencyChanged(const ::Tolvar::Action&);
    void OnCurrencyChangedWithAnimation(const ::Tolvar::Action& done);
    void PlayFlareAnimation();
    // Whether the counting animation runs (the display is below the balance).
    bool IsCounting() const { return counting.IsActive(); }

protected:
    void BuildLayout() override;

private:
    void SetText(int32_t amount);
    void Reset();
    void AnimateChargingMoneyToCurrent(const ::Tolvar::Action& done);

    void FinishCounting();

    Engine::Tween counting;
    ::Tolvar::Action pendingDone;
};

}  // namespace Tolvar::Application::Screens
