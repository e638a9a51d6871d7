#pragma once
// A full-screen view or an overlay of the interface, made once under the canvas and afterwards
// only shown and hidden. Showing creates the node and runs a timed showing phase; hiding runs a
// timed hiding phase and then destroys (deactivates) it. The buttons below are locked during
// both phases. Subclasses (Screen, Popup) announce the phase boundaries on the event bus.
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/tween.h"
#include "framework/entities/button.h"
#include "framework/entities/node.h"

namespace Tolvar::Presentations {

class Presentation : public Entities::Node {
public:
    using Action = Engine::TweenCallback;
    static constexpr std::string_view showingTweenName = "showingAnimation";

    // Editor settings.
    bool disableAnalyticsEvents = false;
    bool shouldLockContentOnStartShowing = false;
    int32_t orderInParent = 0;
    float showingAnimationTime = 0.0f;
    float hidingAnimationTime = 0.0f;
    // State.
    Action showAction;
    Action hideAction;
    std::vector<Entities::Button*> interactableButtons;
    bool contentLocked = false;

    void Show(Action action);
    void Show() { Show(Action{}); }
    void Hide(Action action);
    void Hide() { Hide(Action{}); }
    void InstantShow();
    void InstantHide();
    void Toggle(Action action);

    void LockContent();
    void UnlockContent();
    bool IsContentLocked() const { return contentLocked; }
    void LockButtons();
    void UnlockButtons();

    // Phase hooks: overrides call the base first.
    virtual void OnStartShowing();
    virtual void OnStartHiding();
    virtual void OnFinishShowing();
    virtual void OnFinishHiding();
    // Every Button below the presentation, inactive ones included, replaces the list.
    virtual void CollectInteractableButtons();
    virtual void ClearInteractableButtons() { interactableButtons.clear(); }
    // The same operation under its name as the rest of the system spells it (first letter
    // U+0421, Cyrillic Es).
    void СollectInteractableButtons() { CollectInteractableButtons(); }

    // The simple name of the concrete class ("Menu"), as the by-name events carry it; made once
    // per class, so showing and hiding build no string.
    const std::string& ClassName() const;

private:
    void EndShowing();
    void EndHiding();
};

}  // namespace Tolvar::Presentations
