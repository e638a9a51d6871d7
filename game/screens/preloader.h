#pragma once
// The loading screen after start-up: a bar fills over ten seconds (much sooner once the remote
// parameters have arrived), then the screen hides, the first reset builds the level and the
// menu follows.
#include <string>
#include <string_view>

#include "game/screens/screen.h"

namespace Tolvar::Application::Entities {
class PreloaderProgressBar;
}

namespace Tolvar::Application::Screens {

class Preloader : public Screen {
public:
    static constexpr std::string_view loadingAnimationTweenName = "tween.loading";
    static constexpr float startPause = 1.0f;
    static constexpr float loadingTime = 9.0f;
    static constexpr float remoteSpeedUp = 10.0f;

    Entities::PreloaderProgressBar* progressBar = nullptr;

    Preloader();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnStateChanged();
    void OnRemoteParametersReceived(const std::string& parameters);

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
