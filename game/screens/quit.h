#pragma once
// The dialog of the back key: quit the game or carry on. The game underneath keeps running.
#include "game/screens/screen.h"

namespace Tolvar::Application::Entities {
class ExtendedButton;
}

namespace Tolvar::Application::Screens {

class Quit : public Screen {
public:
    ::Tolvar::Entities::Node* panelBackground = nullptr;
    Entities::ExtendedButton* yesButton = nullptr;
    Entities::ExtendedButton* noButton = nullptr;

    Quit();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnEscapeButtonClicked();
    void OnYesButtonClocked();
    void OnNoButtonClicked();
    void OnBackButtonClicked();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
