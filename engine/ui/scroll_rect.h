#pragma once
// A scroll view: dragging moves the content rectangle inside the viewport; released, it keeps
// moving with inertia (velocity decays by decelerationRate per second) and, when pulled past an
// end, springs back (Elastic, settling in about `elasticity` seconds) or stops at it (Clamped).
// Runs on unscaled time. A page snapper either implements BeginDragHandler/EndDragHandler on the
// scroll view's own object (both receive the drag) or sets a ScrollRectListener, and drives the
// view with SetHorizontalNormalizedPosition.
#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

class ScrollRect;

class ScrollRectListener {
public:
    virtual ~ScrollRectListener() = default;
    virtual void OnScrollBeginDrag(ScrollRect& scroll) {}
    virtual void OnScrollEndDrag(ScrollRect& scroll) {}
};

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // nullptr: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    ScrollRectListener* listener = nullptr;

    // 0 when the content's left edge is at the viewport's left edge, 1 at the right end.
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    Vector2 NormalizedPosition() { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value) {
        SetHorizontalNormalizedPosition(value.x);
        SetVerticalNormalizedPosition(value.y);
    }
    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform& View();
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    float NormalizedOn(int axis);
    void SetNormalizedOn(int axis, float value);

    Rect viewBounds, contentBounds;  // viewport space
    Vector2 velocity;
    Vector2 pointerStart, contentStart, previousPosition;
    bool dragging = false;
};

}  // namespace Engine
