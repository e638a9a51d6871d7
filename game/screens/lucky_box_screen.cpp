/*
 * Runs the lucky box offer from the change of state to the reset. OnStateChanged shows or hides
 * the screen; its parts stay inactive until OnFinishShowing brings in the title, the open button
 * and, later, the cancel button. The open button leads to an advert whose answer either lets the
 * cancel button go on appearing or swaps in the reward and the next button. Both ways out end in
 * RequestCustomReset: next sends it along with the currency event, cancel hands it to Hide.
 */
#include "game/screens/lucky_box_screen.h"

#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/node.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/ad_manager.h"
#include "game/managers/format_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Screens {

using Engine::Ease;
using Engine::SceneObject;
using Node = ::Tolvar::Entities::Node;

LuckyBox::LuckyBox() {
    orderInParent = 22;
    showingAnimationTime = 0.4f;
    hidingAnimationTime = 0.2f;
}

void LuckyBox::BuildLayout() {
    SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    SceneObject& dim = Ui::Stretched(root, "background");
    Ui::Picture(dim, "", false, Ui::Palette::dim);
    background = &Ui::Attach<Node>(dim);

    SceneObject& title = Ui::Element(root, "title", {0.5f, 1}, {0, -330}, {960, 200});
    Ui::ShadowLabel(title, "text", "LUCKY BOX!", 120, {0.5f, 0.5f}, {0, 0}, {940, 180}, Ui::Palette::gold);
    titleText = &Ui::Attach<Node>(title);

    SceneObject& panel = Ui::Element(root, "currency", {0.5f, 0.5f}, {0, 330}, {620, 200});
    Ui::Picture(panel, "Panel", true, Engine::Color{0.30f, 0.22f, 0.50f, 1});
    Ui::Picture(Ui::Element(panel, "icon", {0, 0.5f}, {40, 0}, {150, 150}), "Coin", false);
    currencyText = &Ui::ShadowLabel(panel, "amount", "+0", 110, {0.5f, 0.5f}, {70, 0}, {400, 170});
    currencyPanel = &Ui::Attach<Node>(panel);

    // The caption argument stays empty because icon and caption are added as children below. The
    // next button uses the same anchor and offset, {0.5, 0} and {0, 330}, so the two must not be
    // active together.
    acceptButton =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "accept", "ButtonPurple", "", {0.5f, 0}, {0, 330},
                                                  {640, 190}, [this] { OnAcceptButtonClicked(); });
    Ui::Picture(Ui::Element(acceptButton->Object(), "icon", {0, 0.5f}, {40, 0}, {120, 120}), "Video", false);
    Ui::ShadowLabel(acceptButton->Object(), "caption", "OPEN IT", 80, {0.5f, 0.5f}, {60, 4}, {420, 130});
    acceptButton->isAutoSetScaleToZero = true;
    nextButton =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "next", "ButtonGreen", "NEXT", {0.5f, 0}, {0, 330},
                                                  {560, 180}, [this] { OnNextButtonClicked(); });
    nextButton->isAutoSetScaleToZero = true;
    cancelButton =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "cancel", "ButtonGrey", "NO, THANKS", {0.5f, 0},
                                                  {0, 130}, {460, 130}, [this] { OnCancelButtonClicked(); });
    // Faded as one, caption included.
    cancelButton->Object().AddComponent<Engine::CanvasGroup>();
}

void LuckyBox::Subscribe() {
    Screen::Subscribe();
    Events::StateChanged += {this, &LuckyBox::OnStateChanged};
}

void LuckyBox::Unsubscribe() {
    Screen::Unsubscribe();
    Events::StateChanged -= {this, &LuckyBox::OnStateChanged};
}

void LuckyBox::OnStateChanged() {
    if (Managers::StatesManager::currentState == Managers::StatesManager::State::LuckyBox)
        Show();
    else
        Hide();
}

void LuckyBox::OnStartShowing() {
    Screen::OnStartShowing();
    // Parts left active from an earlier round would be visible during the 0.4 s of the showing
    // animation. OnFinishShowing turns on what the offer needs; the next button and the reward
    // panel wait for the paid advert.
    for (Node* n : std::initializer_list<Node*>{acceptButton, cancelButton, nextButton, background, titleText,
                                                currencyPanel})
        n->Object().SetActive(false);
}

void LuckyBox::OnFinishShowing() {
    Screen::OnFinishShowing();
    background->Object().SetActive(true);
    background->StopTweens(true, false);
    background->SetFade(0);
    background->Fade(0.2f, 0.1f).SetEase(Ease::OutSine);
    background->Sequence();
    titleText->Object().SetActive(true);
    titleText->SetScale(0);
    titleText->Scale(0.4f, 1).SetEase(Ease::OutBack);
    titleText->Sequence();
    acceptButton->Object().SetActive(true);
    acceptButton->EnableInteractions();
    acceptButton->AnimateShow();
    cancelButton->Object().SetActive(true);
    cancelButton->StopTweens(true, false);
    // From here on the cancel button is active but invisible and closed to presses. Its sequence
    // waits 2 s and then fades it in over 0.5 s, so it is fully there 2.5 s after the screen has
    // finished showing, or later if an advert paused it.
    cancelButton->DisableInteractions();
    Engine::CanvasGroup& group = *cancelButton->GetComponent<Engine::CanvasGroup>();
    cancelButton->SetFade(group, 0);
    cancelButton->Delay(2);
    cancelButton->Finish([b = cancelButton] { b->EnableInteractions(); });
    cancelButton->Fade(group, 0.5f, 1).SetEase(Ease::OutSine);
    cancelButton->Sequence();
}

void LuckyBox::OnAcceptButtonClicked() {
    acceptButton->DisableInteractions();
    // The cancel button holds still while the advert plays.
    cancelButton->PauseTweens();
    Incentivized::Show(std::string(Managers::AdManager::incentivizeOpenLuckyBox), [this](bool rewarded) {
        // The answer comes back later, so nothing below touches the widgets unless the screen is
        // still built.
        if (!isCreated)
            return;
        if (!rewarded) {
            // Refused: the cancel button's wait goes on from where it was paused. The accept
            // button is not enabled again, so the advert is offered once per showing.
            cancelButton->ResumeTweens();
            acceptButton->Shake();
            return;
        }
        Managers::LuckyBoxManager::Open();
        Ui::SetLabel(*currencyText, "+" + Managers::FormatManager::GetNumberFormated(
                                              Managers::LuckyBoxManager::GetCurrentLevelCurrencyReward()));
        currencyPanel->Object().SetActive(true);
        currencyPanel->SetScale(0);
        currencyPanel->Scale(0.5f, 1).SetEase(Ease::InCubic);
        currencyPanel->Sequence();
        nextButton->Object().SetActive(true);
        nextButton->EnableInteractions();
        nextButton->AnimateShow();
        acceptButton->Object().SetActive(false);
        // The cancel button may be waiting, half faded or fully there. Its tweens stop first, so
        // that neither the fade nor the callback that enables it can undo the alpha of 0 and the
        // disabling that follow.
        cancelButton->StopTweens(true, false);
        cancelButton->SetFade(*cancelButton->GetComponent<Engine::CanvasGroup>(), 0);
        cancelButton->DisableInteractions();
    });
}

void LuckyBox::OnNextButtonClicked() {
    nextButton->DisableInteractions();
    // The reset travels as an action inside the event instead of being called here, which leaves
    // it to the event's receiver to run it after the coins are counted.
    Events::CurrencyChangedWithAnimation.Call(::Tolvar::Action{[] { Events::RequestCustomReset.Call(); }});
}

void LuckyBox::OnCancelButtonClicked() {
    cancelButton->DisableInteractions();
    Hide([] { Events::RequestCustomReset.Call(); });
}

}  // namespace Tolvar::Application::Screens
