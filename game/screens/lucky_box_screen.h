#pragma once
// The lucky box screen, shown in the LuckyBox state (the camera looks at the box dropped at the
// finish). "OPEN" asks for the rewarded advert "ad_rewarded_open_lucky_box": paid out, the box
// bursts and the reward shows, then "NEXT" counts the coin counter up and resets; refused, the
// open button shakes and only "NO, THANKS" (which appears after 2 s) remains, which resets.
#include "game/screens/screen.h"

namespace Engine {
class Text;
}

namespace Tolvar::Application::Entities {
class ExtendedButton;
}

namespace Tolvar::Application::Screens {

class LuckyBox : public Screen {
public:
    Entities::ExtendedButton* acceptButton = nullptr;
    Entities::ExtendedButton* cancelButton = nullptr;
    Entities::ExtendedButton* nextButton = nullptr;
    ::Tolvar::Entities::Node* background = nullptr;
    ::Tolvar::Entities::Node* titleText = nullptr;
    ::Tolvar::Entities::Node* currencyPanel = nullptr;
    Engine::Text* currencyText = nullptr;

    LuckyBox();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnFinishShowing() override;

    void OnStateChanged();
    void OnAcceptButtonClicked();
    void OnNextButtonClicked();
    void OnCancelButtonClicked();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
