#pragma once
// The layer the desktop bindings draw on (dialogs, house adverts): a canvas of its own, above
// every other canvas, on a root object of the current scene made at first use. Its pieces are
// ordinary interface elements and framework buttons, so a tap through the interface event
// system (a player, a test, the autoplay) presses them; without GL they exist all the same.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/vector.h"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Tolvar::Entities {
class Button;
}

namespace Tolvar::Desktop {

class Overlay {
public:
    static constexpr const char* objectName = "#desktop services";
    static constexpr int sortOrder = 30000;

    // The layer of the current scene; nullptr when there is no scene.
    static Engine::SceneObject* Root();

    // A child of `parent` anchored at `anchor` (anchor and pivot alike), placed and sized.
    static Engine::SceneObject& Element(Engine::SceneObject& parent, const char* name, Engine::Vector2 anchor,
                                        Engine::Vector2 position, Engine::Vector2 size);
    // A child covering its parent.
    static Engine::SceneObject& Stretched(Engine::SceneObject& parent, const char* name);
    // An image of the named sprite (a plain quad when there is no such sprite).
    static Engine::Image& Picture(Engine::SceneObject& object, std::string_view sprite, bool sliced);
    static Engine::Text& Label(Engine::SceneObject& object, float fontSize);
    // A framework button with a sprite and a caption; `click` runs on a tap.
    static Entities::Button& MakeButton(Engine::SceneObject& parent, const char* name,
                                        std::string_view sprite, std::string_view caption,
                                        Engine::Vector2 anchor, Engine::Vector2 position,
                                        Engine::Vector2 size, std::function<void()> click);
};

}  // namespace Tolvar::Desktop
