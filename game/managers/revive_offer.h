#pragma once
// The revive offer until the Revive screen comes: a card on the desktop overlay, shown while the
// state is Revive and hidden at every reset. "revive accept" takes the revive (free while the
// free one lasts, else through a rewarded advert; a refused advert leaves the offer open),
// "revive cancel" — usable after 2 s — refuses it and raises RequestCustomReset, as does the
// 9 s countdown run out when the revive is not free. Its buttons are pressed through the pointer
// like any other (a player, a test, the autoplay).
#include "framework/entities/node.h"

namespace Engine {
class Text;
}
namespace Tolvar::Entities {
class Button;
}

namespace Tolvar::Application::Managers {

class ReviveOffer : public ::Tolvar::Entities::Node {
public:
    static constexpr const char* acceptName = "revive accept";
    static constexpr const char* cancelName = "revive cancel";
    static constexpr float cancelDelay = 2.0f;
    static constexpr float countdownSeconds = 9.0f;

    static void Listen();
    // The offer on screen, or nullptr.
    static ReviveOffer* Showing();

    void Accept();
    void Cancel();
    ::Tolvar::Entities::Button* AcceptButton() const { return accept; }
    ::Tolvar::Entities::Button* CancelButton() const { return cancel; }
    void Update() override;

private:
    static void OnStateChanged();
    static void OnReset();
    static ReviveOffer* Find();
    void Build();
    void Open();
    void Close();
    void Refresh();

    ::Tolvar::Entities::Button* accept = nullptr;
    ::Tolvar::Entities::Button* cancel = nullptr;
    Engine::Text* heading = nullptr;
    Engine::Text* timer = nullptr;
    float elapsed = 0;
    bool free = false;
    bool open = false;
    bool waiting = false;  // for the advert's answer
};

}  // namespace Tolvar::Application::Managers
