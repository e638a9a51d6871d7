/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a Transform
 * position. Setters store their values and raise dirty; the arithmetic waits until Layout, which
 * also compares the parent and its version with those seen last time. UpdateLayout climbs the
 * parents first and then lays out downwards, so each level reads a finished parent.
 * SyncFromTransform takes in moves made directly on the Transform, and has to run before the
 * anchored position is read or replaced.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace Engine {

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>())
        return *rt;
    return object.AddComponent<RectTransform>();
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition;
}
// At anchored position (50, 50) with a size delta of (100, 40) and a centred pivot, OffsetMin is
// (0, 30) and OffsetMax (100, 70).
Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vector2::Scale(sizeDelta, pivot);
}
Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

// An equal value returns before dirty is raised, so writing the same anchors each frame causes no
// new layout.
void RectTransform::SetAnchorMin(Vector2 v) {
    if (anchorMin == v)
        return;
    anchorMin = v;
    dirty = true;
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (anchorMax == v)
        return;
    anchorMax = v;
    dirty = true;
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (anchorMin == min && anchorMax == max)
        return;
    anchorMin = min;
    anchorMax = max;
    dirty = true;
}
void RectTransform::SetPivot(Vector2 v) {
    if (pivot == v)
        return;
    pivot = v;
    dirty = true;
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // A pending outside move has to be absorbed first; otherwise the next sync would add it on top
    // of the new value.
    SyncFromTransform();
    if (anchoredPosition == v)
        return;
    anchoredPosition = v;
    dirty = true;
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (sizeDelta == v)
        return;
    sizeDelta = v;
    dirty = true;
}
// Moves one corner and keeps the opposite one, which is why OffsetMax is read before the size
// changes. With corners at 0 and 100 and pivot 0.5, setting the minimum to 20 gives size 80 and
// position 60, so the maximum stays 60 + 40 = 100.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offsetMax = OffsetMax();
    sizeDelta = offsetMax - v;
    anchoredPosition = v + Vector2::Scale(sizeDelta, pivot);
    dirty = true;
}
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offsetMin = OffsetMin();
    sizeDelta = v - offsetMin;
    anchoredPosition = offsetMin + Vector2::Scale(sizeDelta, pivot);
    dirty = true;
}

// The size delta is what the size adds to the span between the anchors. In a parent 400 wide with
// anchors 0.25 and 0.75 the span is 200, so a size of 150 stores -50. Without a parent rectangle
// the span is 0 and the size is stored as it is.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = ParentRect();
    if (parent)
        parent->UpdateLayout();
    const int i = static_cast<int>(axis);
    const float parentSize = parent ? (i == 0 ? parent->rect.width : parent->rect.height) : 0.0f;
    const float anchorSpan = (i == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y) * parentSize;
    Vector2 d = sizeDelta;
    (i == 0 ? d.x : d.y) = size - anchorSpan;
    SetSizeDelta(d);
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    // Syncing comes before the position is zeroed, so that an earlier move of the Transform is not
    // added to the zero later.
    SyncFromTransform();
    anchoredPosition = {0, 0};
    dirty = true;
}

// Looks at the immediate parent alone: a plain object in between ends the chain, and the child is
// laid out without a parent rectangle.
RectTransform* RectTransform::ParentRect() const {
    const Transform* p = GetTransform().Parent();
    return p ? p->Object().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::SyncFromTransform() const {
    // Until the first Layout there is no written position to compare with, and that Layout
    // replaces the Transform's local x and y.
    if (!hasWritten)
        return;
    const Vector3 local = GetTransform().LocalPosition();
    const Vector2 now{local.x, local.y};
    if (now == writtenLocal)
        return;
    anchoredPosition += now - writtenLocal;
    // Taking the new place as the baseline keeps the same move from being counted twice.
    writtenLocal = now;
    const_cast<RectTransform*>(this)->dirty = true;
}

void RectTransform::UpdateLayout() {
    RectTransform* parent = ParentRect();
    if (parent)
        parent->UpdateLayout();
    Layout(parent);
}

void RectTransform::Layout(RectTransform* parent) {
    if (canvasRoot) {
        // A root canvas covers the screen in its own units, pivot at its bottom-left.
        const Vector2 size = canvasRoot->Size();
        const Rect r{0, 0, size.x, size.y};
        if (!(r == rect)) {
            rect = r;
            // The new version is how children notice a changed screen size on their next layout.
            ++version;
        }
        pivot = {0, 0};
        dirty = false;
        return;
    }
    SyncFromTransform();
    // The parent pointer is compared as well as the version, since a new parent may happen to have
    // the same version number.
    if (!dirty && parent == seenParent && (!parent || parent->version == seenParentVersion))
        return;
    const Rect pr = parent ? parent->rect : Rect{};
    const Vector2 parentMin = pr.Min();
    const Vector2 parentSize{pr.width, pr.height};
    // Take a parent of 400x300 with a centred pivot, so its minimum is (-200, -150). Anchors (0,
    // 0) and (1, 0), size delta (-20, 40), pivot 0.5 and position (0, 20) give a size of (380,
    // 40), the pivot at (0, -130) and the rectangle {-190, -20, 380, 40}.
    const Vector2 aMin = parentMin + Vector2::Scale(parentSize, anchorMin);
    const Vector2 aMax = parentMin + Vector2::Scale(parentSize, anchorMax);
    const Vector2 size = aMax - aMin + sizeDelta;
    // The pivot's place in the parent's space, whose origin is the parent's pivot.
    const Vector2 pivotPos = aMin + Vector2::Scale(aMax - aMin, pivot) + anchoredPosition;
    const Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // A pure move leaves the version alone: children are placed relative to this pivot, so their
    // layout does not change with it.
    if (!(r == rect)) {
        rect = r;
        ++version;
    }
    Transform& t = GetTransform();
    const Vector3 local = t.LocalPosition();
    // Local z is carried over, so a depth set elsewhere survives layout.
    if (local.x != pivotPos.x || local.y != pivotPos.y)
        t.SetLocalPosition({pivotPos.x, pivotPos.y, local.z});
    writtenLocal = pivotPos;
    hasWritten = true;
    seenParent = parent;
    seenParentVersion = parent ? parent->version : 0;
    dirty = false;
}

Rect RectTransform::GetRect() {
    UpdateLayout();
    return rect;
}

// The walk goes on after a match, so with nested canvases the topmost one is returned.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* c = t->Object().GetComponent<Canvas>())
            found = c;
    return found;
}

Matrix4x4 RectTransform::LocalToScreenMatrix() {
    // Layout writes the Transform's position, so it has to run before the world matrix is read.
    UpdateLayout();
    Canvas* canvas = RootCanvas();
    const Matrix4x4& world = GetTransform().LocalToWorldMatrix();
    return canvas ? canvas->WorldToScreenMatrix() * world : world;
}

void RectTransform::GetScreenCorners(Vector2 out[4]) {
    const Matrix4x4 m = LocalToScreenMatrix();
    const Rect r = rect;
    const Vector2 local[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) out[i] = static_cast<Vector2>(m.MultiplyPoint3x4(local[i]));
}

// Screen pixels divided by the canvas scale: at scale 2, pixel 200 becomes 100 units. Outside a
// canvas the scale counts as 1.
void RectTransform::GetCanvasCorners(Vector2 out[4]) {
    GetScreenCorners(out);
    Canvas* canvas = RootCanvas();
    const float s = canvas ? canvas->ScaleFactor() : 1.0f;
    for (int i = 0; i < 4; ++i) out[i] = out[i] / s;
}

namespace {
// The smallest upright box around four corners. A 100x100 square turned by 45 degrees gives about
// 141x141.
Rect BoundsOf(const Vector2 c[4]) {
    Vector2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
        hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

Rect RectTransform::CanvasRect() {
    Vector2 c[4];
    GetCanvasCorners(c);
    return BoundsOf(c);
}

Rect RectTransform::ScreenRect() {
    Vector2 c[4];
    GetScreenCorners(c);
    return BoundsOf(c);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) {
    const Matrix4x4 inv = LocalToScreenMatrix().Inverse();
    return static_cast<Vector2>(inv.MultiplyPoint3x4(Vector3(screenPoint)));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
    const Vector2 local = ScreenToLocal(screenPoint);  // brings rect up to date first
    // Scaled to nothing: no point is inside (the singular matrix inverts to zero).
    if (LocalToScreenMatrix().Inverse() == Matrix4x4::Zero())
        return false;
    // The test is made in the rectangle's own space, where its sides are parallel to the axes
    // whatever the rotation.
    return rect.Contains(local);
}

}  // namespace Engine
