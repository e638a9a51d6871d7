/*
 * Derives the canvas matching and the safe insets from the current screen size. Both components
 * check again in every LateUpdate, so a resized window or turned screen is followed without an
 * event, and both write only when something differs.
 */
#include "game/entities/ui/canvas_fit.h"

#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Tolvar::Application::Entities {

float CanvasFit::MatchFor(int width, int height) {
    if (width <= 0 || height <= 0)
        return 1.0f;
    // The tolerance absorbs rounding at the reference itself. 1080 x 1920 gives 0.5625 and matches
    // the height; 1080 x 2340 gives about 0.46 and matches the width.
    return static_cast<float>(width) / static_cast<float>(height) >= referenceAspect - 1e-4f ? 1.0f : 0.0f;
}

void CanvasFit::Awake() {
    Apply();
}

void CanvasFit::LateUpdate() {
    Apply();
}

void CanvasFit::Apply() {
    if (auto* canvas = Object().GetComponent<Engine::Canvas>()) {
        const float match = MatchFor(Engine::Screen::Width(), Engine::Screen::Height());
        if (canvas->matchWidthOrHeight != match)
            canvas->matchWidthOrHeight = match;
    }
}

SafeArea::Insets SafeArea::InsetsFor(int width, int height) {
    // Exactly 2:1 still counts as not tall: 1080 x 2160 gets no insets, while 1080 x 2340 (about
    // 2.17) gets 110 and 70.
    if (width <= 0 || static_cast<float>(height) / static_cast<float>(width) <= tallAspect + 1e-4f)
        return {};
    return {tallTop, tallBottom};
}

SafeArea& SafeArea::Keep(Engine::SceneObject& root) {
    if (auto* kept = root.GetComponent<SafeArea>())
        return *kept;
    return root.AddComponent<SafeArea>();
}

void SafeArea::Awake() {
    Apply();
}

void SafeArea::OnEnable() {
    Apply();
}

void SafeArea::LateUpdate() {
    Apply();
}

void SafeArea::Apply() {
    const Insets insets = InsetsFor(Engine::Screen::Width(), Engine::Screen::Height());
    Engine::Transform& t = Object().GetTransform();
    // The child count is compared too, so that elements added later get their bleed. The initial
    // insets of -1 match no real result, so the first call does the work.
    if (insets == applied && t.Children().size() == children)
        return;
    applied = insets;
    children = t.Children().size();
    Engine::RectTransform& root = Engine::RectTransform::Of(Object());
    root.SetOffsetMin({root.OffsetMin().x, insets.bottom});
    root.SetOffsetMax({root.OffsetMax().x, -insets.top});
    // Children stretched over the whole root bleed back out to the screen's edges.
    for (Engine::Transform* child : t.Children()) {
        Engine::RectTransform* r = child->Object().GetComponent<Engine::RectTransform>();
        if (!r || r->AnchorMin() != Engine::Vector2{0, 0} || r->AnchorMax() != Engine::Vector2{1, 1})
            continue;
        // Undoes the root's inset: with the root's bottom edge raised by 70, an offset of -70 puts
        // the child's edge back at the screen's. Vertical offsets the child had are replaced.
        r->SetOffsetMin({r->OffsetMin().x, -insets.bottom});
        r->SetOffsetMax({r->OffsetMax().x, insets.top});
    }
}

}  // namespace Tolvar::Application::Entities
