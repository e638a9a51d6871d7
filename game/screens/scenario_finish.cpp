/*
 * Shows the outcome of a scenario and pays for it. The base class does the layout, the visibility
 * and the payment, while the derived classes supply the captions, whether a reward is due and how
 * large it is. Payment happens as the showing starts, silently, and the accept button later
 * announces the changed balance and passes the reset along with that event. The amount shown is
 * the one that RewardPlayer stored in rewardAmount.
 */
#include "game/screens/scenario_finish.h"

#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/events/event_types.h"
#include "game/entities/car/car_cabriolet.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/currency_manager.h"
#include "game/managers/format_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"
#include "game/scenarios/monster_win_checker.h"
#include "game/scenarios/scenario_rewards.h"

namespace Tolvar::Application::Screens {

using Managers::ScenariosManager;
using Managers::StatesManager;
using Node = ::Tolvar::Entities::Node;

// The captions come from pure virtual methods, so this must not be called from the base
// constructor.
void ScenarioFinish::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    Engine::SceneObject& dim = Ui::Stretched(root, "background");
    Ui::Picture(dim, "", false, Engine::Color(0, 0, 0, 1));
    dim.AddComponent<Engine::CanvasGroup>().SetAlpha(0);
    background = &Ui::Attach<Node>(dim);
    Engine::SceneObject& panel = Ui::Element(root, "panel", {0.5f, 0.5f}, {0, 220}, {900, 460});
    Ui::Picture(panel, "Panel");
    // Both captions lie in the same place; OnStartShowing leaves one of them active.
    successText = &Ui::Element(panel, "success", {0.5f, 1}, {0, -70}, {820, 130});
    Ui::Label(*successText, SuccessText(), 84, Ui::Palette::gold);
    loseText = &Ui::Element(panel, "lose", {0.5f, 1}, {0, -70}, {820, 130});
    Ui::Label(*loseText, LoseText(), 84, Ui::Palette::ink);
    Engine::SceneObject& coins = Ui::Element(panel, "coins", {0.5f, 0.5f}, {0, -60}, {520, 150});
    Ui::Picture(coins, "PanelDark");
    coinPanel = &Ui::Attach<Node>(coins);
    Engine::SceneObject& icon = Ui::Element(coins, "icon", {0, 0.5f}, {30, 0}, {110, 110});
    Ui::Picture(icon, "Coin", false);
    Engine::SceneObject& amount = Ui::Element(coins, "amount", {1, 0.5f}, {-30, 0}, {330, 120});
    coinText = &Ui::Label(amount, "0", 80, Ui::Palette::gold);
    acceptButton =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "accept", "ButtonGreen", "Continue", {0.5f, 0.5f},
                                                  {0, -260}, {600, 180}, [this] { OnAcceptButtonClick(); });
}

void ScenarioFinish::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &ScenarioFinish::OnStateChanged};
}

void ScenarioFinish::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &ScenarioFinish::OnStateChanged};
}

bool ScenarioFinish::IsCurrent() const {
    return scenarioType == ScenariosManager::currentScenarioType;
}

// The event reaches the screens of the other kinds too, and IsCurrent filters them out. The
// isCreated checks turn repeated events into no-ops, which matters because each start of a showing
// pays.
void ScenarioFinish::OnStateChanged() {
    const bool show = StatesManager::currentState == StatesManager::State::Finish &&
                      Managers::LevelsManager::IsCurrentLevelSucceed() &&
                      ScenariosManager::isScenarioRunning && IsCurrent();
    if (show && !isCreated)
        Show();
    else if (!show && isCreated)
        Hide();
}

void ScenarioFinish::OnStartShowing() {
    Screen::OnStartShowing();
    // Cleared first, so an attempt without a reward does not carry the amount of the last one.
    rewardAmount = 0;
    const bool reward = ShouldReward();
    if (successText)
        successText->SetActive(reward);
    if (loseText)
        loseText->SetActive(!reward);
    if (coinPanel)
        coinPanel->Object().SetActive(reward);
    if (acceptButton) {
        acceptButton->EnableInteractions();
        // The button and the coin panel both grow from zero, at different speeds: 0.8 s for the
        // button, 0.5 s for the coins.
        acceptButton->GetTransform().SetLocalScale({0, 0, 0});
        acceptButton->Scale(0.8f, 1.0f).SetEase(Engine::Ease::OutBack);
        acceptButton->Sequence();
    }
    if (coinPanel) {
        coinPanel->GetTransform().SetLocalScale({0, 0, 0});
        coinPanel->Scale(0.5f, 1.0f).SetEase(Engine::Ease::OutFlash);
        coinPanel->Sequence();
    }
    if (background) {
        background->GetComponent<Engine::CanvasGroup>()->SetAlpha(0);
        background->Fade(0.2f, 0.5f).SetEase(Engine::Ease::OutSine);
        background->Sequence();
    }
    // Must come before the label is written, since rewardAmount is still 0 until then.
    RewardPlayer();
    if (coinText)
        Ui::SetLabel(*coinText, Managers::FormatManager::GetNumberFormated(rewardAmount));
}

// The dim fades out over its own 0.5 s, starting from whatever alpha it has reached.
void ScenarioFinish::OnStartHiding() {
    Screen::OnStartHiding();
    if (background) {
        background->Fade(0.5f, 0.0f).SetEase(Engine::Ease::InSine);
        background->Sequence();
    }
}

void ScenarioFinish::RewardPlayer() {
    if (!ShouldReward())
        return;
    rewardAmount = GetReward();
    // Adds the coins without telling listeners, so the counter does not jump yet;
    // OnAcceptButtonClick sends the event. Saving here means the reward is kept even if the button
    // is never pressed.
    Managers::CurrencyManager::AddWithoutEvents(rewardAmount);
    Managers::CurrencyManager::Save();
}

void ScenarioFinish::OnAcceptButtonClick() {
    // One press per showing, or the event and its reset would go out twice.
    if (acceptButton)
        acceptButton->DisableInteractions();
    // The reset travels as an action inside the currency event, so it is up to the handler when it
    // runs. Without a handler that calls it, the button would not lead to a new attempt.
    Events::CurrencyChangedWithAnimation.Call(::Tolvar::Action([] { Events::RequestCustomReset.Call(); }));
}

// A missing car, or one that is not a CarCabriolet, counts as no bags. ShouldReward is defined as
// this being non-zero, so a paid showing calls it three times: for the captions, for the check in
// RewardPlayer and for the amount. It must give the same answer each time, so nothing it reads may
// change in between.
int32_t ScenarioFinishBank::GetReward() {
    const auto* car = dynamic_cast<const Entities::CarCabriolet*>(Managers::PlayerManager::GetPlayerCar());
    const auto& settings = Managers::SettingsManager::settings();
    return Scenarios::BankReward(car ? car->GetMoneyBagsCount() : 0,
                                 ScenariosManager::scenariosCounter.bankScenario,
                                 settings.bankMinRewardCurrency, settings.bankMaxRewardCurrency);
}

// Rests on the race result and not on the amount, unlike the bank.
bool ScenarioFinishMonster::ShouldReward() {
    return Scenarios::MonsterWinChecker::isPlayerWin;
}

int32_t ScenarioFinishMonster::GetReward() {
    return Scenarios::MonsterReward(ScenariosManager::scenariosCounter.monsterScenario,
                                    Managers::SettingsManager::settings().monsterTruckRewardCurrency);
}

}  // namespace Tolvar::Application::Screens
