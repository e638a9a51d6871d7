/*
 * Builds the interface pieces that desktop dialogs and cards are put together from, under one
 * canvas object that is found by name in the current scene. MakeButton stacks the other helpers:
 * Element places the object, Picture gives it a face, and Stretched with Label carries the
 * caption. No pointer is kept between calls, so after a change of scene Root finds or builds the
 * layer there.
 */
#include "framework/services/bridge/desktop_overlay.h"

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/text/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"
#include "framework/entities/button.h"

namespace Tolvar::Desktop {

using namespace Engine;

namespace {

Font* BoldFont() {
    // A missing font gives nullptr, which Label assigns as it is, so text objects are still
    // created without it.
    if (!Resources::Exists("Fonts/DejaVuSans-Bold"))
        return nullptr;
    return Resources::Load<Font>("Fonts/DejaVuSans-Bold");
}

}  // namespace

SceneObject* Overlay::Root() {
    Scene* scene = Scene::Current();
    if (!scene)
        return nullptr;
    // The name is the layer's only identity: a second call finds the object made by the first, and
    // another root object with this name would be taken for the layer.
    for (Transform* root : scene->Roots())
        if (root->Object().Name() == objectName)
            return &root->Object();
    SceneObject& layer = scene->CreateObject(objectName);
    Canvas& canvas = layer.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    canvas.matchWidthOrHeight = 0.5f;
    return &layer;
}

SceneObject& Overlay::Element(SceneObject& parent, const char* name, Vector2 anchor, Vector2 position,
                              Vector2 size) {
    SceneObject& o = parent.GetScene().CreateObject(name, &parent.GetTransform());
    RectTransform& r = RectTransform::Of(o);
    r.SetAnchors(anchor, anchor);
    // With both anchors and the pivot on one point, the position runs between matching points:
    // anchor (1, 1) with position (-20, -20) sets the element's (1, 1) corner 20 units in from its
    // parent's on both axes.
    r.SetPivot(anchor);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return o;
}

SceneObject& Overlay::Stretched(SceneObject& parent, const char* name) {
    SceneObject& o = parent.GetScene().CreateObject(name, &parent.GetTransform());
    RectTransform::Of(o).StretchToParent();
    return o;
}

Image& Overlay::Picture(SceneObject& object, std::string_view sprite, bool sliced) {
    Image& image = object.AddComponent<Image>();
    image.sprite = Sprites::Find(sprite);
    image.type = sliced && image.sprite ? ImageType::Sliced : ImageType::Simple;
    // Pictures let taps through unless told otherwise; MakeButton turns this back on for a
    // button's face.
    image.raycastTarget = false;
    return image;
}

Text& Overlay::Label(SceneObject& object, float fontSize) {
    Text& text = object.AddComponent<Text>();
    text.font = BoldFont();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color{0.16f, 0.2f, 0.3f, 1.0f};
    return text;
}

Entities::Button& Overlay::MakeButton(SceneObject& parent, const char* name, std::string_view sprite,
                                      std::string_view caption, Vector2 anchor, Vector2 position,
                                      Vector2 size, std::function<void()> click) {
    SceneObject& o = Element(parent, name, anchor, position, size);
    Image& face = Picture(o, sprite, true);
    face.raycastTarget = true;
    Entities::Button& button = o.AddComponent<Entities::Button>();
    button.targetGraphic = &face;
    button.pressedColor = Color{0.85f, 0.85f, 0.85f, 1.0f};
    button.pointerClick.push_back(std::move(click));
    if (!caption.empty()) {
        // The caption scales with the button's height: a button 100 units high gets a font size of
        // 42.
        Text& text = Label(Stretched(o, "caption"), size.y * 0.42f);
        text.color = Color::White();
        text.wrap = false;
        text.SetText(caption);
    }
    return button;
}

}  // namespace Tolvar::Desktop
