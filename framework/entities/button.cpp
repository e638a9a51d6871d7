/*
 * Turns pointer, focus and enable events into the look and callbacks of a button. A pointer event
 * first passes the interactable check (enter, exit and select skip it), then runs the phase hook,
 * which fires the configured callbacks, swaps the sprite, starts the scale animation and shifts
 * the content, and last raises the framework event. The flags active, isPressed and isContentMoved
 * carry a press from one event to the next, so that release, exit, disabling and loss of focus
 * each undo only what is still in force.
 */
#include "framework/entities/button.h"

#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "framework/events/events.h"

namespace Tolvar::Entities {

// Empty slots are skipped because calling an empty std::function throws.
void Button::Run(const Callbacks& callbacks) {
    for (size_t i = 0; i < callbacks.size(); ++i)
        if (callbacks[i]) callbacks[i]();
}

void Button::SetInteractions(bool value) {
    interactable = value;
    ShowSprite(value ? buttonSprites.onEnabled : buttonSprites.onDisabled);
}

void Button::SetSprite(const Engine::Sprite* sprite) {
    buttonSprites.onEnabled = sprite;
    ShowSprite(sprite);
}

// A null sprite means the phase has none, and the current one stays. The call names
// Node::SetSprite on purpose: Button's override would store the sprite as onEnabled and call back
// here without end.
void Button::ShowSprite(const Engine::Sprite* sprite) {
    if (sprite) Node::SetSprite(sprite);
}

// Every phase shares one animation name, so a release arriving during the press animation stops it
// first and the two do not fight over the scale.
void Button::PlayScale(const ScaleStep& step) {
    if (step.scale == 0.0f) return;
    StopTween(buttonAnimationName, false);
    Scale(step.time, step.scale);
    Name(buttonAnimationName);
    Sequence();
}

// Only direct children are shifted; deeper ones follow, as their positions are relative to their
// parents.
void Button::MoveContent(Engine::Vector3 offset) {
    for (Engine::Transform* child : GetTransform().Children())
        child->SetLocalPosition(child->LocalPosition() + offset);
}

// Both release and exit come here, and the flag lets only the first one act. With an offset of (0,
// -4, 0), exit adds 4 to y and the later release adds nothing. contentOffset must stay the same
// between the two moves.
void Button::MoveContentBack() {
    if (!isContentMoved) return;
    MoveContent(-contentOffset);
    isContentMoved = false;
}

void Button::CrossFade(Engine::Color color, bool instant) {
    if (!targetGraphic) return;
    tint.Kill();
    if (instant || fadeDuration <= 0.0f) {
        targetGraphic->color = color;
        return;
    }
    // The tween holds its own copy of the pointer, so assigning another targetGraphic mid-fade
    // does not redirect the running fade.
    Engine::Graphic* graphic = targetGraphic;
    tint = Engine::Tweens::To([graphic] { return graphic->color; }, [graphic](Engine::Color c) { graphic->color = c; },
                              color, fadeDuration);
    tint.SetUpdate(true).SetTarget(this);
}

void Button::OnDown() {
    Run(pointerDown);
    ShowSprite(buttonSprites.onPointerDown);
    PlayScale(buttonScale.onPointerDown);
    if (isDependentContent) {
        MoveContent(contentOffset);
        isContentMoved = true;
    }
}

void Button::OnUp() {
    Run(pointerUp);
    ShowSprite(buttonSprites.onPointerUp);
    PlayScale(buttonScale.onPointerUp);
    MoveContentBack();
}

void Button::OnClick() {
    Run(pointerClick);
    ShowSprite(buttonSprites.onPointerClick);
    PlayScale(buttonScale.onPointerClick);
}

void Button::OnPointerDown(const Engine::PointerEventData&) {
    // Set before the interactable check, so a button enabled while the pointer is already held
    // starts its pointerMove callbacks.
    active = true;
    if (!interactable) return;
    isPressed = true;
    CrossFade(pressedColor, false);
    OnDown();
    if (!disableStaticHandlers) Events::ButtonDown.Call();
}

void Button::OnPointerUp(const Engine::PointerEventData&) {
    active = false;
    if (!interactable) return;
    isPressed = false;
    CrossFade(normalColor, false);
    OnUp();
    if (!disableStaticHandlers) Events::ButtonUp.Call();
}

void Button::OnPointerClick(const Engine::PointerEventData&) {
    if (!interactable) return;
    OnClick();
    if (!disableStaticHandlers) Events::ButtonClicked.Call();
}

void Button::OnPointerEnter(const Engine::PointerEventData&) {
    ShowSprite(buttonSprites.onPointerEnter);
    PlayScale(buttonScale.onPointerEnter);
}

// Leaving returns the content, but active and isPressed stay set, so pointerMove goes on until the
// release.
void Button::OnPointerExit(const Engine::PointerEventData&) {
    ShowSprite(buttonSprites.onPointerExit);
    PlayScale(buttonScale.onPointerExit);
    MoveContentBack();
}

void Button::OnSelect(const Engine::PointerEventData&) {
    ShowSprite(buttonSprites.onSelect);
    PlayScale(buttonScale.onSelect);
}

void Button::OnCreate() { active = false; }

void Button::OnEnable() {
    Node::OnEnable();
    Engine::Application::AddListener(*this);
}

// A button hidden mid-press springs to where its press animation was going (a screen that goes
// at the tap would otherwise keep it a little smaller, every visit a little more).
void Button::OnDisable() {
    Engine::Application::RemoveListener(*this);
    tint.Kill();
    StopTween(buttonAnimationName, true);
    if (isPressed) {
        // Has to follow StopTween: finishing the animation puts the scale at its press value, for
        // example 0.9, and only then is it set back to 1.
        SetScale(1.0f);
        isPressed = false;
    }
    Node::OnDisable();
}

void Button::OnDestroy() { Engine::Application::RemoveListener(*this); }

// Runs the pointerMove callbacks on each update while held, whether or not the pointer has moved.
void Button::Update() {
    if (active && interactable) Run(pointerMove);
}

// Once focus is lost the release may not arrive, so the press is undone here, at once and without
// a fade.
void Button::OnApplicationFocus(bool hasFocus) {
    if (hasFocus || !isPressed) return;
    CrossFade(normalColor, true);
    StopTween(buttonAnimationName, false);
    SetScale(1.0f);
    isPressed = false;
}

}  // namespace Tolvar::Entities
