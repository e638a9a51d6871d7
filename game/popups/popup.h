#pragma once
// The game's popups: a dimmed background and a foreground panel that opens with a soft elastic
// wobble. Like the game's screens they lay out their own elements once.
#include "framework/presentations/popup.h"
#include "game/entities/ui/canvas_fit.h"

namespace Tolvar::Entities {
class Node;
}

namespace Tolvar::Application::Popups {

class Popup : public ::Tolvar::Popups::Popup {
public:
    ::Tolvar::Entities::Node* background = nullptr;
    ::Tolvar::Entities::Node* foreground = nullptr;

    Popup() { disableOnStart = true; }

    void Awake() override { EnsureLayout(); }
    void OnStartShowing() override;
    void EnsureLayout() {
        if (layoutBuilt)
            return;
        layoutBuilt = true;
        BuildLayout();
        Entities::SafeArea::Keep(Object());
    }

protected:
    // The framework popup's start of showing without the opening animation (a popup that opens
    // its own way calls this instead of the inherited hook).
    void StartShowingWithoutOpening();
    void PlayOpening();
    virtual void BuildLayout() {}

private:
    bool layoutBuilt = false;
};

}  // namespace Tolvar::Application::Popups
