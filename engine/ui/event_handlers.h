#pragma once
// Pointer events of interface elements. A component receives an event by implementing the
// handler interface; the event system looks for it on the object under the pointer and, when
// no component there handles it, on each parent in turn (bubbling). Every live handling
// component of the first object that has one receives it.
#include "engine/core/vector.h"

namespace Engine {

class SceneObject;

struct PointerEventData {
    Vector2 position;                     // screen pixels, origin bottom-left
    Vector2 delta;                        // since the previous pointer event
    Vector2 pressPosition;                // where the pointer went down
    SceneObject* pointerEnter = nullptr;  // object of the front-most graphic under the pointer
    SceneObject* pointerPress = nullptr;  // the object that took the press (down or click handler)
    SceneObject* pointerDrag = nullptr;   // the object that takes drags of this press
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect(const PointerEventData& data) = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect(const PointerEventData& data) = 0;
};
// Sent on press to the object that would take a drag (scroll views stop their inertia).
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace Engine
