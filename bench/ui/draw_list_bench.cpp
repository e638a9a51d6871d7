// Building the interface draw list of a store-like screen: ~200 graphics (panels, sliced
// buttons, radial and bar fills, labels, a masked horizontal list of tiles) on one canvas.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/testing/alloc_counter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace Engine;

namespace {

// The screen holds 211 graphics: 1 background, 20 in the header, 1 view, 150 in the tiles, 1 panel
// and 38 in the footer. The images keep pointers to the sprite and the sprite to the texture, so a
// StoreScreen must stay where it was built.
struct StoreScreen {
    Scene scene;
    Texture texture;
    Sprite sprite;
    UiSystem ui;
    EventSystem events;
    int graphics = 0;

    // Anchors are fractions of the parent's rectangle, and the size is added to the span between
    // them. Equal anchors make it the plain size; a bar anchored across a 300 wide tile with a
    // size of -40 is 260 wide.
    SceneObject& Element(SceneObject& parent, Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size) {
        SceneObject& o = scene.CreateObject("e", &parent.GetTransform());
        RectTransform& rt = RectTransform::Of(o);
        rt.SetAnchors(aMin, aMax);
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return o;
    }
    Image& AddImage(SceneObject& o, ImageType type) {
        Image& i = o.AddComponent<Image>();
        i.sprite = &sprite;
        i.type = type;
        ++graphics;
        return i;
    }
    void AddText(SceneObject& o, const std::string& s) {
        Text& t = o.AddComponent<Text>();
        t.SetText(s);
        t.fontSize = 36;
        t.alignment = TextAnchor::MiddleCenter;
        ++graphics;
    }

    StoreScreen() {
        Screen::SetSize(1080, 2340);
        texture.Resize(64, 64);
        sprite.texture = &texture;
        sprite.rect = {0, 0, 64, 64};
        // A border of 16 on each side of the 64 by 64 sprite leaves a middle of 32 by 32 for the
        // sliced images.
        sprite.border = {16, 16, 16, 16};
        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        SceneObject& background = Element(canvasObject, {0, 0}, {1, 1}, {}, {});
        AddImage(background, ImageType::Simple);
        // Header: coins, level, buttons.
        for (int i = 0; i < 10; ++i) {
            SceneObject& b = Element(canvasObject, {0, 1}, {0, 1}, {80.0f + i * 100, -80}, {90, 90});
            AddImage(b, ImageType::Sliced);
            SceneObject& label = Element(b, {0, 0}, {1, 1}, {}, {});
            AddText(label, std::to_string(i * 137));
        }
        // A masked horizontal list of 30 tiles, five graphics each.
        SceneObject& view = Element(canvasObject, {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 700});
        AddImage(view, ImageType::Sliced);
        view.AddComponent<RectMask2D>();
        ScrollRect& scroll = view.AddComponent<ScrollRect>();
        // The content is 30 * 320 = 9600 wide against a screen of 1080, so most tiles lie outside
        // the mask at any moment.
        SceneObject& content = Element(view, {0, 0}, {0, 1}, {}, {30 * 320.0f, 0});
        // With the pivot on the left edge, the content extends to the right from its anchor.
        RectTransform::Of(content).SetPivot({0, 0.5f});
        scroll.content = &RectTransform::Of(content);
        for (int i = 0; i < 30; ++i) {
            // Tiles are 320 apart and 300 wide, which leaves gaps of 20. The offset of 160 is half
            // a step, so the last tile, at 9440, still fits inside the content.
            SceneObject& tile = Element(content, {0, 0.5f}, {0, 0.5f}, {160.0f + i * 320, 0}, {300, 600});
            AddImage(tile, ImageType::Sliced);
            AddImage(Element(tile, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {260, 260}), ImageType::Simple);
            AddImage(Element(tile, {0, 0}, {1, 0}, {0, 60}, {-40, 30}), ImageType::Filled)
                .SetFillAmount(0.4f);
            Image& radial = AddImage(Element(tile, {1, 1}, {1, 1}, {-40, -40}, {60, 60}), ImageType::Filled);
            radial.fillMethod = FillMethod::Radial360;
            radial.SetFillAmount(0.65f);
            AddText(Element(tile, {0, 0}, {1, 0}, {0, 130}, {0, 60}), "Car " + std::to_string(i + 1));
        }
        // Footer: panel with stats and a faded group.
        SceneObject& panel = Element(canvasObject, {0, 0}, {1, 0}, {0, 300}, {-60, 500});
        AddImage(panel, ImageType::Sliced);
        panel.AddComponent<CanvasGroup>().alpha = 0.9f;
        for (int i = 0; i < 38; ++i) {
            // Two rows of 19: item 18 is at x 976, and item 19 starts again at x 40 and 200
            // higher.
            SceneObject& row =
                Element(panel, {0, 0}, {0, 0}, {40.0f + (i % 19) * 52, 60.0f + (i / 19) * 200}, {48, 48});
            AddImage(row, i % 2 ? ImageType::Simple : ImageType::Sliced);
        }
        ui.Build();
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    StoreScreen screen;
    // Built once more after the constructor's own build, so the counted iterations start with
    // buffers that have already reached their size.
    screen.ui.Build();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const Testing::AllocScope scope;
        benchmark::DoNotOptimize(screen.ui.Build().vertices.data());
        allocations += scope.Allocations();
    }
    state.counters["graphics"] = screen.graphics;
    state.counters["vertices"] = static_cast<double>(screen.ui.DrawList().vertices.size());
    state.counters["commands"] = static_cast<double>(screen.ui.DrawList().commands.size());
    // kAvgIterations divides the total by the number of iterations when the result is reported.
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildDrawList);

// The same screen while its content scrolls: every tile's rectangle moves each frame.
void BM_BuildWhileScrolling(benchmark::State& state) {
    StoreScreen screen;
    // Finds the screen's one ScrollRect; the pointer stays good as long as the screen lives.
    ScrollRect* scroll = screen.scene.FindComponent<ScrollRect>();
    float t = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const Testing::AllocScope scope;
        t += 0.01f;
        // The sine is mapped from -1..1 to 0..1, starting near the middle. At 0.01 per frame, a
        // full sweep there and back takes about 628 frames.
        scroll->SetHorizontalNormalizedPosition(0.5f + 0.5f * std::sin(t));
        benchmark::DoNotOptimize(screen.ui.Build().vertices.data());
        allocations += scope.Allocations();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildWhileScrolling);

// One pointer move through the event system (a raycast over every canvas).
void BM_PointerMove(benchmark::State& state) {
    StoreScreen screen;
    float x = 0;
    for (auto _ : state) {
        // Goes up in steps of 7 to 1001 and then back to 0, so the pointer stays within the 1080
        // wide screen.
        x = x > 1000 ? 0 : x + 7;
        // Half of the 2340 screen height, so the pointer crosses the band of tiles and each
        // raycast has stacked graphics to test.
        screen.events.Process({PointerPhase::Move, {x, 1170}});
    }
}
BENCHMARK(BM_PointerMove);

}  // namespace

BENCHMARK_MAIN();
