/*
 * Carries the frame's pointer events from a raycast to the handler components they concern.
 * Process finds the object under the pointer, FindHandler climbs from there to pick who takes the
 * press, drag, click or selection, and Execute calls the live handlers on the chosen object. What
 * a down picks is kept in data for the moves and the up that follow, and handlers receive that
 * same record by reference. OnObjectDestroyed clears its pointers to objects that go away in
 * between.
 */
#include "engine/ui/event_system.h"

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Engine {

namespace {

SceneObject* ParentOf(SceneObject* o) {
    Transform* p = o->GetTransform().Parent();
    return p ? &p->Object() : nullptr;
}

// False when a live CanvasGroup on the object or above it turns interaction off.
bool Interactable(SceneObject& object) {
    for (SceneObject* o = &object; o; o = ParentOf(o)) {
        for (Component* c : o->Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c);
            if (!g || !g->IsActiveAndEnabled())
                continue;
            if (!g->interactable)
                return false;
            // Checked after the group's own interactable flag, so such a group can still turn
            // interaction off itself but shields the object from groups higher up.
            if (g->ignoreParentGroups)
                return true;
        }
    }
    return true;
}

template <class H>
bool HasHandler(SceneObject& o) {
    // The handler interfaces don't derive from Component, so this is a sideways cast that depends
    // on the component's actual class.
    for (Component* c : o.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c))
            return true;
    return false;
}

// The object itself or its nearest parent with a live H, skipping non-interactable ones.
template <class H>
SceneObject* FindHandler(SceneObject* start) {
    // A non-interactable object doesn't end the search: a parent above the blocking group can
    // still take the event.
    for (SceneObject* o = start; o; o = ParentOf(o))
        if (o->ActiveInHierarchy() && HasHandler<H>(*o) && Interactable(*o))
            return o;
    return nullptr;
}

// Calls f on every live H of the object (index loop: handlers may add components).
template <class H, class F>
void Execute(SceneObject* o, F&& f) {
    // Null is accepted, so callers pass search results unchecked. Interaction is tested again on
    // each call because a group may have changed since the object was picked.
    if (!o || !o->ActiveInHierarchy() || !Interactable(*o))
        return;
    const auto& components = o->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<H*>(c))
            f(*h);
    }
}

// A null on either side gives false. UpdateHover relies on this: with no target its search for a
// common object runs past the root, and the whole old chain exits.
bool IsSelfOrAncestor(SceneObject* ancestor, SceneObject* o) {
    return ancestor && o && o->GetTransform().IsChildOf(ancestor->GetTransform());
}

}  // namespace

EventSystem::EventSystem() : previous(current) {
    current = this;
}

EventSystem::~EventSystem() {
    if (current == this)
        current = previous;
}

void EventSystem::EarlyUpdate() {
    for (const PointerEvent& e : Input::Events()) Process(e);
}

void EventSystem::OnObjectDestroyed(SceneObject& object) {
    if (data.pointerEnter == &object)
        data.pointerEnter = nullptr;
    if (data.pointerPress == &object)
        data.pointerPress = nullptr;
    // Ending the drag here keeps later moves and the up from sending drag events. pointerDown
    // stays set, so the up still finishes the press.
    if (data.pointerDrag == &object) {
        data.pointerDrag = nullptr;
        data.dragging = false;
    }
    if (selected == &object)
        selected = nullptr;
}

UiRaycastHit EventSystem::Raycast(Vector2 p) const {
    Canvas::SortedCanvases(sorted);
    UiRaycastHit best;
    // The list runs from low to high sortOrder, so a later hit replaces an earlier one: with hits
    // on canvases of order 0 and 10, the one on 10 is returned.
    for (Canvas* c : sorted) {
        const UiRaycastHit h = c->Raycast(p);
        if (h.graphic)
            best = h;
    }
    return best;
}

float EventSystem::DragThresholdPixels() const {
    // An unknown density counts as 160 dpi. With the default threshold of 10, a 480 dpi screen
    // needs 10 * 480 / 160 = 30 pixels.
    const float dpi = Screen::Dpi() > 0 ? Screen::Dpi() : 160.0f;
    return dragThreshold * dpi / 160.0f;
}

bool EventSystem::IsPointerOverUi() const {
    return IsPointerOverUi(Input::PointerPosition());
}
bool EventSystem::IsPointerOverUi(Vector2 p) const {
    return Raycast(p).graphic != nullptr;
}

void EventSystem::SetSelected(SceneObject* object) {
    if (object == selected)
        return;
    SceneObject* old = selected;
    // Stored before the callbacks, so handlers asking for CurrentSelected already see the new
    // object. Null clears the selection.
    selected = object;
    Execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(data); });
    Execute<SelectHandler>(selected, [&](SelectHandler& h) { h.OnSelect(data); });
}

void EventSystem::UpdateHover(SceneObject* target) {
    if (target == data.pointerEnter)
        return;
    SceneObject* old = data.pointerEnter;
    // The deepest object above both stays entered; below it the old chain exits, the new enters.
    SceneObject* common = old;
    while (common && !IsSelfOrAncestor(common, target)) common = ParentOf(common);
    // Moving from child B to its sibling C under A makes A the common object: B exits, C enters
    // and A hears nothing. Both loops run from the deepest object upwards, exits first.
    data.pointerEnter = target;
    for (SceneObject* o = old; o && o != common; o = ParentOf(o))
        Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    for (SceneObject* o = target; o && o != common; o = ParentOf(o))
        Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Process(const PointerEvent& e) {
    // A down has no delta, since the last position may belong to an earlier touch elsewhere on the
    // screen.
    data.delta = e.phase == PointerPhase::Down ? Vector2{} : e.position - lastPosition;
    data.position = e.position;
    lastPosition = e.position;
    const UiRaycastHit hit = Raycast(e.position);
    SceneObject* target = hit.graphic ? &hit.graphic->Object() : nullptr;

    switch (e.phase) {
        case PointerPhase::Down: {
            if (pointerDown)
                ReleasePointer();  // a down without its up: finish the old press first
            UpdateHover(target);
            pointerDown = true;
            data.pressPosition = e.position;
            data.eligibleForClick = true;
            data.dragging = false;
            SceneObject* downTarget = FindHandler<PointerDownHandler>(target);
            // A click handler is remembered as pressed even if nothing handles the down, because
            // the up compares its click target with this object.
            data.pointerPress = downTarget ? downTarget : FindHandler<PointerClickHandler>(target);
            data.pointerDrag = FindHandler<DragHandler>(target);
            Execute<PointerDownHandler>(downTarget, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
            // Pressing where nothing is selectable passes null and so deselects the current
            // object.
            SetSelected(FindHandler<SelectHandler>(target));
            Execute<InitializePotentialDragHandler>(data.pointerDrag, [&](InitializePotentialDragHandler& h) {
                h.OnInitializePotentialDrag(data);
            });
            break;
        }
        case PointerPhase::Move: {
            UpdateHover(target);
            if (!pointerDown)
                break;
            // At 160 dpi, a press at (100, 100) moved to (106, 108) has travelled 10 pixels and
            // starts the drag. The same event then also sends the first OnDrag below.
            if (!data.dragging && data.pointerDrag &&
                (e.position - data.pressPosition).Magnitude() >= DragThresholdPixels()) {
                data.dragging = true;
                data.eligibleForClick = false;
                Execute<BeginDragHandler>(data.pointerDrag,
                                          [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
                if (data.pointerPress && data.pointerPress != data.pointerDrag) {
                    // The drag takes over: the pressed element lets go without a click.
                    SceneObject* press = data.pointerPress;
                    // Cleared before the call, so the up phase has no pressed object left to
                    // notify a second time.
                    data.pointerPress = nullptr;
                    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
                }
            }
            if (data.dragging)
                Execute<DragHandler>(data.pointerDrag, [&](DragHandler& h) { h.OnDrag(data); });
            break;
        }
        case PointerPhase::Up: {
            if (!pointerDown)
                break;
            // The pressed object gets its up wherever the pointer is released; only the click
            // depends on the release position.
            Execute<PointerUpHandler>(data.pointerPress, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            SceneObject* clickTarget = FindHandler<PointerClickHandler>(target);
            // The click handler found under the release must be the very object that took the
            // press. If a child took it by handling only the down, a clickable parent gets no
            // click.
            if (data.eligibleForClick && data.pointerPress && clickTarget == data.pointerPress)
                Execute<PointerClickHandler>(clickTarget,
                                             [&](PointerClickHandler& h) { h.OnPointerClick(data); });
            if (data.dragging)
                Execute<EndDragHandler>(data.pointerDrag, [&](EndDragHandler& h) { h.OnEndDrag(data); });
            // Reset before the hover is cleared, so exit handlers already see no press and no
            // drag.
            ReleasePointer();
            UpdateHover(nullptr);
            break;
        }
    }
}

// Only resets state; handlers are not told.
void EventSystem::ReleasePointer() {
    pointerDown = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

}  // namespace Engine
