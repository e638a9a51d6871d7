#pragma once
// Turns the frame's pointer events into interface events. Runs in the scene's EarlyUpdate, so
// handlers run before component Updates. The target is the front-most graphic under the pointer
// over every live root canvas (higher sortOrder first, later siblings first within a canvas).
//   down:  enter, then down (the press goes to the first object handling down, else click),
//          select/deselect, and initialize-potential-drag to the object that takes drags;
//   move:  enter/exit as the target changes; past dragThreshold pixels from the press the drag
//          begins (the press then gets its up and loses the click), then drag on every move;
//   up:    up to the pressed object, click when released over the same object it pressed and
//          no drag began, end drag, then exit (a finger leaves the screen).
#include <cstdint>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"

namespace Engine {

class EventSystem : public FrameSystem {
public:
    EventSystem();
    ~EventSystem() override;

    // The most recently created live event system.
    static EventSystem* Current() { return current; }

    // Distance from the press that starts a drag: pixels at 160 dpi, scaled by Screen::Dpi() so a
    // finger needs the same travel on dense screens.
    float dragThreshold = 10.0f;
    float DragThresholdPixels() const;

    void EarlyUpdate() override;
    void OnObjectDestroyed(SceneObject& object) override;

    // Handles one pointer event (EarlyUpdate feeds it the frame's Input events).
    void Process(const PointerEvent& event);

    // Whether a screen point (by default the pointer) is over a graphic that catches it.
    bool IsPointerOverUi() const;
    bool IsPointerOverUi(Vector2 screenPoint) const;
    // The front-most raycast target at a screen point, over every live root canvas.
    UiRaycastHit Raycast(Vector2 screenPoint) const;

    SceneObject* CurrentSelected() const { return selected; }
    void SetSelected(SceneObject* object);
    SceneObject* Hovered() const { return data.pointerEnter; }
    SceneObject* Pressed() const { return data.pointerPress; }
    bool Dragging() const { return data.dragging; }

private:
    void UpdateHover(SceneObject* target);
    void ReleasePointer();

    static inline EventSystem* current = nullptr;
    EventSystem* previous = nullptr;

    PointerEventData data;
    bool pointerDown = false;
    Vector2 lastPosition;
    SceneObject* selected = nullptr;
    mutable std::vector<Canvas*> sorted;
};

}  // namespace Engine
