/*
 * Measures and places a group's children in one line, and sizes a rectangle to the group or text
 * on the same object. PreferredSize and Arrange walk the children through the same filter in the
 * same order, so the length summed by the first is the one the second aligns. Arrange writes
 * anchors and positions of the children, while Fit writes the size of its own object's rectangle.
 * Enabling either component asks the canvas for a layout at once.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

// Children that take part: active, with a rectangle.
template <class F>
void ForEachChild(const Component& group, F&& f) {
    for (Transform* t : group.GetTransform().Children()) {
        SceneObject& o = t->Object();
        if (!o.ActiveSelf())
            continue;
        if (auto* rt = o.GetComponent<RectTransform>())
            f(*rt);
    }
}

}  // namespace

// Sums the children along the axis and takes the largest across it. A column with padding 10 on
// all sides, spacing 5 and children of 100x20 and 80x30 gives 100 across and 20 + 30 + 5 = 55
// along, so {120, 75}.
Vector2 LayoutGroup::PreferredSize() const {
    float along = 0, across = 0;
    int n = 0;
    ForEachChild(*this, [&](RectTransform& rt) {
        // The size delta equals the child's size when both its anchors are at one point, which is
        // how Arrange leaves them.
        const Vector2 size = rt.SizeDelta();
        along += vertical ? size.y : size.x;
        across = std::max(across, vertical ? size.x : size.y);
        ++n;
    });
    // Gaps lie between children, so there is one fewer than children; with none, the product would
    // be negative.
    if (n > 1)
        along += spacing * (n - 1);
    const float horizontalPad = padding.left + padding.right, verticalPad = padding.top + padding.bottom;
    return vertical ? Vector2{across + horizontalPad, along + verticalPad}
                    : Vector2{along + horizontalPad, across + verticalPad};
}

void LayoutGroup::Arrange(const Rect& rect) const {
    const Rect inner{rect.x + padding.left, rect.y + padding.bottom,
                     rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom};
    const Vector2 need = PreferredSize();
    // The padding comes off again because inner already excludes it; what is left is the children
    // plus their gaps.
    const float total =
        vertical ? need.y - padding.top - padding.bottom : need.x - padding.left - padding.right;
    const HorizontalAlignment h = HorizontalOf(childAlignment);
    const VerticalAlignment v = VerticalOf(childAlignment);
    // Start of the run along the axis: x grows right, a column runs from the top down.
    float cursor;
    if (!vertical) {
        // With inner from 10 to 210 and a run of 120, Center starts at 50 and Right at 90. A run
        // longer than inner makes the difference negative and sticks out on both sides, or on the
        // left.
        cursor = inner.x;
        if (h == HorizontalAlignment::Center)
            cursor += (inner.width - total) * 0.5f;
        else if (h == HorizontalAlignment::Right)
            cursor += inner.width - total;
    } else {
        cursor = inner.y + inner.height;
        if (v == VerticalAlignment::Middle)
            cursor -= (inner.height - total) * 0.5f;
        else if (v == VerticalAlignment::Bottom)
            cursor -= inner.height - total;
    }
    ForEachChild(*this, [&](RectTransform& rt) {
        const Vector2 size = rt.SizeDelta();
        const Vector2 pivot = rt.Pivot();
        Vector2 place;  // the child's pivot in the group's rectangle space
        if (!vertical) {
            place.x = cursor + size.x * pivot.x;
            cursor += size.x + spacing;
            if (v == VerticalAlignment::Top)
                place.y = inner.y + inner.height - size.y * (1 - pivot.y);
            else if (v == VerticalAlignment::Middle)
                place.y = inner.y + (inner.height - size.y) * 0.5f + size.y * pivot.y;
            else
                place.y = inner.y + size.y * pivot.y;
        } else {
            // In a column the cursor is the child's top edge. At cursor 100, a child 20 high with
            // pivot 0.25 gets its pivot at 85 and covers 80 to 100.
            place.y = cursor - size.y * (1 - pivot.y);
            cursor -= size.y + spacing;
            if (h == HorizontalAlignment::Left)
                place.x = inner.x + size.x * pivot.x;
            else if (h == HorizontalAlignment::Center)
                place.x = inner.x + (inner.width - size.x) * 0.5f + size.x * pivot.x;
            else
                place.x = inner.x + inner.width - size.x * (1 - pivot.x);
        }
        // Anchored at the group's bottom-left corner, so the place is relative to rect.min.
        if (rt.AnchorMin() != Vector2{0, 0} || rt.AnchorMax() != Vector2{0, 0})
            rt.SetAnchors({0, 0}, {0, 0});
        // The setters ignore equal values, so a pass that moves nothing leaves the child's layout
        // clean.
        rt.SetAnchoredPosition(place - rect.Min());
    });
}

void LayoutGroup::OnEnable() {
    Canvas::LayoutSubtree(Object());
}
void ContentSizeFitter::OnEnable() {
    Canvas::LayoutSubtree(Object());
}

// An enabled layout group takes precedence over a Text; with neither, the rectangle keeps its
// size.
void ContentSizeFitter::Fit() const {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)
        return;
    SceneObject& o = Object();
    RectTransform& rt = RectTransform::Of(o);
    Vector2 preferred;
    bool found = false;
    if (auto* group = o.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) {
        preferred = group->PreferredSize();
        found = true;
    } else if (auto* text = o.GetComponent<Text>(); text && text->IsActiveAndEnabled()) {
        // The 0 is a placeholder: the height is read only under a vertical PreferredSize fit,
        // which fills it in below.
        preferred = {text->PreferredWidth(), 0};
        if (verticalFit == FitMode::PreferredSize) {
            // Height at the width the text will have.
            if (horizontalFit == FitMode::PreferredSize)
                rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
            preferred.y = text->PreferredHeight();
        }
        found = true;
    }
    if (!found)
        return;
    if (horizontalFit == FitMode::PreferredSize)
        rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize)
        rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace Engine
