#pragma once
// Builds the frame's interface draw list: every live root canvas in sortOrder (higher on top),
// each in hierarchy order. As a frame system it builds after the late update, so the list is
// ready when the application renders; Build() may also be called directly.
#include <vector>

#include "engine/core/draw_list_2d.h"
#include "engine/core/scene.h"

namespace Engine {

class Canvas;

class UiSystem : public FrameSystem {
public:
    void AfterLateUpdate() override { Build(); }

    const DrawList2D& Build();
    const DrawList2D& DrawList() const { return list; }

private:
    DrawList2D list;
    std::vector<Canvas*> sorted;
};

// Registers the interface's component kinds (and nothing else); call once at start-up.
void RegisterUiKinds();

}  // namespace Engine
