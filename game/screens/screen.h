#pragma once
// The game's screens: framework screens that lay out their own elements once, when they first
// wake (or at the latest when they first start showing), and are hidden until a state shows them.
#include "framework/presentations/screen.h"
#include "game/entities/ui/canvas_fit.h"

namespace Tolvar::Application::Screens {

class Screen : public ::Tolvar::Screens::Screen {
public:
    Screen() { disableOnStart = true; }

    void Awake() override { EnsureLayout(); }
    void OnStartShowing() override {
        EnsureLayout();
        ::Tolvar::Screens::Screen::OnStartShowing();
    }
    // Builds the elements if they are not built yet (handlers that touch them may run first).
    void EnsureLayout() {
        if (layoutBuilt)
            return;
        layoutBuilt = true;
        BuildLayout();
        Entities::SafeArea::Keep(Object());
    }

protected:
    // Creates the screen's elements below its object and sets its references.
    virtual void BuildLayout() {}

private:
    bool layoutBuilt = false;
};

}  // namespace Tolvar::Application::Screens
