#pragma once
// A screen-space canvas drawn over the 3D view. Its units come from a portrait reference
// resolution: the scale factor (screen pixels per canvas unit) blends the width ratio and the
// height ratio logarithmically by matchWidthOrHeight (0: match width, 1: match height). The
// canvas's own rectangle covers the screen, origin bottom-left. Graphics below it are drawn in
// hierarchy order, later siblings on top; canvases by sortOrder, higher on top.
#include <vector>

#include "engine/core/draw_list_2d.h"
#include "engine/core/matrix.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class Graphic;

struct UiRaycastHit {
    Graphic* graphic = nullptr;
    bool interactable = true;  // no CanvasGroup above it turns interaction off
};

class Canvas : public Component {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;

    // Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // The canvas's size in its own units.
    Vector2 Size() const;
    // The canvas object's world space to screen pixels.
    const Matrix4x4& WorldToScreenMatrix();
    Vector2 ScreenToCanvas(Vector2 screenPoint) const { return screenPoint / ScaleFactor(); }
    Vector2 CanvasToScreen(Vector2 canvasPoint) const { return canvasPoint * ScaleFactor(); }
    // No canvas above this one: it is drawn on its own. A canvas below another draws as part of it.
    bool IsRootCanvas() const;

    // Brings every rectangle below up to date (layout groups and size fitters included).
    void UpdateLayout();
    // The same for one subtree (its parents are brought up to date first).
    static void LayoutSubtree(SceneObject& root);
    // Appends this canvas's graphics to a draw list.
    void BuildDrawList(DrawList2D& out);
    // The front-most graphic under a screen point that catches the pointer (raycastTarget, no
    // group above with blocksRaycasts off, not clipped away by a mask).
    UiRaycastHit Raycast(Vector2 screenPoint);

    // Root canvases that are live, in the order they went live.
    static const std::vector<Canvas*>& ActiveCanvases();
    // The same, by sortOrder (stable), into out (storage reused).
    static void SortedCanvases(std::vector<Canvas*>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Matrix4x4 worldToScreen;
    uint32_t cachedTransformVersion = 0;
    float cachedScale = 0.0f;
    bool registered = false;
};

}  // namespace Engine
