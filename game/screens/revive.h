#pragma once
// The revive offer after a failed attempt: revive (free the first time, otherwise for a rewarded
// advert) or let go. Unless it is free, a nine-second countdown runs; at zero the offer is let go
// as if refused. A refused advert leaves the offer open and shakes the accept button.
#include <vector>

#include "game/screens/screen.h"

namespace Engine {
class SceneObject;
}

namespace Tolvar::Entities {
class Button;
class Spine;
class Text;
}  // namespace Tolvar::Entities

namespace Tolvar::Application::Entities {
class ExtendedButton;
}

namespace Tolvar::Application::Screens {

class Revive : public Screen {
public:
    static constexpr float countdownTime = 9.0f;
    static constexpr float cancelDelay = 2.0f;
    static constexpr const char* reviveSpineAnimationName = "animation";
    static constexpr const char* advertPlacement = "ad_rewarded_revive";

    Entities::ExtendedButton* acceptButton = nullptr;
    ::Tolvar::Entities::Button* cancelButton = nullptr;
    ::Tolvar::Entities::Node* background = nullptr;
    ::Tolvar::Entities::Spine* reviveSpine = nullptr;
    ::Tolvar::Entities::Node* timerBar = nullptr;
    ::Tolvar::Entities::Node* timerText = nullptr;
    std::vector<Engine::SceneObject*> freeContent;
    std::vector<Engine::SceneObject*> adContent;
    int shownSeconds = 0;

    Revive();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnStateChanged();
    void OnReset();
    void OnAcceptButtonClicked();
    void OnCancelButtonClicked();
    void PlayReviveAnimation();

protected:
    void BuildLayout() override;

private:
    void StartCountdown();
    void SetCountdown(float value);
    bool cancelled = false;
};

}  // namespace Tolvar::Application::Screens
