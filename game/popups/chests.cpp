/*
 * Builds the chests popup in code once, then drives it by events. A showing resets what the last
 * one left behind, sets its steps on a timeline of delays and ends in a loop that shakes a random
 * closed chest. The chests handle their own taps and report back through ChestOpened and
 * ChestBestRewardOpened; the popup answers by putting the rest in ad mode, crediting the reward
 * and bringing in the leave button. The leaveShown flag tells the first opening of a showing from
 * the later ones. Leaving goes through the interstitial, then Hide, then a reset request.
 */
#include "game/popups/chests.h"

#include <string>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/node.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/ad_manager.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/currency_manager.h"
#include "game/managers/format_manager.h"
#include "game/managers/models_renderer_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/states_manager.h"
#include "game/popups/chest_button.h"

namespace Tolvar::Application::Popups {

using Engine::Color;
using Engine::Ease;
using Engine::SceneObject;
using Engine::Vector2;
using Entities::ChestButton;
using Managers::ChestRewardsManager;
using Node = ::Tolvar::Entities::Node;

namespace {

Node& NodeOn(SceneObject& object) {
    return Ui::Attach<Node>(object);
}

// A picture of a render texture, not a click target.
Engine::RawImage& TexturePicture(SceneObject& parent, std::string_view name, Vector2 position, Vector2 size) {
    SceneObject& o = Ui::Element(parent, name, {0.5f, 0.5f}, position, size);
    Engine::RawImage& image = o.AddComponent<Engine::RawImage>();
    image.raycastTarget = false;
    return image;
}

// Both variants call the chest's own OnClick, so the choice between a free opening and an advert
// is not made here. The handler keeps a reference to the chest, which must live as long as the
// button; the button is built on the chest's own object.
Entities::ExtendedButton& SmallButton(SceneObject& parent, std::string_view name, std::string_view sprite,
                                      bool advert, ChestButton& chest) {
    auto& b = Ui::MakeButton<Entities::ExtendedButton>(parent, name, sprite, "", {0.5f, 0}, {0, 26},
                                                       {230, 86}, [&chest] { chest.OnClick(); });
    if (advert) {
        Ui::Picture(Ui::Element(b.Object(), "icon", {0, 0.5f}, {22, 0}, {62, 62}), "Video", false);
        Ui::ShadowLabel(b.Object(), "caption", "OPEN", 44, {0.5f, 0.5f}, {30, 3}, {130, 70});
    } else {
        Ui::ShadowLabel(b.Object(), "caption", "OPEN", 48, {0.5f, 0.5f}, {0, 3}, {200, 70});
    }
    return b;
}

}  // namespace

Chests::Chests() {
    orderInParent = 32;
    showingAnimationTime = 0.3f;
    hidingAnimationTime = 0.25f;
}

// The popup owns this texture. It is still null if the layout was never built, and deleting null
// does nothing.
Chests::~Chests() {
    delete bestRewardSkinTexture;
}

// Called once, through EnsureLayout. The texture has to exist before the panel is built, because
// the car picture takes its colour texture further down.
void Chests::BuildLayout() {
    if (!bestRewardSkinTexture)
        bestRewardSkinTexture = new Engine::RenderTexture(bestRewardTextureSize, bestRewardTextureSize, 24);
    SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    SceneObject& dim = Ui::Stretched(root, "background");
    // The dim layer takes raycasts, so a tap beside the chests stops here instead of reaching what
    // lies beneath the popup.
    Ui::Picture(dim, "", false, Ui::Palette::dim).raycastTarget = true;
    background = &NodeOn(dim);

    SceneObject& content = Ui::Element(root, "parent", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    parent = &NodeOn(content);
    foreground = parent;

    SceneObject& raysObject = Ui::Element(content, "rays", {0.5f, 0.5f}, {0, 470}, {10, 10});
    // Each ray is a long bar centred on the same point, so it sticks out on both sides. Twelve
    // bars at 0, 15, ... 165 degrees therefore fill the whole circle with 24 arms.
    for (int i = 0; i < 12; ++i) {
        SceneObject& ray = Ui::Element(raysObject, "ray", {0.5f, 0.5f}, {0, 0}, {170, 3400});
        Ui::Picture(ray, "", false, Engine::Color{1.0f, 0.86f, 0.35f, 0.16f});
        ray.GetTransform().SetLocalEulerAngles({0, 0, i * 15.0f});
    }
    rays = &NodeOn(raysObject);

    Ui::ShadowLabel(content, "title", "CHEST ROOM", 110, {0.5f, 0.5f}, {0, 760}, {900, 150},
                    Ui::Palette::gold);

    // The best reward's panel: what one of the chests hides.
    SceneObject& panel = Ui::Element(content, "best", {0.5f, 0.5f}, {0, 470}, {720, 300});
    Ui::Picture(panel, "Panel", true, bestRewardPassiveColor);
    bestRewardPanelParent = &NodeOn(panel);
    // This label and the "YOU WIN!" one below share the same place. ShowBestReward puts this one
    // in view and OnChestBestRewardOpened swaps them, so at rest just one is active.
    SceneObject& top = Ui::Element(panel, "top.price", {0.5f, 1}, {0, -50}, {600, 90});
    Ui::ShadowLabel(top, "text", "TOP PRIZE", 64, {0.5f, 0.5f}, {0, 0}, {600, 90}, Ui::Palette::gold);
    bestRewardTopPriceLabel = &NodeOn(top);
    SceneObject& win = Ui::Element(panel, "you.win", {0.5f, 1}, {0, -50}, {600, 90});
    Ui::ShadowLabel(win, "text", "YOU WIN!", 72, {0.5f, 0.5f}, {0, 0}, {600, 90}, Ui::Palette::paper);
    bestRewardYouWinLabel = &NodeOn(win);
    // The coins row and the car row below it are alternatives; ShowBestReward activates one of
    // them by the type of the best reward.
    SceneObject& coins = Ui::Element(panel, "coins", {0.5f, 0}, {0, 40}, {600, 140});
    bestRewardCoinsNode = &NodeOn(coins);
    Ui::Picture(Ui::Element(coins, "icon", {0, 0.5f}, {60, 0}, {120, 120}), "Coin", false);
    bestRewardText = &Ui::ShadowLabel(coins, "amount", "0", 100, {0.5f, 0.5f}, {60, 0}, {420, 130});
    // The next car itself, beside its caption.
    SceneObject& skin = Ui::Element(panel, "skin", {0.5f, 0}, {0, 15}, {680, 150});
    bestRewardSkinImage = &TexturePicture(skin, "car", {-215, 0}, {190, 190});
    bestRewardSkinImage->SetTexture(&bestRewardSkinTexture->ColorTexture());
    Ui::ShadowLabel(skin, "text", "NEW CAR", 84, {0.5f, 0.5f}, {90, 0}, {420, 110});
    bestRewardSkinNode = &NodeOn(skin);

    // The chests stand at x = -340, 0 and 340. At 310 wide they leave gaps of 30 and reach to 495
    // on either side, inside the 540 that half of the content's width allows.
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = Ui::Element(content, "chest." + std::to_string(i), {0.5f, 0.5f},
                                     {(i - 1) * 340.0f, -60}, {310, 430});
        ChestButton& chest = Ui::Attach<ChestButton>(o);
        chest.chests = this;
        SceneObject& back = Ui::Stretched(o, "background");
        Ui::Picture(back, "Panel", true, chest.defaultColor).raycastTarget = true;
        chest.background = &NodeOn(back);
        chest.chestImage = &TexturePicture(o, "chest", {0, 20}, {330, 330});
        SceneObject& received = Ui::Element(o, "received", {0.5f, 0.5f}, {0, 30}, {290, 300});
        chest.receivedRewardParent = &NodeOn(received);
        SceneObject& coin = Ui::Element(received, "coin", {0.5f, 0.5f}, {0, 0}, {290, 300});
        Ui::Picture(Ui::Element(coin, "icon", {0.5f, 0.5f}, {0, 50}, {150, 150}), "Coin", false);
        chest.rewardCoinsAmountText =
            &Ui::ShadowLabel(coin, "amount", "0", 80, {0.5f, 0.5f}, {0, -90}, {280, 100});
        chest.receivedRewardCoinParent = &NodeOn(coin);
        SceneObject& car = Ui::Element(received, "skin", {0.5f, 0.5f}, {0, 0}, {290, 300});
        chest.rewardSkinImage = &TexturePicture(car, "car", {0, 40}, {300, 300});
        Ui::ShadowLabel(car, "text", "NEW CAR!", 64, {0.5f, 0.5f}, {0, -100}, {280, 90}, Ui::Palette::gold);
        chest.receivedRewardSkinParent = &NodeOn(car);
        received.SetActive(false);
        // The free and the advert button sit at the same spot, so they must not be active
        // together. The layout starts with the free one; SetForAd is called on the closed chests
        // after an opening.
        chest.withoutAdButton = &SmallButton(o, "open", "ButtonGreen", false, chest);
        chest.forAdButton = &SmallButton(o, "open.ad", "ButtonPurple", true, chest);
        chest.forAdButton->Object().SetActive(false);
        chestButtons.push_back(&chest);
    }

    leaveButton =
        &Ui::MakeButton<Entities::ExtendedButton>(content, "leave", "ButtonBlue", "", {0.5f, 0.5f}, {0, -600},
                                                  {560, 160}, [this] { OnLeaveButtonClicked(); });
    // Faded as one, caption included.
    leaveButton->Object().AddComponent<Engine::CanvasGroup>();
    SceneObject& noThanks = Ui::Element(leaveButton->Object(), "no.thanks", {0.5f, 0.5f}, {0, 0}, {520, 130});
    Ui::ShadowLabel(noThanks, "text", "NO, THANKS", 64, {0.5f, 0.5f}, {0, 4}, {500, 120});
    noThanksText = &NodeOn(noThanks);
    SceneObject& next = Ui::Element(leaveButton->Object(), "next", {0.5f, 0.5f}, {0, 0}, {520, 130});
    Ui::ShadowLabel(next, "text", "NEXT", 72, {0.5f, 0.5f}, {0, 4}, {500, 120});
    nextText = &NodeOn(next);
    // Stays out of view until OnChestOpened handles the first opening of a showing.
    leaveButton->Object().SetActive(false);
}

// Every handler added here needs its match in Unsubscribe, or the event would go on calling a
// popup that no longer listens.
void Chests::Subscribe() {
    Popup::Subscribe();
    Events::StateChanged += {this, &Chests::OnStateChanged};
    Events::ChestsPopupShowRequest += {this, &Chests::OnChestsPopupShowRequest};
    Events::ChestOpened += {this, &Chests::OnChestOpened};
    Events::ChestBestRewardOpened += {this, &Chests::OnChestBestRewardOpened};
}

void Chests::Unsubscribe() {
    Popup::Unsubscribe();
    Events::StateChanged -= {this, &Chests::OnStateChanged};
    Events::ChestsPopupShowRequest -= {this, &Chests::OnChestsPopupShowRequest};
    Events::ChestOpened -= {this, &Chests::OnChestOpened};
    Events::ChestBestRewardOpened -= {this, &Chests::OnChestBestRewardOpened};
}

// Hide is called on each change to another state, whether or not the popup is in view, so it has
// to accept being called on a hidden popup.
void Chests::OnStateChanged() {
    using State = Managers::StatesManager::State;
    if (Managers::StatesManager::currentState == State::ChestRoom)
        Show();
    else
        Hide();
}

void Chests::OnStartShowing() {
    StartShowingWithoutOpening();
    // First, so the count and the rewards are fresh before anything below reads them.
    Events::ChestsPopupShown.Call();
    // The chests stay at scale zero with their parent for the first 3 s, so their taps are blocked
    // from the start.
    for (ChestButton* chest : chestButtons) chest->DisableInteractions();
    ShowBestReward();

    background->StopTweens(true, false);
    background->SetFade(0);
    // Dimmed, not blacked out: the chest room stays in sight behind the chests.
    background->Fade(0.3f, backgroundFade);
    background->Sequence();
    // The content waits 3 s at scale 0 and then grows for 0.3 s, which leaves the chest room in
    // view first. The chest delays below are counted from the same moment and have to be moved
    // along with this one.
    parent->StopTweens(true, false);
    parent->SetScale(0);
    parent->Delay(3);
    parent->Scale(0.3f, 1).SetEase(Ease::InSine);
    parent->Sequence();
    // The popup is reused, so the leave button from the last showing is taken away and the next
    // opening counts as the first again.
    leaveShown = false;
    leaveButton->StopTweens(true, false);
    leaveButton->Object().SetActive(false);

    rays->StopTweens(true, false);
    rays->SetScale(0);
    rays->Delay(0.2f);
    rays->Scale(0.3f, 0.3f);
    rays->Sequence();
    // The turn is a sequence of its own, so the endless loop repeats the rotation and not the
    // scale-in above. Incremental looping adds each 180 degrees to the last, which keeps the rays
    // turning without a jump back.
    rays->RotateBy(5, 0, 0, 180);
    rays->Loops(-1, Engine::LoopType::Incremental);
    rays->Sequence();

    // Refresh comes before the animation so that a chest appears in its state for this showing.
    // The chests start at 3.4, 3.5 and 3.6 s, just after the content has reached full size at 3.3
    // s.
    for (size_t i = 0; i < chestButtons.size(); ++i) {
        chestButtons[i]->Refresh();
        chestButtons[i]->AnimateShow(3.4f + 0.1f * static_cast<float>(i));
    }
    // With three chests this is 4.3 s, after the last chest has started to appear at 3.6 s. The
    // first idle shake follows one interval later, at 5.5 s.
    Delay(4.0f + 0.1f * static_cast<float>(chestButtons.size()), [this] { StartIdle(); });
    Sequence();
}

// A coin reward is shown as a formatted number. For a car the amount is not used; the next car to
// unlock is rendered into the popup's texture instead.
void Chests::ShowBestReward() {
    const ChestRewardsManager::Reward best = ChestRewardsManager::GetBestReward();
    const bool coins = best.type == ChestRewardsManager::Reward::Type::Coins;
    bestRewardSkinNode->Object().SetActive(!coins);
    bestRewardCoinsNode->Object().SetActive(coins);
    if (coins)
        Ui::SetLabel(*bestRewardText, Managers::FormatManager::GetNumberFormated(best.amount));
    else
        Managers::ModelsRendererManager::RenderCar(bestRewardSkinTexture,
                                                   Managers::SkinManager::GetNextUnlockCarDataIndex());
    // The panel may still show a win from the last showing, with the top label shrunk to 0 and
    // switched off and the panel in its received colour. The lines from here on undo that.
    bestRewardYouWinLabel->Object().SetActive(false);
    bestRewardTopPriceLabel->Object().SetActive(true);
    bestRewardTopPriceLabel->StopTweens(true, false);
    bestRewardTopPriceLabel->SetScale(1);
    bestRewardPanelParent->StopTweens(true, false);
    bestRewardPanelParent->SetColor(bestRewardPassiveColor);
}

// One delay repeated as a loop, with a shake at the end of each round. The name is what
// OnFinishHiding uses to stop it, so the two strings must stay the same.
void Chests::StartIdle() {
    Delay(idleShakeInterval, [this] { ShakeRandomChest(); });
    Loops();
    Name("chests.idle");
    Sequence();
}

// Opened chests are left out, and so is one under the finger, whose press animation uses the same
// fields as the shake.
void Chests::ShakeRandomChest() {
    std::vector<ChestButton*> idle;
    for (ChestButton* chest : chestButtons)
        if (!chest->IsReceived() && !chest->IsHolding())
            idle.push_back(chest);
    // Once every chest is open the list is empty and the round passes without a shake. The pick
    // relies on Range leaving out its upper bound: with two idle chests, Range(0, 2) must give 0
    // or 1.
    if (!idle.empty())
        idle[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(idle.size())))]->AnimateShake();
}

int32_t Chests::GetOpenedChestsCount() const {
    int32_t opened = 0;
    for (const ChestButton* chest : chestButtons)
        if (chest->IsReceived())
            ++opened;
    return opened;
}

// The chest that raised the event must already count as received. Otherwise it would be put in ad
// mode with the others, and the third opening would be counted as the second.
void Chests::OnChestOpened(const ChestReward& reward) {
    for (ChestButton* chest : chestButtons)
        if (!chest->IsReceived())
            chest->SetForAd(true, 0.5f);
    Managers::CurrencyManager::AddWithoutEvents(reward.amount);
    // Saved at once, so the reward does not depend on the player leaving the popup in the usual
    // way.
    Managers::CurrencyManager::Save();
    // First opening of the showing: the button is active but invisible for 3 s and then fades in
    // for 0.3 s. Interactions come back only at the end, so it cannot be hit by a tap meant for a
    // chest. The captions are reset too, as a finished showing leaves "NO, THANKS" at scale 0.
    if (!leaveShown) {
        leaveShown = true;
        leaveButton->Object().SetActive(true);
        leaveButton->DisableInteractions();
        leaveButton->SetScale(1);
        Engine::CanvasGroup& group = *leaveButton->GetComponent<Engine::CanvasGroup>();
        leaveButton->SetFade(group, 0);
        leaveButton->Delay(3);
        leaveButton->Fade(group, 0.3f, 1).SetEase(Ease::OutSine);
        leaveButton->Finish([b = leaveButton] { b->EnableInteractions(); });
        leaveButton->Sequence();
        noThanksText->Object().SetActive(true);
        noThanksText->SetScale(1);
        nextText->Object().SetActive(false);
        return;
    }
    // Reached from the second opening on. With three chests the second gives 2 < 3 and changes
    // nothing; the third gives 3 and swaps the captions. "NEXT" starts growing 0.1 s in, while the
    // old caption is still shrinking, and the swap is over after 0.3 s.
    if (GetOpenedChestsCount() < static_cast<int32_t>(chestButtons.size()))
        return;
    noThanksText->StopTweens(true, false);
    noThanksText->Scale(0.2f, 0).SetEase(Ease::InSine);
    noThanksText->Sequence();
    nextText->Object().SetActive(true);
    nextText->StopTweens(true, false);
    nextText->SetScale(0);
    nextText->Delay(0.1f);
    nextText->Scale(0.2f, 1).SetEase(Ease::OutSine);
    nextText->Sequence();
}

// Swaps the two labels with the same 0.1 s overlap as the leave captions, while the panel takes
// its received colour over 0.3 s. The old label is switched off only when it has finished
// shrinking.
void Chests::OnChestBestRewardOpened() {
    bestRewardTopPriceLabel->StopTweens(true, false);
    bestRewardTopPriceLabel->Scale(0.2f, 0).SetEase(Ease::InSine);
    bestRewardTopPriceLabel->Finish([label = bestRewardTopPriceLabel] { label->Object().SetActive(false); });
    bestRewardTopPriceLabel->Sequence();
    bestRewardYouWinLabel->Object().SetActive(true);
    bestRewardYouWinLabel->StopTweens(true, false);
    bestRewardYouWinLabel->SetScale(0);
    bestRewardYouWinLabel->Delay(0.1f);
    bestRewardYouWinLabel->Scale(0.2f, 1).SetEase(Ease::InSine);
    bestRewardYouWinLabel->Sequence();
    bestRewardPanelParent->StopTweens(true, false);
    bestRewardPanelParent->Color(0.3f, bestRewardReceivedColor);
    bestRewardPanelParent->Sequence();
}

void Chests::OnLeaveButtonClicked() {
    // Blocks a second tap, which would ask for another interstitial while the first is pending.
    // The fade-in of the next showing enables the button again.
    leaveButton->DisableInteractions();
    // The rest waits for the interstitial's callback, by which time the popup may no longer be in
    // its created state; then neither the hiding nor the reset is run.
    Interstitial::Show(Managers::AdManager::GetInterstitialFinishTag(), [this] {
        if (!isCreated)
            return;
        Hide([] { Events::RequestCustomReset.Call(); });
    });
}

void Chests::OnFinishHiding() {
    Popup::OnFinishHiding();
    // The idle loop does not end by itself, so it is stopped here or it would go on shaking chests
    // of a hidden popup.
    StopTween("chests.idle", false);
    Events::ChestsPopupHidden.Call();
}

}  // namespace Tolvar::Application::Popups
