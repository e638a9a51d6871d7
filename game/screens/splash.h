#pragma once
// The curtain that covers every reset, and the white flash of a crash. A reset request fades the
// curtain in, resets the game under it and lifts it again; a request while the curtain is
// already up resets at once.
#include "game/screens/screen.h"

namespace Engine {
class Image;
}

namespace Tolvar::Application::Screens {

class Splash : public Screen {
public:
    static constexpr float fadeTime = 0.1f;

    ::Tolvar::Entities::Node* background = nullptr;
    Engine::Image* curtain = nullptr;  // the background's picture

    Splash();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartHiding() override;

    void OnRequestCustomReset();
    void OnPlayerCrashed();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
