/*
 * Drives a presentation through showing and hiding. Show and Hide store the caller's action, run
 * the start hook, and reach the finish hook after a tween delay, or within the same call when the
 * time is zero. The action runs last, after the finish hook. Content locking works on the button
 * list gathered when showing starts.
 */
#include "framework/presentations/presentation.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/kind.h"
#include "engine/core/scene_object.h"

namespace Tolvar::Presentations {

void Presentation::Show(Action action) {
    if (isCreated) {
        // Already created: no phase runs and the action is called at once.
        if (action) action();
        return;
    }
    showAction = std::move(action);
    Create(true);
    OnStartShowing();
    if (showingAnimationTime > 0.0f) {
        Delay(showingAnimationTime, [this] { EndShowing(); });
        // Hide cancels the delay by this name, so both must use the same one.
        Name(showingTweenName);
        Sequence();
    } else {
        EndShowing();
    }
}

void Presentation::EndShowing() {
    OnFinishShowing();
    // The member is emptied before the call, so an action that starts another Show can store a new
    // one without losing it.
    Action action = std::move(showAction);
    showAction = Action{};
    if (action) action();
}

void Presentation::Hide(Action action) {
    if (!isCreated) return;
    // A showing delay left running would call EndShowing during hiding, unlocking the buttons and
    // running showAction.
    StopTween(showingTweenName, false);
    hideAction = std::move(action);
    OnStartHiding();
    if (hidingAnimationTime > 0.0f) {
        Delay(hidingAnimationTime, [this] { EndHiding(); });
        Sequence();
    } else {
        EndHiding();
    }
}

void Presentation::EndHiding() {
    OnFinishHiding();
    Action action = std::move(hideAction);
    hideAction = Action{};
    if (action) action();
}

// Both hooks run back to back; the animation time and showAction play no part.
void Presentation::InstantShow() {
    if (isCreated) return;
    Create(true);
    OnStartShowing();
    OnFinishShowing();
}

void Presentation::InstantHide() {
    if (!isCreated) return;
    OnStartHiding();
    OnFinishHiding();
}

void Presentation::Toggle(Action action) {
    if (isCreated) Hide(std::move(action));
    else Show(std::move(action));
}

void Presentation::LockContent() {
    contentLocked = true;
    LockButtons();
}

void Presentation::UnlockContent() {
    contentLocked = false;
    UnlockButtons();
}

void Presentation::LockButtons() {
    for (Entities::Button* button : interactableButtons) button->DisableInteractions();
}

void Presentation::UnlockButtons() {
    for (Entities::Button* button : interactableButtons) button->EnableInteractions();
}

void Presentation::OnStartShowing() {
    // Must come before locking, which walks this list.
    CollectInteractableButtons();
    if (shouldLockContentOnStartShowing && !contentLocked) LockContent();
}

void Presentation::OnFinishShowing() {
    if (contentLocked) UnlockContent();
}

void Presentation::OnStartHiding() {
    // Unlike showing, hiding locks whatever shouldLockContentOnStartShowing says.
    if (!contentLocked) LockContent();
}

void Presentation::OnFinishHiding() {
    // Undoes the hiding lock, so the flag and buttons don't stay locked for the next showing.
    UnlockContent();
    Destroy();
}

void Presentation::CollectInteractableButtons() {
    interactableButtons.clear();
    Object().GetComponentsInChildren<Entities::Button>(interactableButtons, true);
}

const std::string& Presentation::ClassName() const {
    static std::unordered_map<std::type_index, std::string> names;
    // typeid of the object gives the concrete class, so a subclass gets its own entry. References
    // to map elements survive rehashing, so the returned one stays valid.
    const std::type_index type(typeid(*this));
    auto it = names.find(type);
    if (it == names.end())
        it = names
                 .emplace(type, Engine::ComponentKinds::ShortNameOf(
                                    Engine::ComponentKinds::FullNameOf(typeid(*this))))
                 .first;
    return it->second;
}

}  // namespace Tolvar::Presentations
