/*
 * Assembles interface objects from small steps: an object is created under its parent and given a
 * rectangle, then a picture, label or skeleton is added, and Pressable turns a picture into a
 * button's face. Graphics are created deaf to the pointer, and Pressable alone switches that on,
 * so decorations and captions do not take a button's taps. SetLabel relies on the object names
 * that ShadowLabel gives.
 */
#include "game/entities/ui/ui_layout.h"

#include <stdexcept>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/skeletal/skeleton_components.h"
#include "engine/text/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "framework/entities/button.h"
#include "framework/entities/spine.h"

namespace Tolvar::Application::Ui {

using namespace Engine;

namespace {

SceneObject& Child(SceneObject& parent, std::string_view name) {
    SceneObject& o = parent.GetScene().CreateObject(std::string(name), &parent.GetTransform());
    static const int uiLayer = Layers::NameToLayer("UI");
    // Without a layer named "UI" the lookup is negative and the child takes its parent's layer.
    // The lookup is done once, on the first child created.
    o.SetLayer(uiLayer >= 0 ? uiLayer : parent.Layer());
    return o;
}

// The interface's sprites by name (the resource folder "Sprites", named at start-up by the
// sprites manager).
const Sprite* FindSprite(std::string_view name) {
    return name.empty() ? nullptr : Sprites::Find(name);
}

}  // namespace

Font* BoldFont() {
    static Font* font = nullptr;
    static bool looked = false;
    // A font that was found is kept; as long as there is none, each call looks again.
    if (!looked || !font) {
        looked = true;
        font = Resources::Exists("Fonts/DejaVuSans-Bold") ? Resources::Load<Font>("Fonts/DejaVuSans-Bold")
                                                          : nullptr;
    }
    return font;
}

SceneObject& Element(SceneObject& parent, std::string_view name, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    SceneObject& o = Child(parent, name);
    RectTransform& r = RectTransform::Of(o);
    // With both anchors on one point the size delta is the element's actual size. The pivot sits
    // at the same fraction, so the position runs from the parent's corner to the element's like
    // corner: {1, 1} with {-30, -24} puts its top-right corner 30 left of and 24 below the
    // parent's.
    r.SetAnchors(anchor, anchor);
    r.SetPivot(anchor);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return o;
}

SceneObject& Stretched(SceneObject& parent, std::string_view name) {
    SceneObject& o = Child(parent, name);
    RectTransform::Of(o).StretchToParent();
    return o;
}

Image& Picture(SceneObject& object, std::string_view sprite, bool sliced, Color color) {
    Image& image = object.AddComponent<Image>();
    image.sprite = FindSprite(sprite);
    // Slicing needs a sprite's borders, so a missing sprite falls back to the plain quad.
    image.type = sliced && image.sprite ? ImageType::Sliced : ImageType::Simple;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

::Tolvar::Entities::Spine& Skeletal(SceneObject& object, std::string_view skeleton, float scale,
                                    std::string_view loopAnimation) {
    const std::string path = "Skeletons/" + std::string(skeleton);
    SkeletonData* data = nullptr;
    // Loading can fail by exception or by returning null; both end as a runtime_error with the
    // object's name and the path, and before any component has been added to the object.
    try {
        data = Resources::Load<SkeletonData>(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(object.Name() + ": skeleton " + path + ": " + e.what());
    }
    if (!data)
        throw std::runtime_error(object.Name() + ": skeleton " + path + " is not found");
    // The graphic first: the spine node finds it when it wakes.
    SkeletonGraphic& graphic = object.AddComponent<SkeletonGraphic>();
    graphic.raycastTarget = false;
    graphic.scale = scale;
    graphic.skeletonData = data;
    graphic.animationName = std::string(loopAnimation);
    graphic.loop = true;
    // Comes after the fields above, so that the graphic is set up with its skeleton, scale and
    // starting animation.
    graphic.Initialize();
    return object.AddComponent<::Tolvar::Entities::Spine>();
}

Text& Label(SceneObject& object, std::string_view value, float fontSize, Color color) {
    Text& text = object.AddComponent<Text>();
    text.font = BoldFont();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    text.wrap = false;
    text.bestFit = true;
    text.maxSize = fontSize;
    // The text may shrink to 40% of the asked size and no further: a label of 50 fits itself
    // between 20 and 50.
    text.minSize = fontSize * 0.4f;
    text.color = color;
    text.raycastTarget = false;
    text.SetText(value);
    return text;
}

Text& ShadowLabel(SceneObject& parent, std::string_view name, std::string_view value, float fontSize,
                  Vector2 anchor, Vector2 position, Vector2 size, Color color) {
    // Later siblings draw on top: the shadow first, then the text.
    SceneObject& holder = Element(parent, name, anchor, position, size);
    // The shadow hangs lower by 7% of the font size, 7 units for a size of 100, so it keeps its
    // proportion at any size.
    SceneObject& back = Element(holder, "shadow", {0.5f, 0.5f}, {0, -fontSize * 0.07f}, size);
    Label(back, value, fontSize, Palette::shadow);
    return Label(Stretched(holder, "text"), value, fontSize, color);
}

void SetLabel(Text& text, std::string_view value) {
    text.SetText(value);
    // The shadow is a sibling of the text under the shared holder, so it is found by name among
    // the parent's children. A text without a parent has none to update.
    Transform* holder = text.GetTransform().Parent();
    if (!holder)
        return;
    for (Transform* child : holder->Children())
        if (child->Object().Name() == "shadow")
            if (Text* back = child->Object().GetComponent<Text>())
                back->SetText(value);
}

void Pressable(::Tolvar::Entities::Button& button, Image& face, std::function<void()> click) {
    // Picture turned this off; without it the pointer would not hit the face.
    face.raycastTarget = true;
    button.targetGraphic = &face;
    // The face's colour at this moment becomes the resting colour, so the face must be tinted
    // before this call. The pressed colour is 18% darker with the same alpha: white goes to 0.82
    // grey.
    button.normalColor = face.color;
    button.pressedColor =
        Color{face.color.r * 0.82f, face.color.g * 0.82f, face.color.b * 0.82f, face.color.a};
    button.fadeDuration = 0.06f;
    button.buttonScale.onPointerDown = {0.93f, 0.06f};
    button.buttonScale.onPointerUp = {1.0f, 0.1f};
    button.buttonScale.onPointerExit = {1.0f, 0.1f};
    // An empty std::function throws when called, so it is not added. Handlers already on the
    // button stay.
    if (click)
        button.pointerClick.push_back(std::move(click));
}

}  // namespace Tolvar::Application::Ui
