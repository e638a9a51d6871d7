/*
 * Keeps the coin label in step with CurrencyManager::currency and animates gains. State changes
 * decide whether the panel shows, while coin and currency events copy the balance into coinsAmount
 * and the label. An animated change leaves coinsAmount at the old number while a tween writes
 * rising values to the label; FinishCounting then sets both to the balance and runs the stored
 * callback. The tween and pendingDone belong together: FinishCounting clears both before it calls
 * out, and OnPreReset drops both without a call.
 */
#include "game/screens/currency.h"

#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/node.h"
#include "framework/events/events.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/currency_manager.h"
#include "game/managers/format_manager.h"
#include "game/managers/levels_manager.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

using Engine::Ease;
using Engine::SceneObject;
using Managers::CurrencyManager;
using Node = ::Tolvar::Entities::Node;

Currency::Currency() {
    // Over the chest room's and the lucky box's screens, under the rate prompt.
    orderInParent = 35;
    showingAnimationTime = 0.2f;
    hidingAnimationTime = 0.2f;
}

void Currency::BuildLayout() {
    SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    // Left of the settings button, which has the corner in the menu.
    SceneObject& panel = Ui::Element(root, "coins", {1, 1}, {-200, -66}, {280, 96});
    Ui::Picture(panel, "PanelDark", true, Engine::Color{1, 1, 1, 0.85f});
    SceneObject& iconObject = Ui::Element(panel, "icon", {0, 0.5f}, {12, 0}, {74, 74});
    SceneObject& flareObject = Ui::Element(iconObject, "flare", {0.5f, 0.5f}, {0, 0}, {74, 74});
    Ui::Picture(flareObject, "Coin", false, Engine::Color{1, 0.86f, 0.35f, 0.8f});
    Ui::Picture(iconObject, "Coin", false);
    SceneObject& whiteObject = Ui::Element(iconObject, "white", {0.5f, 0.5f}, {0, 0}, {74, 74});
    Ui::Picture(whiteObject, "Coin", false, Engine::Color{4, 4, 4, 1});
    // Three nodes with tweens of their own, but the flare and the white coin are children of the
    // icon, so the icon's pulse scales them too.
    icon = &Ui::Attach<Node>(iconObject);
    flare = &Ui::Attach<Node>(flareObject);
    whiteIcon = &Ui::Attach<Node>(whiteObject);
    flare->Object().SetActive(false);
    whiteIcon->Object().SetActive(false);
    SceneObject& amount = Ui::Element(panel, "amount", {1, 0.5f}, {-20, 2}, {170, 76});
    textCoins = &Ui::Label(amount, "0", 56, Ui::Palette::gold);
    textCoins->alignment = Engine::TextAnchor::MiddleRight;
    // A newly built counter starts at the balance, so coins owned before that do not count up.
    coinsAmount = CurrencyManager::currency;
}

void Currency::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &Currency::OnStateChanged};
    ::Tolvar::Events::PreReset += {this, &Currency::OnPreReset};
    Events::CoinCollected += {this, &Currency::OnCoinCollected};
    Events::CurrencyChanged.Subscribe(this, &Currency::OnCurrencyChanged);
    Events::CurrencyChangedWithAnimation.Subscribe(this, &Currency::OnCurrencyChangedWithAnimation);
}

void Currency::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &Currency::OnStateChanged};
    ::Tolvar::Events::PreReset -= {this, &Currency::OnPreReset};
    Events::CoinCollected -= {this, &Currency::OnCoinCollected};
    Events::CurrencyChanged.Unsubscribe(this, &Currency::OnCurrencyChanged);
    Events::CurrencyChangedWithAnimation.Unsubscribe(this, &Currency::OnCurrencyChangedWithAnimation);
    // Stops the tween, whose lambda holds this, and runs a callback still waiting, so the flow
    // behind it goes on without the counter.
    FinishCounting();
}

void Currency::OnStateChanged() {
    switch (CurrentState()) {
        case GameState::Menu:
        case GameState::Game:
        case GameState::Finish:
        case GameState::Settings:
        case GameState::ChestRoom:
        case GameState::LuckyBox:
            // Never on the tutorial level: there it stays as it was.
            if (!Managers::LevelsManager::IsTutorialLevel())
                Show();
            break;
        default:
            Hide();
            break;
    }
}

void Currency::OnStartShowing() {
    Screen::OnStartShowing();
    // The number last on display, not the balance: a reward credited without events has yet to be
    // counted up from it.
    SetText(coinsAmount);
}

void Currency::SetText(int32_t amount) {
    // Events can bring an amount before the screen has first been shown, while textCoins is still
    // null.
    EnsureLayout();
    Ui::SetLabel(*textCoins, Managers::FormatManager::GetNumberFormated(amount));
}

// Brings the three coin nodes back to rest. Flares overlap (a new one every 0.15 s, while the
// icon's pulse takes 0.2 s), so each must start from scale 1 and full opacity rather than from
// where the last was cut.
void Currency::Reset() {
    EnsureLayout();
    flare->Object().SetActive(false);
    whiteIcon->Object().SetActive(false);
    for (Node* n : {icon, flare, whiteIcon}) {
        n->StopTweens(true, true);
        n->SetScale(1);
        n->SetFade(1);
    }
}

void Currency::OnPreReset() {
    Reset();
    // A reset drops a count still running; its callback belonged to the level left behind.
    counting.Kill();
    pendingDone = nullptr;
    coinsAmount = CurrencyManager::currency;
    SetText(coinsAmount);
}

void Currency::OnCoinCollected() {
    coinsAmount = CurrencyManager::currency;
    SetText(coinsAmount);
    if (Object().ActiveInHierarchy())
        PlayFlareAnimation();
}

void Currency::OnCurrencyChanged(const ::Tolvar::Action&) {
    if (counting.IsActive())
        return;  // the count in progress ends on the balance
    coinsAmount = CurrencyManager::currency;
    SetText(coinsAmount);
}

void Currency::OnCurrencyChangedWithAnimation(const ::Tolvar::Action& done) {
    SetText(coinsAmount);
    AnimateChargingMoneyToCurrent(done);
}

void Currency::AnimateChargingMoneyToCurrent(const ::Tolvar::Action& done) {
    // A second reward while one counts: the first one's callback runs now, the count goes on.
    FinishCounting();
    const int32_t balance = CurrencyManager::currency;
    // With 100 on display and a balance of 150 the label counts up. With a balance of 80, or with
    // the counter hidden, the balance is written at once and the callback runs before this method
    // returns.
    if (coinsAmount >= balance || !Object().ActiveInHierarchy()) {
        coinsAmount = balance;
        SetText(coinsAmount);
        if (done)
            done();
        return;
    }
    // The flares are timed on the screen itself: each one stops the icon's own tweens.
    PlayFlareAnimation();
    // The first flare has just started; the queued delays add up, so the other two start at 0.15 s
    // and 0.30 s.
    for (int i = 1; i < flares; ++i) Delay(flareGap, [this] { PlayFlareAnimation(); });
    Sequence();
    pendingDone = done;
    // coinsAmount keeps the old number during the count: the tween changes the label alone.
    const float from = static_cast<float>(coinsAmount);
    // Adding 0.5 rounds to the nearest coin: 119.6 becomes 120.1 and shows as 120, where plain
    // truncation would show 119. A float holds whole numbers exactly only up to 16777216, but the
    // last text comes from the integer balance in FinishCounting.
    counting = Engine::Tweens::Value(from, static_cast<float>(balance), countTime,
                                     [this](float value) { SetText(static_cast<int32_t>(value + 0.5f)); });
    counting.SetUpdate(true).OnComplete([this] { FinishCounting(); });
}

void Currency::FinishCounting() {
    // Nothing runs and nobody waits, so repeated calls do no harm and no callback runs twice.
    if (!counting.IsActive() && !pendingDone)
        return;
    counting.Kill();
    // Emptied before the callback, which may then start a new count or raise CurrencyChanged
    // without finding this one still active.
    counting = {};
    coinsAmount = CurrencyManager::currency;
    // Without a label there is nothing to write, and SetText would build the whole layout just for
    // this.
    if (textCoins)
        SetText(coinsAmount);
    // Moved out first: the callback may reset the level, which comes back here.
    const ::Tolvar::Action done = std::move(pendingDone);
    // A moved-from object need not be empty, and the check at the top relies on an empty
    // pendingDone.
    pendingDone = nullptr;
    if (done)
        done();
}

// Plays one flare: the icon swells to 1.35 and back in 0.2 s, the white coin grows and fades from
// the start, and the flare follows 0.1 s later. Each Sequence() call closes the steps queued
// before it, so scale and fade of one node run side by side as two sequences.
void Currency::PlayFlareAnimation() {
    Reset();
    flare->Object().SetActive(true);
    whiteIcon->Object().SetActive(true);
    icon->Scale(0.1f, 1.35f).SetEase(Ease::InOutCubic);
    icon->Scale(0.1f, 1.0f).SetEase(Ease::InOutCubic);
    icon->Sequence();
    flare->SetScale(1);
    flare->Delay(0.1f);
    flare->Scale(0.2f, 3.0f).SetEase(Ease::InOutCubic);
    // Queued after the growth, so the flare goes inactive at 0.1 + 0.2 + 0.2 = 0.5 s, when its
    // fade has been over since 0.3 s.
    flare->Delay(0.2f, [f = flare] { f->Object().SetActive(false); });
    flare->Sequence();
    // The same delay as in the scale sequence, or the fade would run ahead of the growth.
    flare->Delay(0.1f);
    flare->Fade(0.2f, 0).SetEase(Ease::InOutCubic);
    flare->Sequence();
    whiteIcon->Scale(0.2f, 1.8f).SetEase(Ease::InOutCubic);
    whiteIcon->Delay(0.2f, [w = whiteIcon] { w->Object().SetActive(false); });
    whiteIcon->Sequence();
    whiteIcon->Fade(0.2f, 0).SetEase(Ease::InOutCubic);
    whiteIcon->Sequence();
}

}  // namespace Tolvar::Application::Screens
