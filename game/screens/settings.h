#pragma once
// The settings screen over the menu: the sound, music and vibration switches. Its back button
// returns to the state before it.
#include "game/screens/screen.h"

namespace Tolvar::Application::Screens {

class Settings : public Screen {
public:
    Settings();
    void Subscribe() override;
    void Unsubscribe() override;

    void OnStateChanged();
    void OnBackButtonClicked();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
