#pragma once
// The house advert: a full-screen card of our own with a picture, a countdown and a close
// button. It counts down on the frame clock (unscaled time), so it runs the same with or
// without GL and a headless run's frames advance it.
//  - Interstitial: the close button appears when the countdown ends; closing completes it.
//  - Rewarded: the close button appears after `closeAfter` seconds; closing before the
//    countdown ends completes it with false, closing after it with true.
// One card shows at a time. It is built once on the desktop overlay and reused.
#include <functional>
#include <string>

#include "framework/entities/node.h"

namespace Engine {
class Image;
class SceneObject;
class Sprite;
class Text;
}  // namespace Engine

namespace Tolvar::Entities {
class Button;
}

namespace Tolvar::Desktop {

class HouseAdvertCard : public Entities::Node {
public:
    enum class Kind { Interstitial, Rewarded };
    struct Request {
        Kind kind = Kind::Interstitial;
        std::string tag;
        std::string picture;  // sprite name
        float seconds = 5.0f;
        float closeAfter = 5.0f;
        std::function<void(bool watched)> done;
    };

    // Opens the card on the current scene's overlay; nullptr (done not run) when there is no
    // scene or a card is already showing.
    static HouseAdvertCard* Open(Request request);
    // The card on screen, or nullptr.
    static HouseAdvertCard* Showing();

    // The close button's tap.
    void Close();
    float Remaining() const { return remaining; }
    bool Watched() const { return remaining <= 0.0f; }
    bool CloseVisible() const;
    const std::string& Tag() const { return request.tag; }
    Kind GetKind() const { return request.kind; }
    Entities::Button* CloseButton() const { return closeButton; }
    // The picture shown (nullptr: no such sprite, a plain panel instead).
    const Engine::Sprite* PictureSprite() const;

    void Update() override;

private:
    void Build();
    void Refresh();
    // Shrinks the panel to fit a canvas shorter or narrower than it (landscape, split screen).
    void FitPanel();

    Request request;
    float remaining = 0.0f;
    float elapsed = 0.0f;
    bool open = false;
    Engine::SceneObject* panel = nullptr;
    Engine::Image* picture = nullptr;
    Engine::Text* heading = nullptr;
    Engine::Text* countdown = nullptr;
    Entities::Button* closeButton = nullptr;
};

}  // namespace Tolvar::Desktop
