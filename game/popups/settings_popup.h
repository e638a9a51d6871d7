#pragma once
// The settings as a popup: the same switches, opening with the popups' wobble. No state shows
// it; it is there for a flow that wants settings over something other than the menu.
#include "game/popups/popup.h"

namespace Tolvar::Application::Popups {

class Settings : public Popup {
public:
    Settings();
    void OnStateChanged() {}
    void OnBackButtonClicked();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Popups
