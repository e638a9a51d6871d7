#pragma once
// Settings for a whole subtree: its alpha multiplies every graphic below, interactable false
// keeps pointer events from the elements below (they still block the pointer), blocksRaycasts
// false lets the pointer pass through to whatever is behind.
#include "engine/ui/ui_component.h"

namespace Engine {

class CanvasGroup : public UiComponent {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Start afresh instead of combining with the groups above.
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    Role UiRole() const override { return RoleGroup; }
};

// Clips the graphics below it (not its own) to its rectangle, and the pointer with them.
class RectMask2D : public UiComponent {
public:
    Role UiRole() const override { return RoleMask; }
};

}  // namespace Engine
