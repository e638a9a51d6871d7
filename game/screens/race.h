#pragma once
// The level label of the menu ("LEVEL 7"); on the tutorial level it appears, as "TUTORIAL",
// only once the first delivery is made.
#include "game/screens/screen.h"

namespace Tolvar::Entities {
class Text;
}

namespace Tolvar::Application::Screens {

class Race : public Screen {
public:
    static constexpr float backgroundPadding = 50.0f;

    ::Tolvar::Entities::Text* textLevel = nullptr;
    ::Tolvar::Entities::Node* textTutorialBackground = nullptr;
    ::Tolvar::Entities::Node* textLevelBackground = nullptr;

    Race();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void UpdateLevelText();
    void OnStateChanged();
    void OnPostReset();
    void OnCargoUnloadFinished();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
