#pragma once
// The gear in the corner of the menu that opens the settings.
#include "game/screens/screen.h"

namespace Tolvar::Application::Screens {

class SettingsButton : public Screen {
public:
    ::Tolvar::Entities::Node* settingsButton = nullptr;

    SettingsButton();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnStateChanged();
    void OnSettingsButtonClicked();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
