#pragma once
// Automatic layout: a layout group places its active children in a row or a column by their own
// sizes (they keep their widths and heights; the group sets their anchors and positions), and a
// content size fitter sizes its rectangle to what it holds (a layout group's row or column, or a
// Text's preferred size). Both run in the canvas's layout pass, top down, before the children
// are laid out; Canvas::LayoutSubtree runs them at once for code that reads positions right away.
#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_component.h"

namespace Engine {

struct RectPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public UiComponent {
public:
    RectPadding padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    Role UiRole() const override { return RoleLayout; }
    // Enabling lays the subtree out at once (switching off and on forces a re-layout).
    void OnEnable() override;
    // The size the children need along both axes, padding included.
    Vector2 PreferredSize() const;
    // Places the children inside the rectangle (which must be up to date).
    void Arrange(const Rect& rect) const;

protected:
    explicit LayoutGroup(bool verticalAxis) : vertical(verticalAxis) {}

private:
    bool vertical;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

class ContentSizeFitter : public UiComponent {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    Role UiRole() const override { return RoleFitter; }
    void OnEnable() override;
    // Resizes the object's rectangle to its content now.
    void Fit() const;
};

}  // namespace Engine
