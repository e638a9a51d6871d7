#pragma once
// Base of everything the canvas draws: a colour, whether it catches the pointer, and the
// geometry it adds to the frame's draw list in its own rectangle's space.
#include "engine/core/draw_list_2d.h"
#include "engine/core/matrix.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_component.h"

namespace Engine {

// What a graphic needs to emit its quads: where they go and how they are transformed.
struct UiDrawContext {
    DrawList2D* list = nullptr;
    Matrix4x4 toScreen;          // the graphic's rectangle space to screen pixels
    float alpha = 1.0f;          // from the canvas groups above
    const Rect* clip = nullptr;  // screen scissor, or nullptr
    Rect rect;                   // the graphic's rectangle, up to date

    // corners: bottom-left, bottom-right, top-right, top-left in rectangle space.
    void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color, const Texture* texture,
                 bool alphaTexture = false) const;
};

class Graphic : public UiComponent {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    RectTransform& GetRectTransform() const { return RectTransform::Of(Object()); }

    void Awake() override { RectTransform::Of(Object()); }
    Role UiRole() const override { return RoleGraphic; }

    // Appends this graphic's quads. The rectangle is up to date when this is called.
    virtual void Populate(const UiDrawContext& context) = 0;
    // Whether a point in rectangle space catches the pointer (inside the rectangle by default).
    virtual bool HitTest(Vector2 localPoint, const Rect& rect) const { return rect.Contains(localPoint); }
};

}  // namespace Engine
