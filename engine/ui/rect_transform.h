#pragma once
// The rectangle of an interface element, laid out inside its parent's rectangle by anchors,
// pivot, anchored position and size delta. It lives beside the object's Transform and writes the
// pivot's place (relative to the parent's pivot) into the Transform's local x and y, so rotation,
// scale and world matrices keep coming from the Transform. Setting the Transform's local x/y
// directly moves the anchored position by as much. Layout is recomputed lazily when something it
// depends on changed (own values, the parent's rectangle, the screen for a canvas).
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix.h"

namespace Engine {

class Canvas;
class SceneObject;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // The object's RectTransform, added when it has none.
    static RectTransform& Of(SceneObject& object);

    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return sizeDelta; }
    // Corners relative to the anchors: offsetMin = anchoredPosition - sizeDelta * pivot,
    // offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Makes the rectangle this size along an axis without touching the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent: anchors 0..1, no offsets.
    void StretchToParent();

    // Computed layout (brought up to date on demand).
    // The rectangle in its own space, relative to the pivot (x, y = -pivot * size).
    Rect GetRect();
    // The rectangle as of the last layout, without bringing it up to date.
    const Rect& CachedRect() const { return rect; }
    Vector2 Size() { return {GetRect().width, GetRect().height}; }
    // Corners (bottom-left, bottom-right, top-right, top-left) and their bounds in the canvas's
    // units (origin at the canvas's bottom-left) and in screen pixels (origin bottom-left).
    void GetCanvasCorners(Vector2 out[4]);
    void GetScreenCorners(Vector2 out[4]);
    Rect CanvasRect();
    Rect ScreenRect();
    // Whether a screen point falls inside the rectangle (rotation and scale honoured).
    bool ContainsScreenPoint(Vector2 screenPoint);
    // A screen point in this rectangle's own space (the space GetRect() is in).
    Vector2 ScreenToLocal(Vector2 screenPoint);
    // The root canvas this element belongs to (nullptr outside any canvas).
    Canvas* RootCanvas() const;
    // Own space to screen pixels.
    Matrix4x4 LocalToScreenMatrix();

    // Brings this rectangle (and its parents) up to date.
    void UpdateLayout();
    // Changes whenever the computed rectangle changes.
    uint32_t LayoutVersion() const { return version; }
    // Layout when the parent's rectangle is known to be up to date (the canvas walk, top down).
    void Layout(RectTransform* parent);

private:
    friend class Canvas;
    void MarkDirty() { dirty = true; }
    void SyncFromTransform() const;
    RectTransform* ParentRect() const;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    mutable Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    Rect rect;
    bool dirty = true;
    uint32_t version = 1;
    const RectTransform* seenParent = nullptr;
    uint32_t seenParentVersion = 0;
    // What we last wrote into the Transform, to notice writes made there by others.
    mutable Vector2 writtenLocal;
    mutable bool hasWritten = false;
    Canvas* canvasRoot = nullptr;  // set when this is the rectangle of a root canvas
};

}  // namespace Engine
