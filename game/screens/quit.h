#pragma once
// The dialog of the back key: quit the game or carry on. The game underneath keeps running. While
// an advert plays the back key is the advert's (it closes it where the platform allows), not ours.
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
    void OnAdShowed() { advertShowing = true; }
    void OnAdHidden() { advertShowing = false; }

    bool advertShowing = false;

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
