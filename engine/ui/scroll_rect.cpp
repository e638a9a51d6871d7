/*
 * Moves a content rectangle inside a view, from drag events and a step each frame. UpdateBounds
 * caches both rectangles in the view's space, and the offset and normalized position are computed
 * from that cache, so it has to be refreshed first. During a drag, OnDrag places the content from
 * the recorded start points while LateUpdate measures its speed. After release, LateUpdate moves
 * the content itself, by spring or by inertia.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace Engine {

namespace {

// Axis 0 is x and any other value y, which lets one loop body serve both directions; the reference
// allows writing.
float& Axis(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float AxisOf(Vector2 v, int a) {
    return a == 0 ? v.x : v.y;
}

// Critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below valid when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x without a call to exp. With a smooth time of 0.1 and dt of 1/60, omega is
    // 20, x is 0.333 and decay about 0.717.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    // Continuing those numbers from rest at 100 with target 0: temp is 33.3, so the result is
    // 133.3 * 0.717, about 95.6.
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // A step that would pass the target ends exactly on it, with velocity 0.
    if ((target - current > 0.0f) == (out > target)) {  // overshoot
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

// How far content dragged past an end follows the finger: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0)
        return 0;
    // With a view of 200 and an overstretch of 100 this gives about 43. The result approaches the
    // view size but does not exceed it.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretch);
}

}  // namespace

RectTransform& ScrollRect::View() {
    return viewport ? *viewport : RectTransform::Of(Object());
}

void ScrollRect::UpdateBounds() {
    RectTransform& view = View();
    viewBounds = view.GetRect();
    if (!content) {
        // Equal bounds mean no offset and nothing hidden, so the other methods need no case of
        // their own for this.
        contentBounds = viewBounds;
        return;
    }
    const Rect r = content->GetRect();
    // Both GetRect calls come first because they update the Transforms these matrices are built
    // from.
    const Matrix4x4 m =
        view.GetTransform().WorldToLocalMatrix() * content->GetTransform().LocalToWorldMatrix();
    const Vector3 c[4] = {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x + r.width, r.y, 0}),
                          m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0}),
                          m.MultiplyPoint3x4({r.x, r.y + r.height, 0})};
    Vector2 lo{c[0].x, c[0].y}, hi = lo;
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
        hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
    }
    // Content smaller than the view behaves as if as big, grown about its pivot.
    const Vector2 pivot = content->Pivot();
    // In a view 200 high, content 50 high with pivot y 1 has an excess of 150, all added below, so
    // it rests against the top. Afterwards the content is at least as long as the view on both
    // axes.
    for (int a = 0; a < 2; ++a) {
        const float excess =
            (a == 0 ? viewBounds.width : viewBounds.height) - (AxisOf(hi, a) - AxisOf(lo, a));
        if (excess > 0) {
            Axis(lo, a) -= excess * AxisOf(pivot, a);
            Axis(hi, a) += excess * (1.0f - AxisOf(pivot, a));
        }
    }
    contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Returns the correction that brings the content back over the view after a shift by delta. With
// the view at 0 to 100 and content at -50 to 150, a delta of 80 puts its minimum at 30, so the
// offset is -30. Locked axes and Unrestricted movement give 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted)
        return offset;
    const Vector2 vMin = viewBounds.Min(), vMax = viewBounds.Max();
    const Vector2 cMin = contentBounds.Min() + delta, cMax = contentBounds.Max() + delta;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical))
            continue;
        if (AxisOf(cMin, a) > AxisOf(vMin, a))
            Axis(offset, a) = AxisOf(vMin, a) - AxisOf(cMin, a);
        else if (AxisOf(cMax, a) < AxisOf(vMax, a))
            Axis(offset, a) = AxisOf(vMax, a) - AxisOf(cMax, a);
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    if (!content)
        return;
    const Vector2 now = content->AnchoredPosition();
    if (!horizontal)
        position.x = now.x;
    if (!vertical)
        position.y = now.y;
    if (position == now)
        return;
    content->SetAnchoredPosition(position);
    // The cached bounds follow the move at once, so later reads in the same frame agree with the
    // position.
    UpdateBounds();
}

// Drops the coasting speed before a drag has begun. A pull back from beyond an end goes on, since
// LateUpdate also acts on the offset alone.
void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!content)
        return;
    UpdateBounds();
    // Measured in the view's space, which stays put while the content moves under the pointer.
    pointerStart = View().ScreenToLocal(data.position);
    contentStart = content->AnchoredPosition();
    dragging = true;
    if (listener)
        listener->OnScrollBeginDrag(*this);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging || !content)
        return;
    UpdateBounds();
    const Vector2 local = View().ScreenToLocal(data.position);
    // Computed from the start points, not from the last event, so errors do not add up and the
    // rubber effect sees the whole distance.
    Vector2 position = contentStart + (local - pointerStart);
    // The cached bounds belong to the current position, so the shift is measured from there.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // The offset has already put the content at its end; this gives part of it back. Dragged 100
    // past an end in a view of 200, the content shows about 43 past it.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, viewBounds.width);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, viewBounds.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    if (!dragging)
        return;
    // Cleared before the listener is told, so IsDragging is already false inside its callback.
    dragging = false;
    if (listener)
        listener->OnScrollEndDrag(*this);
}

// Ends a drag silently: a later OnEndDrag returns early and the listener gets no call.
void ScrollRect::OnDisable() {
    dragging = false;
    velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!content)
        return;
    const float dt = Time::UnscaledDeltaTime();
    UpdateBounds();
    const Vector2 offset = CalculateOffset({});
    // A dt of 0 would move nothing, and content at rest within its ends needs no step.
    if (dt > 0 && !dragging && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = content->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
                Axis(velocity, a) = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && AxisOf(offset, a) != 0) {
                float speed = AxisOf(velocity, a);
                Axis(position, a) = SmoothDamp(AxisOf(position, a), AxisOf(position, a) + AxisOf(offset, a),
                                               speed, elasticity, dt);
                // Speeds below one unit per second count as rest, otherwise the decay would go on
                // almost without end.
                if (std::fabs(speed) < 1.0f)
                    speed = 0;
                Axis(velocity, a) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate. At 0.135,
                // a speed of 1000 falls to about 967 after 1/60 second and to 135 after one
                // second.
                Axis(velocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(AxisOf(velocity, a)) < 1.0f)
                    Axis(velocity, a) = 0;
                Axis(position, a) += AxisOf(velocity, a) * dt;
            } else {
                Axis(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentPosition(position);
    }
    const Vector2 now = content->AnchoredPosition();
    if (dragging && inertia && dt > 0) {
        const Vector2 v = (now - previousPosition) / dt;
        // Blends in the newest speed by dt * 10, a sixth at 60 frames per second, so one jerky
        // frame does not decide the speed at release.
        velocity = Vector2::Lerp(velocity, v, dt * 10.0f);
    }
    // Stored when not dragging too, so the first frame of a drag compares with the frame before
    // it.
    previousPosition = now;
}

// With the view at 0 to 100 and content 300 long starting at -50, 200 is hidden and the result is
// 50 / 200 = 0.25. When nothing is hidden, the answer is 0 or 1, which avoids the division.
float ScrollRect::NormalizedOn(int a) {
    UpdateBounds();
    const float hidden =
        (a == 0 ? contentBounds.width - viewBounds.width : contentBounds.height - viewBounds.height);
    const float vMin = AxisOf(viewBounds.Min(), a), cMin = AxisOf(contentBounds.Min(), a);
    if (hidden <= 1e-4f)
        return vMin > cMin ? 1.0f : 0.0f;
    return (vMin - cMin) / hidden;
}

// The inverse of NormalizedOn: 0.25 with 200 hidden puts the content's minimum 50 before the
// view's. The value is not clamped and the velocity is kept, so coasting continues from the new
// place unless StopMovement is called.
void ScrollRect::SetNormalizedOn(int a, float value) {
    if (!content)
        return;
    UpdateBounds();
    const float hidden =
        (a == 0 ? contentBounds.width - viewBounds.width : contentBounds.height - viewBounds.height);
    const float wantedMin = AxisOf(viewBounds.Min(), a) - value * std::max(hidden, 0.0f);
    const float delta = wantedMin - AxisOf(contentBounds.Min(), a);
    if (std::fabs(delta) < 1e-4f)
        return;
    Vector2 position = content->AnchoredPosition();
    Axis(position, a) += delta;
    // Set directly: a snapper moves the view on an axis the user may not drag.
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

float ScrollRect::HorizontalNormalizedPosition() {
    return NormalizedOn(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOn(0, value);
}
// 0 shows the bottom of the content and 1 the top, since y grows upwards.
float ScrollRect::VerticalNormalizedPosition() {
    return NormalizedOn(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOn(1, value);
}

}  // namespace Engine
