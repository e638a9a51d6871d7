/*
 * Shows one reward chest as a model rendered into a texture and turns a tap on it into a granted
 * reward, at once or after a rewarded advert. The animations only change rotation and scale
 * fields; Update draws the chest from them each frame. Refresh prepares a closed chest,
 * AnimateShow brings it in, and OnClick leads to Unlock, which opens it. Each animation first
 * completes the one before, so two never drive the same field.
 */
#include "game/popups/chest_button.h"

#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/entities/node.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/ad_manager.h"
#include "game/managers/format_manager.h"
#include "game/managers/models_renderer_manager.h"
#include "game/managers/skin_manager.h"
#include "game/popups/chests.h"

namespace Tolvar::Application::Entities {

using Engine::Ease;

ChestButton::~ChestButton() {
    // The renderer is told while the texture still exists, before it is deleted.
    Managers::ModelsRendererManager::ReleaseChestTexture(chestTexture);
    delete chestTexture;
    delete rewardSkinTexture;
}

void ChestButton::Awake() {
    Button::Awake();
    BindTextures();
}

// Can be called repeatedly: textures are created once and then kept, while the images are pointed
// at them again each time.
void ChestButton::BindTextures() {
    if (!chestTexture)
        chestTexture = new Engine::RenderTexture(textureSize, textureSize, 24);
    if (!rewardSkinTexture)
        rewardSkinTexture = new Engine::RenderTexture(textureSize, textureSize, 24);
    if (chestImage)
        chestImage->SetTexture(&chestTexture->ColorTexture());
    if (rewardSkinImage)
        rewardSkinImage->SetTexture(&rewardSkinTexture->ColorTexture());
}

void ChestButton::OnEnable() {
    Button::OnEnable();
    BindTextures();
    // Hidden and inactive until AnimateShow has finished and brings it in.
    if (withoutAdButton) {
        withoutAdButton->DisableInteractions();
        withoutAdButton->SetScale(0);
    }
    SetForAd(false, 0);
}

void ChestButton::Update() {
    Button::Update();
    ApplyChest();
}

void ChestButton::ApplyChest() {
    // Skips the rendering while the chest cannot be seen, as after AnimateOpen has hidden its
    // image.
    if (!chestImage || !chestImage->Object().ActiveInHierarchy())
        return;
    // The tilt and lid angles change sign here: the resting tilt of 5 is drawn as -5, and an open
    // lid at -50 as 50.
    Managers::ModelsRendererManager::RenderChest(chestTexture, {0, yChestRotation, -zChestRotation},
                                                 chestScale, -chestCapRotation);
}

void ChestButton::StopChestAnimations() {
    // Completing: a chest interrupted mid-way ends where that animation would have left it.
    StopTween(animationsSequenceName, true);
}

// Starts from the field's value at the time of the call and writes through a pointer into this
// button, so the tween must not outlive it.
Engine::Tween ChestButton::FieldTween(float& field, float to, float time) {
    float* target = &field;
    return Value(time, field, to, [target](float v) { *target = v; });
}

Engine::Tween ChestButton::ScaleTween(float to, float time) {
    Engine::Vector3* target = &chestScale;
    // Takes x as the starting value for all three axes, which works because the scale is kept
    // uniform.
    return Value(time, chestScale.x, to, [target](float v) { *target = {v, v, v}; });
}

void ChestButton::Refresh() {
    // Has to come before the resets below: completing an animation writes its end values, which
    // would otherwise overwrite them.
    StopChestAnimations();
    if (receivedRewardParent)
        receivedRewardParent->Object().SetActive(false);
    if (chestImage)
        chestImage->Object().SetActive(true);
    chestCapRotation = 0;
    yChestRotation = 0;
    zChestRotation = 5;
    chestScale = {1, 1, 1};
    isReceived = isHolding = false;
    currentReward.reset();
    if (background) {
        background->StopTweens(true, false);
        background->SetColor(defaultColor);
    }
    ApplyChest();
}

void ChestButton::AnimateShow(float delay) {
    StopChestAnimations();
    DisableInteractions();
    chestScale = {0, 0, 0};
    // Drawn at once at zero size, so the full-size chest is not left in the texture during the
    // delay.
    ApplyChest();
    // The turn and the pop run side by side, each its own named sequence.
    Name(animationsSequenceName);
    Delay(delay, [] { Events::ChestShowStarted.Call(); });
    Sequence();
    // Set outside the tween, so the chest already faces away while the delay runs.
    yChestRotation = 180;
    Name(animationsSequenceName);
    Delay(delay);
    Value(0.5f, 180, 0, [this](float v) { yChestRotation = v; }).SetEase(Ease::InOutQuad);
    Sequence();
    Name(animationsSequenceName);
    Delay(delay);
    // Grows to 1.2 in 0.3 s and settles to 1 in 0.2 s, which ends together with the 0.5 s turn.
    Value(0.3f, 0, 1.2f, [this](float v) { chestScale = {v, v, v}; }).SetEase(Ease::OutSine);
    Value(0.2f, 1.2f, 1.0f, [this](float v) { chestScale = {v, v, v}; }).SetEase(Ease::InSine);
    Finish([this] {
        Events::ChestShown.Call();
        EnableInteractions();
        // Read at the end of the animation, so a chest switched to an advert meanwhile does not
        // bring in the free button.
        if (withoutAdButton && !isForAd) {
            withoutAdButton->Scale(0.2f, 1).SetEase(Ease::InSine);
            withoutAdButton->Finish([b = withoutAdButton] { b->EnableInteractions(); });
            withoutAdButton->Sequence();
        }
    });
    Sequence();
}

void ChestButton::AnimateShake() {
    StopChestAnimations();
    // Each row is a target scale and turn. In four steps of 0.1 s the scale goes 1, 1.07, 1, 1.07,
    // 1 and the turn 0, -12, 0, 12, 0, which ends at rest.
    const float legs[][2] = {{1.07f, -12}, {1, 0}, {1.07f, 12}, {1, 0}};
    Name(animationsSequenceName);
    float fromScale = 1, fromY = 0;
    for (int i = 0; i < 4; ++i) {
        const Ease ease = i % 2 == 0 ? Ease::OutSine : Ease::InSine;
        Value(0.1f, fromScale, legs[i][0], [this](float v) { chestScale = {v, v, v}; }).SetEase(ease);
        // All steps are queued before any of them runs, so the next start comes from the table and
        // not from the field.
        fromScale = legs[i][0];
    }
    Sequence();
    Name(animationsSequenceName);
    for (int i = 0; i < 4; ++i) {
        const Ease ease = i % 2 == 0 ? Ease::OutSine : Ease::InSine;
        Value(0.1f, fromY, legs[i][1], [this](float v) { yChestRotation = v; }).SetEase(ease);
        fromY = legs[i][1];
    }
    Sequence();
}

void ChestButton::AnimatePress() {
    // Completes a shake or an earlier release first, so the press starts from settled values.
    StopChestAnimations();
    isHolding = true;
    if (background)
        background->SetColor(holdColor);
    Name(animationsSequenceName);
    ScaleTween(0.85f, 0.15f).SetEase(Ease::OutSine);
    Sequence();
    Name(animationsSequenceName);
    FieldTween(yChestRotation, 0, 0.1f).SetEase(Ease::OutSine);
    Sequence();
}

void ChestButton::AnimateUnPress() {
    StopChestAnimations();
    isHolding = false;
    if (background) {
        background->Color(0.2f, defaultColor);
        background->Sequence();
    }
    Name(animationsSequenceName);
    ScaleTween(1, 0.15f).SetEase(Ease::InSine);
    Sequence();
}

void ChestButton::OnDown() {
    Button::OnDown();
    // Sets off the press only on a chest that can be used; OnUp relies on isHolding to release
    // only what was pressed here.
    if (!isReceived && IsInteractable())
        AnimatePress();
}

void ChestButton::OnUp() {
    Button::OnUp();
    if (!isReceived && isHolding)
        AnimateUnPress();
}

void ChestButton::OnApplicationFocus(bool hasFocus) {
    Button::OnApplicationFocus(hasFocus);
    // The release may not arrive once the application has lost focus, so the chest is let go here.
    if (!hasFocus && isHolding && !isReceived)
        AnimateUnPress();
}

void ChestButton::OnClick() {
    Button::OnClick();
    if (isReceived)
        return;
    if (!isForAd) {
        Unlock();
        return;
    }
    const int32_t opened = chests ? chests->GetOpenedChestsCount() : 0;
    // Locked while the advert runs, so a second tap cannot request another one.
    DisableInteractions();
    Incentivized::Show(Managers::AdManager::GetIncentivizeOpenExtraChestTag(opened), [this](bool rewarded) {
        // The answer arrives later, and the button may be gone by then.
        if (!isCreated)
            return;
        EnableInteractions();
        if (rewarded)
            Unlock();
        else if (forAdButton)
            forAdButton->Shake();
    });
}

void ChestButton::Unlock() {
    if (withoutAdButton) {
        withoutAdButton->StopTweens(true, false);
        withoutAdButton->DisableInteractions();
    }
    // Set before anything else is triggered, so later clicks, presses and releases are ignored.
    isReceived = true;
    AnimateOpen();
    const Reward reward = GetReward();
    // Granted before the picture is prepared, because UpdateRewardInfo reads the next car index as
    // it stands after the grant. ChestOpened goes out last, when the reward is already received.
    reward.Receive(false);
    UpdateRewardInfo();
    Events::ChestOpened.Call(reward);
}

ChestButton::Reward ChestButton::GetReward() {
    // Drawn once and kept until Refresh, so repeated calls return the same reward and do not take
    // another one.
    if (!currentReward)
        currentReward = Managers::ChestRewardsManager::GetNextScenarioReward();
    return *currentReward;
}

void ChestButton::AnimateOpen() {
    StopChestAnimations();
    isHolding = false;
    Name(animationsSequenceName);
    Delay(0.2f);
    FieldTween(chestCapRotation, -50, 0.5f).SetEase(Ease::OutCubic);
    Sequence();
    Name(animationsSequenceName);
    Value(0.2f, zChestRotation, 30, [this](float v) { zChestRotation = v; }).SetEase(Ease::OutSine);
    // Starts at a written 30 and not at the field, which still holds the old tilt while the
    // sequence is being built.
    Value(0.3f, 30, -10, [this](float v) { zChestRotation = v; }).SetEase(Ease::InSine);
    Sequence();
    Name(animationsSequenceName);
    ScaleTween(1.2f, 0.3f).SetEase(Ease::OutCubic);
    Value(0.4f, 1.2f, 0, [this](float v) { chestScale = {v, v, v}; }).SetEase(Ease::InCubic);
    // Runs after 0.3 + 0.4 = 0.7 s, when the chest has shrunk to nothing.
    Finish([this] {
        if (chestImage)
            chestImage->Object().SetActive(false);
        Events::CurrencyChangedWithAnimation.Call(Action{});
    });
    Sequence();
    if (receivedRewardParent) {
        receivedRewardParent->Object().SetActive(true);
        receivedRewardParent->StopTweens(true, false);
        receivedRewardParent->SetScale(0);
        // Begins 0.1 s before the chest has vanished, so the reward pops out of it and stands at
        // full size after 0.9 s.
        receivedRewardParent->Delay(0.6f);
        receivedRewardParent->Scale(0.3f, 1).SetEase(Ease::OutBack);
        receivedRewardParent->Sequence();
    }
    if (background) {
        background->StopTweens(true, false);
        background->Delay(0.8f);
        background->Color(0.2f, currentReward && currentReward->isBest ? bestRewardColor : unlockedColor);
        background->Sequence();
    }
    for (ExtendedButton* small : {withoutAdButton, forAdButton}) {
        if (!small || !small->Object().ActiveSelf())
            continue;
        small->StopTweens(true, false);
        small->Scale(0.2f, 0).SetEase(Ease::InSine);
        // Only the advert button is deactivated: SetForAd uses its active state to tell whether it
        // is already shown.
        if (small == forAdButton)
            small->Finish([small] { small->Object().SetActive(false); });
        small->Sequence();
    }
}

void ChestButton::UpdateRewardInfo() {
    // Without a drawn reward the labels and pictures stay as they are.
    if (!currentReward)
        return;
    const bool coins = currentReward->type == Reward::Type::Coins;
    if (receivedRewardCoinParent)
        receivedRewardCoinParent->Object().SetActive(coins);
    if (receivedRewardSkinParent)
        receivedRewardSkinParent->Object().SetActive(!coins);
    if (coins && rewardCoinsAmountText)
        Ui::SetLabel(*rewardCoinsAmountText,
                     Managers::FormatManager::GetNumberFormated(currentReward->amount));
    // The car just won: the next one to unlock has moved past it.
    if (!coins)
        Managers::ModelsRendererManager::RenderCar(rewardSkinTexture,
                                                   Managers::SkinManager::GetNextUnlockCarDataIndex() - 1);
}

void ChestButton::SetForAd(bool value, float buttonShowDelay) {
    // Takes effect at once, before the buttons have changed places, so a click during the swap
    // already follows the new mode.
    isForAd = value;
    if (!forAdButton)
        return;
    if (!value) {
        forAdButton->Object().SetActive(false);
        return;
    }
    // Already shown, so a repeated call does not restart its animation.
    if (forAdButton->Object().ActiveSelf())
        return;
    auto show = [this, buttonShowDelay] {
        if (!forAdButton)
            return;
        forAdButton->Object().SetActive(true);
        forAdButton->SetScale(0);
        forAdButton->Delay(buttonShowDelay);
        forAdButton->Scale(0.2f, 1).SetEase(Ease::InSine);
        forAdButton->Finish([b = forAdButton] { b->EnableInteractions(); });
        forAdButton->Sequence();
    };
    if (withoutAdButton) {
        withoutAdButton->StopTweens(true, false);
        withoutAdButton->DisableInteractions();
        withoutAdButton->Scale(0.2f, 0).SetEase(Ease::InSine);
        // The advert button waits until the free one has shrunk: 0.2 s, then the requested delay,
        // then 0.2 s to grow. It accepts touches only after that.
        withoutAdButton->Finish(show);
        withoutAdButton->Sequence();
    } else {
        show();
    }
}

}  // namespace Tolvar::Application::Entities
