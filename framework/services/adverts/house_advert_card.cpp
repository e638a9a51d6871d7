/*
 * Shows one reusable card on the overlay and counts it down. Open finds or builds the card, loads
 * the request into it and activates it; Update then advances the clock and redraws the countdown
 * and close button each frame. Close hides the card and hands the result to the request's
 * callback. The remaining time decides whether the advert counts as watched, and the open flag
 * guards against a second card or a second close.
 */
#include "framework/services/adverts/house_advert_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "framework/entities/button.h"
#include "framework/services/bridge/desktop_overlay.h"

namespace Tolvar::Desktop {

using namespace Engine;

namespace {

constexpr Vector2 panelSize{940, 1380};
// Canvas units kept free around the panel (the close button sits in the corner).
constexpr Vector2 panelMargin{60, 200};

// Searches the overlay on each call instead of keeping a static pointer, which could outlive the
// layer the card sits on.
HouseAdvertCard* FindCard() {
    SceneObject* layer = Overlay::Root();
    if (!layer)
        return nullptr;
    for (Transform* child : layer->GetTransform().Children())
        if (auto* card = child->Object().GetComponent<HouseAdvertCard>())
            return card;
    return nullptr;
}

}  // namespace

HouseAdvertCard* HouseAdvertCard::Open(Request request) {
    SceneObject* layer = Overlay::Root();
    if (!layer)
        return nullptr;
    HouseAdvertCard* card = FindCard();
    // Refused before anything is changed, so the advert in progress keeps its own request and
    // callback.
    if (card && card->open)
        return nullptr;
    if (!card) {
        SceneObject& object = Overlay::Stretched(*layer, "house advert");
        card = &object.AddComponent<HouseAdvertCard>();
        card->Build();
    }
    card->request = std::move(request);
    // A zero or negative duration counts as watched at once, and the close button is there from
    // the start.
    card->remaining = std::max(card->request.seconds, 0.0f);
    card->elapsed = 0.0f;
    card->open = true;
    card->picture->sprite = Sprites::Find(card->request.picture);
    // Set both ways because the card is reused: white undoes the blue left by an earlier request
    // without a sprite.
    card->picture->color =
        card->picture->sprite ? Engine::Color::White() : Engine::Color{0.55f, 0.7f, 0.95f, 1.0f};
    card->heading->SetText(card->request.kind == Kind::Rewarded ? "Watch to the end for your reward"
                                                                : "A word from the house");
    // Needs the request and both timers set above; running it before activation keeps the previous
    // advert's text off the screen.
    card->Refresh();
    card->FitPanel();
    // Dialogs asked later still come in front of it.
    card->GetTransform().SetAsFirstSibling();
    card->Object().SetActive(true);
    return card;
}

HouseAdvertCard* HouseAdvertCard::Showing() {
    HouseAdvertCard* card = FindCard();
    return card && card->open ? card : nullptr;
}

void HouseAdvertCard::Build() {
    SceneObject& root = Object();
    // The backdrop takes every tap: nothing under the card can be pressed while it shows.
    Image& backdrop = Overlay::Picture(root, "", false);
    backdrop.color = Engine::Color{0.06f, 0.08f, 0.14f, 0.94f};
    backdrop.raycastTarget = true;
    panel = &Overlay::Element(root, "panel", {0.5f, 0.5f}, {0, -20}, panelSize);
    Overlay::Picture(*panel, "Panel", true);
    heading = &Overlay::Label(Overlay::Element(*panel, "heading", {0.5f, 1}, {0, -70}, {820, 110}), 52);
    heading->bestFit = true;
    heading->maxSize = 52;
    SceneObject& frame = Overlay::Element(*panel, "picture", {0.5f, 0.5f}, {0, 40}, {760, 760});
    picture = &Overlay::Picture(frame, "", false);
    picture->preserveAspect = true;
    countdown = &Overlay::Label(Overlay::Element(*panel, "countdown", {0.5f, 0}, {0, 90}, {820, 140}), 72);
    countdown->wrap = false;
    // Attached to the root and not to the panel, so the scaling in FitPanel doesn't shrink it.
    closeButton = &Overlay::MakeButton(root, "close", "RoundClose", "", {1, 1}, {-40, -40}, {150, 150},
                                       [this] { Close(); });
    if (!closeButton->Object().GetComponent<Image>()->sprite) {
        // No sprites loaded: a plain button that still reads as one.
        closeButton->Object().GetComponent<Image>()->color = Engine::Color{0.9f, 0.3f, 0.25f, 1.0f};
        Text& x = Overlay::Label(Overlay::Stretched(closeButton->Object(), "caption"), 80);
        x.color = Engine::Color::White();
        x.SetText("X");
    }
}

const Sprite* HouseAdvertCard::PictureSprite() const {
    return picture ? picture->sprite : nullptr;
}

bool HouseAdvertCard::CloseVisible() const {
    return closeButton && closeButton->Object().ActiveSelf();
}

void HouseAdvertCard::Refresh() {
    const float closeAt = request.kind == Kind::Rewarded ? request.closeAfter : request.seconds;
    // Watched() covers a closeAfter longer than the countdown: with seconds 5 and closeAfter 8,
    // the button appears at 5.
    closeButton->Object().SetActive(Watched() || elapsed >= closeAt);
    char text[64];
    // Rounded up, so 4.2 shows 5 and 0.3 still shows 1; zero is never shown while time remains.
    const int seconds = static_cast<int>(std::ceil(remaining));
    if (!Watched())
        std::snprintf(text, sizeof text, request.kind == Kind::Rewarded ? "Reward in %d" : "Close in %d",
                      seconds);
    else
        std::snprintf(text, sizeof text, "%s",
                      request.kind == Kind::Rewarded ? "Reward earned!" : "Thanks for watching");
    countdown->SetText(text);
}

void HouseAdvertCard::FitPanel() {
    const Canvas* canvas = Object().GetComponentInParent<Canvas>();
    if (!canvas || !panel)
        return;
    const Vector2 room = canvas->Size() - panelMargin;
    // On a 1500 by 1000 canvas the room is 1440 by 800, the ratios are about 1.53 and 0.58, and
    // the panel is scaled to 0.58. The 1.0 keeps it from growing on large canvases.
    const float fit = std::min({1.0f, room.x / panelSize.x, room.y / panelSize.y});
    // Keeps the scale positive when the canvas is smaller than the margins and the room turns
    // negative.
    const float scale = std::max(fit, 0.1f);
    panel->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void HouseAdvertCard::Update() {
    if (!open)
        return;
    // Repeated each frame so that the panel follows a canvas whose size changes while the card is
    // open.
    FitPanel();
    const float dt = Time::UnscaledDeltaTime();
    elapsed += dt;
    remaining = std::max(remaining - dt, 0.0f);
    Refresh();
}

void HouseAdvertCard::Close() {
    // Makes a second tap harmless: done runs at most once per request.
    if (!open)
        return;
    open = false;
    Object().SetActive(false);
    // Read, like the callback below, before done runs: the callback may open the next advert on
    // this same card, which overwrites both the remaining time and the request.
    const bool watched = Watched();
    auto done = std::move(request.done);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    request.done = nullptr;
    if (done)
        done(watched);
}

}  // namespace Tolvar::Desktop
