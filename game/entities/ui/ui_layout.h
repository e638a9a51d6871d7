#pragma once
// Building interface hierarchies in code: the game's screens lay themselves out with these
// helpers when they wake, so every element gets the same fonts, colours and pressable buttons.
// Sizes and positions are canvas units of the 1080 x 1920 reference (the canvas scales by the
// screen's height). Every element is on the "UI" layer, so its tweens run on unscaled time.
#include <functional>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/scene_object.h"
#include "engine/core/vector.h"

namespace Engine {
class Font;
class Image;
class Text;
}  // namespace Engine

namespace Tolvar::Entities {
class Button;
class Node;
class Spine;
}  // namespace Tolvar::Entities

namespace Tolvar::Application::Ui {

// The interface's colours, in one place.
namespace Palette {
inline constexpr Engine::Color ink{0.13f, 0.17f, 0.27f, 1.0f};      // text on light panels
inline constexpr Engine::Color paper{1.0f, 1.0f, 1.0f, 1.0f};       // text on buttons and the world
inline constexpr Engine::Color shadow{0.05f, 0.07f, 0.14f, 0.45f};  // text drop shadows
inline constexpr Engine::Color gold{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr Engine::Color dim{0.04f, 0.06f, 0.12f, 0.72f};  // behind dialogs
inline constexpr Engine::Color curtain{30 / 255.0f, 30 / 255.0f, 40 / 255.0f, 1.0f};
inline constexpr Engine::Color toggleOn{0.30f, 0.76f, 0.26f, 1.0f};
inline constexpr Engine::Color toggleOff{0.62f, 0.66f, 0.74f, 1.0f};
}  // namespace Palette

// The bold face of the interface (nullptr: the default font).
Engine::Font* BoldFont();

// A child element of `parent`, anchored (anchor and pivot alike) at `anchor` of its parent.
Engine::SceneObject& Element(Engine::SceneObject& parent, std::string_view name, Engine::Vector2 anchor,
                             Engine::Vector2 position, Engine::Vector2 size);
// A child covering its parent.
Engine::SceneObject& Stretched(Engine::SceneObject& parent, std::string_view name);
// An image of the named sprite (a plain quad of `color` when there is no such sprite); sliced
// sprites keep their corners at any size. Not hit by the pointer unless asked.
Engine::Image& Picture(Engine::SceneObject& object, std::string_view sprite, bool sliced = true,
                       Engine::Color color = Engine::Color::White());
// A text in the bold face, centred, not wrapping, shrinking to fit its rectangle.
Engine::Text& Label(Engine::SceneObject& object, std::string_view text, float fontSize,
                    Engine::Color color = Palette::paper);
// A label with a soft drop shadow behind it (readable over the world); returns the front text.
Engine::Text& ShadowLabel(Engine::SceneObject& parent, std::string_view name, std::string_view text,
                          float fontSize, Engine::Vector2 anchor, Engine::Vector2 position,
                          Engine::Vector2 size, Engine::Color color = Palette::paper);

// A skeletal animation of "Skeletons/<skeleton>" drawn on `object` (its rectangle's pivot is the
// skeleton's origin; `scale`: skeleton pixels to canvas units), played through the returned node.
// `loopAnimation` (if any) plays from the start, looping. A missing or malformed skeleton is a
// content fault: std::runtime_error naming it and the object.
::Tolvar::Entities::Spine& Skeletal(Engine::SceneObject& object, std::string_view skeleton, float scale = 1,
                                    std::string_view loopAnimation = {});

// Sets a label's text, and its shadow's when it has one.
void SetLabel(Engine::Text& text, std::string_view value);

// Adds a framework node of kind T to `object` (its engine hooks run from now on).
template <class T>
T& Attach(Engine::SceneObject& object) {
    return object.AddComponent<T>();
}

// Makes the button on `object` look pressable: its face image tints and the button sinks a little
// while held. `click` (if any) runs on a tap.
void Pressable(::Tolvar::Entities::Button& button, Engine::Image& face, std::function<void()> click = {});

// A button of kind T with a sliced sprite face and a caption (empty: none); returns the button.
template <class T>
T& MakeButton(Engine::SceneObject& parent, std::string_view name, std::string_view sprite,
              std::string_view caption, Engine::Vector2 anchor, Engine::Vector2 position,
              Engine::Vector2 size, std::function<void()> click = {}) {
    Engine::SceneObject& o = Element(parent, name, anchor, position, size);
    Engine::Image& face = Picture(o, sprite, true);
    T& button = Attach<T>(o);
    Pressable(button, face, std::move(click));
    if (!caption.empty())
        ShadowLabel(o, "caption", caption, size.y * 0.4f, {0.5f, 0.5f}, {0, 4}, {size.x - 40, size.y - 20});
    return button;
}

}  // namespace Tolvar::Application::Ui
