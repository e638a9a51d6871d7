/*
 * Lays out, draws and hit-tests a tree of interface elements through one shared recursive walk.
 * Layout passes, draw list building and raycasts differ only in the visitor they hand to it, so
 * drawing and raycasting refresh the layout as they go and meet the graphics in the same order.
 * Group and mask effects travel down by value, so a branch cannot affect its siblings. Canvases
 * with no canvas above them join a process-wide list while enabled; nested ones stay out of it,
 * and the walk of the outer canvas passes straight through them.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace Engine {

namespace {

// Holds plain pointers in the order the canvases were enabled; OnEnable adds them and OnDisable
// must take them out before the object goes.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Which component kinds are interface components, learned once per kind: a cast per component
// per frame would dominate the walk.
UiComponent* AsUi(Component* c) {
    struct Entry {
        const ComponentKind* kind;
        bool ui;
    };
    static std::vector<Entry> known;
    const ComponentKind* kind = &c->Kind();
    // Kinds are compared by address. The stored answer covers every component of that kind, which
    // is what lets the static_cast stand in for the dynamic_cast.
    for (const Entry& e : known)
        if (e.kind == kind)
            return e.ui ? static_cast<UiComponent*>(c) : nullptr;
    auto* ui = dynamic_cast<UiComponent*>(c);
    known.push_back({kind, ui != nullptr});
    return ui;
}

// What the groups and masks above an element impose on it.
struct WalkState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    // Meaningful only while clipped is true.
    Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// All four corners are needed because the matrix may rotate: a 100 by 100 square turned 45 degrees
// gets a box about 141 wide. A rotated mask therefore clips to this upright box, not to its own
// outline.
Rect ScreenBounds(const Matrix4x4& m, const Rect& r) {
    const Vector3 c[4] = {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x + r.width, r.y, 0}),
                          m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0}),
                          m.MultiplyPoint3x4({r.x, r.y + r.height, 0})};
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        y0 = std::min(y0, c[i].y);
        x1 = std::max(x1, c[i].x);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Edges count, so rectangles that merely touch overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Depth-first over the canvas's subtree in sibling order, laying out each rectangle before its
// children and calling visit(graphic, rect, toScreen, state) for every live graphic (up to four
// per object; more on one object are not drawn).
template <class Visit>
void Walk(SceneObject& object, RectTransform* parentRect, const Matrix4x4& worldToScreen, WalkState state,
          Visit& visit) {
    RectTransform* rt = nullptr;
    UiComponent* graphics[4];
    int graphicCount = 0;
    bool mask = false;
    const LayoutGroup* layout = nullptr;
    const ContentSizeFitter* fitter = nullptr;
    static const ComponentKind* const rectKind = &ComponentKinds::Of<RectTransform>();
    for (Component* c : object.Components()) {
        // Taken before the enabled check below, which applies to the other interface components
        // only.
        if (&c->Kind() == rectKind) {
            rt = static_cast<RectTransform*>(c);
            continue;
        }
        UiComponent* ui = AsUi(c);
        if (!ui || !ui->IsActiveAndEnabled())
            continue;
        switch (ui->UiRole()) {
            case UiComponent::RoleGroup: {
                const auto* g = static_cast<CanvasGroup*>(ui);
                // Drops the alpha and flags inherited from above but keeps the clip, so such a
                // group still stays inside the masks over it.
                if (g->ignoreParentGroups)
                    state = WalkState{1.0f, true, true, state.clipped, state.clip};
                // Nested groups multiply: 0.5 inside 0.5 leaves 0.25. The graphics of this same
                // object get the result too, since they are visited after the loop, whatever the
                // component order.
                state.alpha *= g->alpha;
                state.interactable = state.interactable && g->interactable;
                state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
                break;
            }
            case UiComponent::RoleMask:
                mask = true;
                break;
            case UiComponent::RoleLayout:
                layout = static_cast<LayoutGroup*>(ui);
                break;
            case UiComponent::RoleFitter:
                fitter = static_cast<ContentSizeFitter*>(ui);
                break;
            case UiComponent::RoleGraphic:
                if (graphicCount < 4)
                    graphics[graphicCount++] = ui;
                break;
        }
    }
    // The order matters: the fitter runs first so that Layout can take up its result, and Arrange
    // needs the rectangle Layout has just cached. The children are laid out later, in the
    // recursion.
    if (rt) {
        if (fitter)
            fitter->Fit();
        rt->Layout(parentRect);
        if (layout)
            layout->Arrange(rt->CachedRect());
    }
    // An object without a RectTransform is transparent to layout: its children are placed against
    // the nearest rectangle above it.
    RectTransform* childParent = rt ? rt : parentRect;
    if (graphicCount > 0 || mask) {
        const Matrix4x4 toScreen = worldToScreen * object.GetTransform().LocalToWorldMatrix();
        if (rt)
            for (int i = 0; i < graphicCount; ++i)
                visit(static_cast<Graphic*>(graphics[i]), *rt, toScreen, state);
        // Applied after the visits above, so a mask clips its descendants but not the graphics on
        // its own object. Nested masks narrow the clip to their common area.
        if (mask && rt) {
            const Rect r = ScreenBounds(toScreen, rt->CachedRect());
            state.clip = state.clipped ? Intersect(state.clip, r) : r;
            state.clipped = true;
        }
    }
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& o = child->Object();
        if (o.ActiveInHierarchy())
            Walk(o, childParent, worldToScreen, state, visit);
    }
}

}  // namespace

// Blends the width and height ratios in log space, so doubling and halving weigh the same. With a
// reference of 800 by 600 and a screen of 1600 by 600 the logs are 1 and 0; a match of 0 gives 2,
// 1 gives 1, and 0.5 gives about 1.41. The lower bounds of 1 keep a zero size out of the division
// and the logarithm.
float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(std::max(Screen::Width(), 1));
    const float h = static_cast<float>(std::max(Screen::Height(), 1));
    const float logW = std::log2(w / std::max(referenceResolution.x, 1.0f));
    const float logH = std::log2(h / std::max(referenceResolution.y, 1.0f));
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

// The screen size in canvas units: 1600 pixels at a scale of 2 are 800 units.
Vector2 Canvas::Size() const {
    const float s = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

// Goes from world to canvas space first, then scales to pixels. The matrix is rebuilt only when
// the transform's version or the scale changes; a screen resize shows up through the scale. The
// reference is to a member that a later call may overwrite.
const Matrix4x4& Canvas::WorldToScreenMatrix() {
    const float s = ScaleFactor();
    const uint32_t v = GetTransform().Version();
    if (v != cachedTransformVersion || s != cachedScale) {
        worldToScreen = Matrix4x4::Scale({s, s, 1.0f}) * GetTransform().LocalToWorldMatrix().Inverse();
        cachedTransformVersion = v;
        cachedScale = s;
    }
    return worldToScreen;
}

// Any ancestor with a Canvas makes this one nested; whether that canvas is enabled is not asked.
bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->Object().GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::Awake() {
    RectTransform::Of(Object());
}

void Canvas::OnEnable() {
    RectTransform& rt = RectTransform::Of(Object());
    const bool root = IsRootCanvas();
    rt.canvasRoot = root ? this : nullptr;
    rt.dirty = true;
    // The flag keeps a canvas from being listed twice, and tells OnDisable whether there is
    // anything to remove.
    if (root && !registered) {
        Registry().push_back(this);
        registered = true;
    }
}

void Canvas::OnDisable() {
    if (!registered)
        return;
    auto& r = Registry();
    // Removal keeps the others in order, which decides ties in SortedCanvases.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    registered = false;
}

void Canvas::OnDestroy() {
    // Does nothing if the canvas has already left the list, so it may follow an earlier disable.
    OnDisable();
    // The rectangle may be missing by now, or belong to another canvas root; only a link to this
    // canvas is cleared.
    if (auto* rt = Object().GetComponent<RectTransform>(); rt && rt->canvasRoot == this) {
        rt->canvasRoot = nullptr;
        rt->dirty = true;
    }
}

// The live list: enabling or disabling a root canvas changes it, so don't do that while iterating.
// SortedCanvases fills a copy.
const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    return Registry();
}

void Canvas::SortedCanvases(std::vector<Canvas*>& out) {
    out.assign(Registry().begin(), Registry().end());
    // Insertion sort: stable, in place, and the list is a handful long.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        // The strict comparison leaves equal orders as they were: 2, 0, 2, 1 becomes 0, 1, 2, 2
        // with the first 2 still ahead of the second.
        for (; j > 0 && out[j - 1]->sortOrder > c->sortOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

void Canvas::UpdateLayout() {
    auto none = [](Graphic*, RectTransform&, const Matrix4x4&, const WalkState&) {};
    Walk(Object(), nullptr, WorldToScreenMatrix(), WalkState{}, none);
}

void Canvas::LayoutSubtree(SceneObject& root) {
    RectTransform* parent = nullptr;
    if (Transform* p = root.GetTransform().Parent())
        parent = p->Object().GetComponent<RectTransform>();
    // The walk reads the parent's rectangle but never updates it, so it has to be current before
    // the subtree is placed against it.
    if (parent)
        parent->UpdateLayout();
    auto none = [](Graphic*, RectTransform&, const Matrix4x4&, const WalkState&) {};
    // Identity will do because this visitor ignores the matrices and layout doesn't use them.
    Walk(root, parent, Matrix4x4::Identity(), WalkState{}, none);
}

void Canvas::BuildDrawList(DrawList2D& out) {
    auto draw = [&out](Graphic* g, RectTransform& rt, const Matrix4x4& toScreen, const WalkState& state) {
        if (state.alpha <= 0.0f)
            return;
        const Rect& r = rt.CachedRect();
        if (state.clipped && !Overlaps(state.clip, ScreenBounds(toScreen, r)))
            return;
        UiDrawContext ctx;
        ctx.list = &out;
        ctx.toScreen = toScreen;
        ctx.alpha = state.alpha;
        // Points into the walk's own state, so it is good only until Populate returns.
        ctx.clip = state.clipped ? &state.clip : nullptr;
        ctx.rect = r;
        g->Populate(ctx);
    };
    Walk(Object(), nullptr, WorldToScreenMatrix(), WalkState{}, draw);
}

// Visits every graphic instead of stopping at the first hit, because the frontmost comes last. A
// graphic in a non-interactable group still takes the hit and hides what lies behind it; group
// alpha plays no part.
UiRaycastHit Canvas::Raycast(Vector2 p) {
    UiRaycastHit hit;
    auto test = [&](Graphic* g, RectTransform& rt, const Matrix4x4& toScreen, const WalkState& state) {
        if (!g->raycastTarget || !state.blocksRaycasts)
            return;
        if (state.clipped && !state.clip.Contains(p))
            return;
        // A graphic scaled to nothing covers no point (its singular matrix has no inverse; the
        // zero matrix it gives back would put every point at its pivot).
        const Matrix4x4 inverse = toScreen.Inverse();
        if (inverse == Matrix4x4::Zero())
            return;
        // Brings the screen point into the graphic's own space, so rotated and scaled graphics are
        // tested against their plain rectangle.
        const Vector2 local = static_cast<Vector2>(inverse.MultiplyPoint3x4(Vector3(p)));
        if (!g->HitTest(local, rt.CachedRect()))
            return;
        hit.graphic = g;  // later in draw order means in front
        hit.interactable = state.interactable;
    };
    Walk(Object(), nullptr, WorldToScreenMatrix(), WalkState{}, test);
    return hit;
}

}  // namespace Engine
