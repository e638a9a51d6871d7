/*
 * Runs the store's widgets, which work together through events rather than calling one another. A
 * tap on a tile raises StoreCarSelected; the tiles then switch frames by the event's index, while
 * the upgrade button and the stats panel read the car again from SkinManager, so SkinManager must
 * already hold the new car when their handlers run. The upgrade button also refreshes on
 * CurrencyChanged. The page points stand apart from this: SetPage gives each a width to move to,
 * and the row follows those widths every frame.
 */
#include "game/screens/store/store_widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/events/events.h"
#include "framework/services/adverts/adverts.h"
#include "framework/services/device/internet.h"
#include "game/entities/skins/skin_upgrades.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/ad_manager.h"
#include "game/managers/currency_manager.h"
#include "game/managers/models_renderer_manager.h"
#include "game/managers/skin_manager.h"

namespace Tolvar::Application::Entities {

using Managers::SkinManager;

namespace {
Engine::RectTransform& RectOf(const Engine::Component& c) {
    return Engine::RectTransform::Of(c.Object());
}
}  // namespace

// StoreElement -----------------------------------------------------------------------------------

StoreElement::~StoreElement() {
    // The tile owns its texture. RawImage is handed only the address of the colour texture, so it
    // must not draw after this.
    delete renderTexture;
}

void StoreElement::Awake() {
    Button::Awake();
    if (!renderTexture)
        renderTexture = new Engine::RenderTexture(textureSize, textureSize, 24);
}

void StoreElement::Subscribe() {
    Button::Subscribe();
    Events::StoreCarSelected.Subscribe(this, &StoreElement::OnStoreCarSelected);
}

void StoreElement::Unsubscribe() {
    Button::Unsubscribe();
    Events::StoreCarSelected.Unsubscribe(this, &StoreElement::OnStoreCarSelected);
}

void StoreElement::Initialize(int32_t index) {
    carIndex = index;
    // Initialize does not rely on Awake having run: whichever comes first makes the texture, and
    // the other keeps it.
    if (!renderTexture)
        renderTexture = new Engine::RenderTexture(textureSize, textureSize, 24);
    if (rawImage)
        rawImage->SetTexture(&renderTexture->ColorTexture());
    Managers::ModelsRendererManager::RenderCar(renderTexture, index);
    // The frames are set outright here, without the pop of OnStoreCarSelected, and both scales go
    // back to 1 in case an earlier animation left one part-way.
    const bool current = index == SkinManager::currentCarDataIndex;
    if (outlineSeleted) {
        outlineSeleted->Object().SetActive(current);
        outlineSeleted->GetTransform().SetLocalScale({1, 1, 1});
    }
    if (outlinePassive) {
        outlinePassive->Object().SetActive(!current);
        outlinePassive->GetTransform().SetLocalScale({1, 1, 1});
    }
}

// Compares the event's index with the tile's own, not with SkinManager, so the result does not
// depend on which subscriber runs first. With car 2 selected, tile 2 shows the selected frame and
// the others the passive one.
void StoreElement::OnStoreCarSelected(int index) {
    const bool own = index == carIndex;
    if (outlinePassive)
        outlinePassive->Object().SetActive(!own);
    if (!outlineSeleted)
        return;
    outlineSeleted->Object().SetActive(own);
    if (own) {
        // A scale tween still running from an earlier selection would overwrite the half size set
        // next, so it is stopped first.
        outlineSeleted->StopTweens(false, false);
        outlineSeleted->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        outlineSeleted->Scale(0.15f, 1, 1, 1).SetEase(Engine::Ease::OutSine);
        outlineSeleted->Sequence();
    }
}

void StoreElement::OnClick() {
    Button::OnClick();
    // The index is read at the moment of the tap, so the same tile first selects its car and, once
    // that car is current, asks for the reset instead.
    if (carIndex == SkinManager::currentCarDataIndex)
        ::Tolvar::Events::RequestReset();
    else
        Events::StoreCarSelected.Call(carIndex);
}

// StoreTabPoint ------------------------------------------------------------------------------------

void StoreTabPoint::SetWidthNow(float width) {
    Engine::RectTransform& r = RectOf(*this);
    r.SetSizeDelta({width, r.SizeDelta().y});
}

void StoreTabPoint::SetFade(float fade) {
    if (text)
        text->color.a = fade;
}

// Both old tweens are killed first, or an expand and a collapse would write the same width and
// alpha in turn. The new ones start from the values of the moment, so a point turned back half-way
// moves on without a jump. The fade is the shorter of the two, 0.15 against 0.2.
void StoreTabPoint::AnimateTo(float width, Engine::Ease ease, float fade, Engine::Ease fadeEase) {
    if (widthTween)
        widthTween.Kill(false);
    if (fadeTween)
        fadeTween.Kill(false);
    Engine::RectTransform* r = &RectOf(*this);
    widthTween = Engine::Tweens::To([r] { return r->SizeDelta().x; },
                                    [r](float w) {
                                        // Only the width is tweened; the height is read again at
                                        // each step, so a change to it from elsewhere is kept.
                                        r->SetSizeDelta({w, r->SizeDelta().y});
                                    },
                                    width, 0.2f);
    widthTween.SetEase(ease).SetUpdate(true);
    if (text) {
        Engine::Text* t = text;
        fadeTween =
            Engine::Tweens::To([t] { return t->color.a; }, [t](float a) { t->color.a = a; }, fade, 0.15f);
        fadeTween.SetEase(fadeEase).SetUpdate(true);
    }
}

void StoreTabPoint::AnimateExpand() {
    AnimateTo(expandedWidth, Engine::Ease::OutSine, 1, Engine::Ease::InSine);
}

void StoreTabPoint::AnimateCollapse() {
    AnimateTo(collapsedWidth, Engine::Ease::InSine, 0, Engine::Ease::OutSine);
}

void StoreTabPoint::SetExpanded() {
    SetWidthNow(expandedWidth);
    SetFade(1);
}

void StoreTabPoint::SetCollapsed() {
    SetWidthNow(collapsedWidth);
    SetFade(0);
}

// StoreTabPointsController -------------------------------------------------------------------------

void StoreTabPointsController::Awake() {
    Node::Awake();
    // A list filled beforehand is kept. Otherwise the children's order gives the page numbers, and
    // children without a StoreTabPoint are skipped without using up a number.
    if (points.empty())
        for (Engine::Transform* child : GetTransform().Children())
            if (auto* point = child->Object().GetComponent<StoreTabPoint>())
                points.push_back(point);
}

// Every point is told its state, not just the two that change. An index outside the list collapses
// them all, and CenterByPoint then leaves the row where it is.
void StoreTabPointsController::SetPage(int32_t index, bool animated) {
    for (size_t i = 0; i < points.size(); ++i) {
        StoreTabPoint* p = points[i];
        const bool current = static_cast<int32_t>(i) == index;
        if (animated)
            current ? p->AnimateExpand() : p->AnimateCollapse();
        else
            current ? p->SetExpanded() : p->SetCollapsed();
    }
    currentIndex = index;
}

void StoreTabPointsController::Update() {
    // The row's own layout: points side by side, the row as wide as they are.
    float x = 0;
    // Positions are the points' centres, hence the half width. Widths 300, 70 and 70 with spacing
    // 16 give centres 150, 351 and 437; x ends at 488, and taking off the last gap makes the row
    // 472 wide. With no points x - spacing is -16, which the max turns into 0.
    for (StoreTabPoint* p : points) {
        Engine::RectTransform& r = RectOf(*p);
        const float w = r.SizeDelta().x;
        r.SetAnchoredPosition({x + w * 0.5f, r.AnchoredPosition().y});
        x += w + spacing;
    }
    Engine::RectTransform& row = RectOf(*this);
    row.SetSizeDelta({std::max(x - spacing, 0.0f), row.SizeDelta().y});
    // Has to come after the layout above, since it reads the row width and the point position just
    // written.
    CenterByPoint(currentIndex);
}

void StoreTabPointsController::CenterByPoint(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= points.size())
        return;
    Engine::RectTransform& row = RectOf(*this);
    const float pointX = RectOf(*points[static_cast<size_t>(index)]).AnchoredPosition().x;
    // In a row 472 wide with its first point centred at 150, the target is 236 - 150 = 86. Each
    // call covers a fifth of what is left, so from 0 the row goes to 17.2 and then on in ever
    // smaller steps. The target itself moves while the widths are still being tweened.
    const float target = row.SizeDelta().x * 0.5f - pointX;
    const Engine::Vector2 at = row.AnchoredPosition();
    row.SetAnchoredPosition({Engine::Mathf::Lerp(at.x, target, 0.2f), at.y});
}

// StoreUpgradeButton -------------------------------------------------------------------------------

void StoreUpgradeButton::OnCreate() {
    ExtendedButton::OnCreate();
    // The button needs a state before the first event arrives, as OnClick acts on whatever state
    // was set last.
    UpdateStatus();
}

void StoreUpgradeButton::Subscribe() {
    ExtendedButton::Subscribe();
    Events::StoreCarSelected.Subscribe(this, &StoreUpgradeButton::OnStoreCarSelected);
    Events::CurrencyChanged.Subscribe(this, &StoreUpgradeButton::OnCurrencyChanged);
}

void StoreUpgradeButton::Unsubscribe() {
    ExtendedButton::Unsubscribe();
    Events::StoreCarSelected.Unsubscribe(this, &StoreUpgradeButton::OnStoreCarSelected);
    Events::CurrencyChanged.Unsubscribe(this, &StoreUpgradeButton::OnCurrencyChanged);
}

// Chooses what the button offers: coins when the balance exceeds the price, otherwise an ad when
// there is a connection, otherwise the disabled look. At a price of 300, a balance of 301 pays in
// coins, while 300 falls to the ad or the disabled state. The connection is sampled only when this
// runs.
void StoreUpgradeButton::UpdateStatus() {
    const SkinUpgrades* upgrades = SkinManager::GetCurrentSkinUpgrades();
    if (!upgrades || upgrades->IsFullUpgraded()) {
        Deactivate();
        return;
    }
    // Undoes the Deactivate of an earlier call, for example after moving from a fully upgraded car
    // to one that is not.
    Activate();
    // The label and the balance test use this sum, while OnClick removes GetPrice(), so a change
    // to one must be matched in the other.
    const int32_t price =
        upgrades->GetTotalUpgradesCount() * SkinUpgrades::priceStep + SkinUpgrades::priceBase;
    if (priceText)
        Ui::SetLabel(*priceText, std::to_string(price));
    // A balance equal to the price is not enough.
    const State next = Managers::CurrencyManager::currency > price  ? State::ForMoneyEnabled
                       : ::Tolvar::Internet::GetReachability() != 0 ? State::ForAd
                                                                    : State::ForMoneyDisabled;
    SetState(next);
}

void StoreUpgradeButton::SetState(State value) {
    state = value;
    // A missing sprite leaves the previous picture in place. The price group shows in both money
    // states, so the player still sees the cost when it is out of reach.
    const Engine::Sprite* sprite = value == State::ForMoneyEnabled    ? avaliableSprite
                                   : value == State::ForMoneyDisabled ? unavaliableSprite
                                                                      : forAdSprite;
    if (buttonImage && sprite)
        buttonImage->SetSprite(sprite);
    if (spine)
        spine->Object().SetActive(value != State::ForMoneyDisabled);
    if (forMoneyParent)
        forMoneyParent->Object().SetActive(value != State::ForAd);
    if (forAdParent)
        forAdParent->Object().SetActive(value == State::ForAd);
}

void StoreUpgradeButton::OnClick() {
    ExtendedButton::OnClick();
    Events::StoreUpgradeButtonClicked.Call();
    // Acts on the state last chosen by UpdateStatus; the balance is not compared again here.
    SkinUpgrades* upgrades = SkinManager::GetCurrentSkinUpgrades();
    switch (state) {
        case State::ForMoneyEnabled:
            if (upgrades) {
                // The price is taken before Upgrade(), because the sum in UpdateStatus depends on
                // the number of upgrades.
                Managers::CurrencyManager::Remove(upgrades->GetPrice());
                upgrades->Upgrade();
                // The coins and the level reach the store together.
                SkinManager::Save();
            }
            break;
        case State::ForMoneyDisabled:
            Shake();
            break;
        case State::ForAd: {
            const std::string tag(Managers::AdManager::incentivizeFreeUpgrade);
            ::Tolvar::Incentivized::Show(tag, [this](bool rewarded) {
                // The upgrades are fetched again when the ad reports back, as the selected car may
                // have changed since the tap. No coins are removed on this path; without a reward
                // nothing is upgraded and the button shakes.
                if (SkinUpgrades* current = SkinManager::GetCurrentSkinUpgrades(); rewarded && current) {
                    current->Upgrade();
                    SkinManager::Save();
                } else {
                    Shake();
                }
                // The refresh at the end of OnClick does not wait for the ad's result, so the
                // callback does its own.
                UpdateStatus();
            });
            break;
        }
    }
    UpdateStatus();
}

// CarStatsPanel ------------------------------------------------------------------------------------

void CarStatsPanel::Awake() {
    Entity::Awake();
    // Only the first Awake records the place; a later one could catch the panel in the middle of a
    // slide and take that for its home.
    if (!positionRemembered) {
        // Its place relative to its anchor: right whatever size the screen lays the parent out at.
        const Engine::Vector2 at = RectOf(*this).AnchoredPosition();
        defaultPosition = {at.x, at.y, 0};
        positionRemembered = true;
    }
}

// Starts from the remembered home, not from the present position, so slides that interrupt one
// another do not add up. With home at x = 0 and an offset of 200, the panel jumps to 200 and eases
// back to 0. Awake must have run first.
void CarStatsPanel::SlideIn(float offset, float duration) {
    if (slide)
        slide.Kill(false);
    Engine::RectTransform* r = &RectOf(*this);
    const Engine::Vector2 home{defaultPosition.x, defaultPosition.y};
    r->SetAnchoredPosition(home + Engine::Vector2{offset, 0});
    slide = Engine::Tweens::To([r] { return r->AnchoredPosition(); },
                               [r](Engine::Vector2 v) { r->SetAnchoredPosition(v); }, home, duration);
    slide.SetEase(Engine::Ease::OutSine).SetUpdate(true);
}

void CarStatsPanel::OnCreate() {
    Entity::OnCreate();
    UpdateStatus();
    // On opening, the panel travels its own full width; changing cars uses the shorter
    // animationXOffset.
    SlideIn(RectOf(*this).SizeDelta().x, 0.4f);
}

void CarStatsPanel::Subscribe() {
    Node::Subscribe();
    Events::StoreCarSelected.Subscribe(this, &CarStatsPanel::OnStoreCarSelected);
    Events::StoreCarUpgraded.Subscribe(this, &CarStatsPanel::OnStoreCarUpgraded);
}

void CarStatsPanel::Unsubscribe() {
    Node::Unsubscribe();
    Events::StoreCarSelected.Unsubscribe(this, &CarStatsPanel::OnStoreCarSelected);
    Events::StoreCarUpgraded.Unsubscribe(this, &CarStatsPanel::OnStoreCarUpgraded);
}

void CarStatsPanel::UpdateStatus() {
    const SkinUpgrades* upgrades = SkinManager::GetCurrentSkinUpgrades();
    // Without upgrades the previous name and figures stay on show.
    if (!upgrades)
        return;
    const float speed = upgrades->GetSpeed(), clutch = upgrades->GetClutch();
    if (nameText)
        Ui::SetLabel(*nameText, upgrades->GetName());
    if (speedText)
        Ui::SetLabel(*speedText, std::to_string(static_cast<int>(std::lround(speed))));
    if (clutchText)
        Ui::SetLabel(*clutchText, std::to_string(static_cast<int>(std::lround(clutch))));
    // The bars take the exact values and only the labels are rounded: a speed of 82.5 reads 83 and
    // fills 82.5 / 110 = 0.75 of the bar.
    if (speedBar)
        speedBar->SetFillAmount(speed / fullSpeed);
    if (clutchBar)
        clutchBar->SetFillAmount(clutch / fullClutch);
}

void CarStatsPanel::OnStoreCarSelected(int) {
    UpdateStatus();
    SlideIn(animationXOffset, 0.3f);
}

// StoreButton, StoreBackButton ---------------------------------------------------------------------

void StoreButton::OnUp() {
    Button::OnUp();
    Events::StoreButtonClicked.Call();
}

void StoreBackButton::OnUp() {
    Button::OnUp();
    Events::StoreBackButtonClicked.Call();
}

}  // namespace Tolvar::Application::Entities
