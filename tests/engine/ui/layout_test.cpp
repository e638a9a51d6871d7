/*
 * Checks the arithmetic that turns anchors, pivot, position and size into canvas and screen
 * rectangles, and the hit tests that rest on it. The tests place elements on the fixture's canvas,
 * change the screen size, a parent or the Transform, and query the rectangle straight away with no
 * layout call between. Canvas rectangles are in units of a 1080 wide canvas; multiplying by the
 * scale factor gives screen pixels. One test covers which canvases are registered and how they
 * sort.
 */
#include "ui_fixture.h"

using namespace UiTest;

namespace {
void ExpectRect(const Rect& r, const Rect& e, const char* what) {
    EXPECT_NEAR(r.x, e.x, 0.01f) << what;
    EXPECT_NEAR(r.y, e.y, 0.01f) << what;
    EXPECT_NEAR(r.width, e.width, 0.01f) << what;
    EXPECT_NEAR(r.height, e.height, 0.01f) << what;
}
}  // namespace

TEST_F(UiFixture, AnchorsPlaceRectanglesInCanvasAndScreenSpaceAtTwoScreenSizes) {
    struct ScreenCase {
        int w, h;
        // The width sets the scale: 540 / 1080 = 0.5, and the canvas height follows as 960 / 0.5 =
        // 1920. The second screen is taller in proportion, so anchors at the top or the middle
        // give different results.
        float scale, canvasH;
    } screens[] = {{540, 960, 0.5f, 1920}, {1080, 2340, 1.0f, 2340}};
    for (const auto& sc : screens) {
        Screen::SetSize(sc.w, sc.h);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), sc.scale);
        EXPECT_FLOAT_EQ(canvas->Size().y, sc.canvasH);
        EXPECT_FLOAT_EQ(canvas->Size().x, 1080);
    }
    // Each element is checked at both sizes: {anchorMin, anchorMax, pivot, pos, size} -> canvas rect.
    struct Case {
        const char* name;
        Vector2 aMin, aMax, pivot, pos, size;
        // Takes the canvas height because that is the one canvas dimension that differs between
        // the two screens.
        Rect (*expected)(float H);
    } cases[] = {
        {"top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {200, 100},
         [](float H) {
             // The pivot corner sits 20 left of and 30 below the canvas corner, so the left edge
             // is 1080 - 20 - 200 and the bottom H - 30 - 100.
             return Rect{1080 - 220, H - 130, 200, 100};
         }},
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 100},
         {300, 50},
         [](float H) {
             // The centre (540, H / 2 + 100) less half the size, 150 and 25.
             return Rect{390, H / 2 + 75, 300, 50};
         }},
        {"bottom strip",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 40},
         {-100, 160},
         [](float) {
             // The anchors are apart in x, so the size is added to the 1080 between them: 1080 -
             // 100 = 980, leaving 50 on each side. In y they coincide and 160 is the plain height.
             return Rect{50, 40, 980, 160};
         }},
        {"stretched",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -60},
         [](float H) {
             // Both axes stretch: 40 and 60 are taken off, and the centred pivot shares them out
             // as 20 and 30 to a side.
             return Rect{20, 30, 1040, H - 60};
         }},
    };
    // Built once and kept in the order of cases, so the loop below shows the same elements
    // following a change of screen size.
    std::vector<RectTransform*> rts;
    for (const auto& c : cases) {
        SceneObject& o = Element(c.name, nullptr, c.aMin, c.aMax, c.pos, c.size, c.pivot);
        rts.push_back(&RectTransform::Of(o));
    }
    for (const auto& sc : screens) {
        Screen::SetSize(sc.w, sc.h);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Rect e = cases[i].expected(sc.canvasH);
            ExpectRect(rts[i]->CanvasRect(), e, cases[i].name);
            ExpectRect(rts[i]->ScreenRect(),
                       {e.x * sc.scale, e.y * sc.scale, e.width * sc.scale, e.height * sc.scale},
                       cases[i].name);
            // Hit testing in screen pixels: inside near the centre, outside just past the right edge.
            const Rect s = rts[i]->ScreenRect();
            EXPECT_TRUE(rts[i]->ContainsScreenPoint(s.Center())) << cases[i].name;
            EXPECT_FALSE(rts[i]->ContainsScreenPoint({s.x + s.width + 2, s.Center().y})) << cases[i].name;
            // The whole-canvas raycast agrees once the element carries a graphic.
        }
    }
}

TEST_F(UiFixture, OffsetsChildrenAndTransformWritesStayConsistent) {
    SceneObject& panel = Element("panel", nullptr, {0, 0}, {1, 1}, {}, {});
    RectTransform& p = RectTransform::Of(panel);
    p.SetOffsetMin({100, 200});
    p.SetOffsetMax({-100, -300});
    EXPECT_EQ(p.OffsetMin(), Vector2(100, 200));
    EXPECT_EQ(p.OffsetMax(), Vector2(-100, -300));
    // 1080 - 100 - 100 = 880 wide and 1920 - 200 - 300 = 1420 high.
    ExpectRect(p.CanvasRect(), {100, 200, 880, 1420}, "panel");

    SceneObject& child = Element("child", &panel, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {1, 0});
    RectTransform& c = RectTransform::Of(child);
    // The panel's right edge is at 980; an inset of 10 and a width of 50 put the child's left edge
    // at 920.
    ExpectRect(c.CanvasRect(), {100 + 880 - 60, 210, 50, 50}, "child");

    // The parent changes size: the child follows on the next query.
    const uint32_t v = c.LayoutVersion();
    p.SetOffsetMax({-200, -300});
    ExpectRect(c.CanvasRect(), {100 + 780 - 60, 210, 50, 50}, "child after resize");
    EXPECT_EQ(c.LayoutVersion(), v);  // same size: only its place moved

    // Moving the Transform directly moves the anchored position by as much.
    Transform& t = child.GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vector3(5, 7, 0));
    EXPECT_EQ(c.AnchoredPosition(), Vector2(-5, 17));
    ExpectRect(c.CanvasRect(), {100 + 780 - 55, 217, 50, 50}, "child after transform move");

    // Scale on the Transform scales the drawn rectangle about the pivot.
    c.SetPivot({0.5f, 0.5f});
    c.SetAnchoredPosition({0, 0});
    t.SetLocalScale({2, 2, 1});
    // The pivot is now the child's centre and sits on the panel's bottom-right corner, (880, 200).
    // Doubling 50 about it gives 100 and leaves the centre in place.
    const Rect r = c.CanvasRect();
    EXPECT_NEAR(r.width, 100, 0.01f);
    EXPECT_NEAR(r.Center().x, 100 + 780, 0.01f);

    c.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
    // GetRect gives the size before the Transform's scale, so this is 80 although the scale is
    // still 2.
    EXPECT_NEAR(c.GetRect().width, 80, 0.01f);
}

TEST_F(UiFixture, RaycastFindsElementsAtBothScreenSizes) {
    Image& a = Button("a", nullptr, {-300, 0}, {200, 200});
    Image& b = Button("b", nullptr, {300, 700}, {200, 200});
    for (auto size : {std::pair{540, 960}, std::pair{1080, 2340}}) {
        Screen::SetSize(size.first, size.second);
        const float s = canvas->ScaleFactor();
        const float cx = size.first / 2.0f, cy = size.second / 2.0f;
        EXPECT_EQ(canvas->Raycast({cx - 300 * s, cy}).graphic, &a);
        // The button reaches 100 units from its centre, so 99 is inside and 102 outside. Offsets
        // are multiplied by s because Raycast takes screen pixels.
        EXPECT_EQ(canvas->Raycast({cx - 300 * s + 99 * s, cy + 99 * s}).graphic, &a);
        EXPECT_EQ(canvas->Raycast({cx - 300 * s + 102 * s, cy}).graphic, nullptr);
        EXPECT_EQ(canvas->Raycast({cx + 300 * s, cy + 700 * s}).graphic, &b);
        EXPECT_EQ(canvas->Raycast({cx, cy}).graphic, nullptr);
    }
}

TEST_F(UiFixture, CanvasesRegisterWhileLiveAndSortBySortOrder) {
    SceneObject& second = scene.CreateObject("Second");
    Canvas& top = second.AddComponent<Canvas>();
    top.sortOrder = 3;
    SceneObject& nested = scene.CreateObject("Nested", &canvasObject->GetTransform());
    nested.AddComponent<Canvas>();  // part of the outer canvas, not a root
    EXPECT_EQ(Canvas::ActiveCanvases().size(), 2u);
    canvas->sortOrder = 5;
    std::vector<Canvas*> sorted;
    Canvas::SortedCanvases(sorted);
    // Sorted from low to high, 3 before 5, so the canvas in front comes last.
    EXPECT_EQ(sorted, (std::vector<Canvas*>{&top, canvas}));
    second.SetActive(false);
    EXPECT_EQ(Canvas::ActiveCanvases(), (std::vector<Canvas*>{canvas}));
    // Destroys the Canvas component and not its object, which is why the object's RectTransform
    // can still be queried below.
    scene.DestroyImmediate(*canvas);
    EXPECT_TRUE(Canvas::ActiveCanvases().empty());
    EXPECT_NO_THROW(RectTransform::Of(*canvasObject).GetRect());  // an ordinary rectangle now
}

TEST_F(UiFixture, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    Screen::SetSize(1080, 1920);
    Image& diamond = Button("diamond", nullptr, {0, 0}, {200, 200});
    diamond.Object().GetTransform().SetLocalEulerAngles({0, 0, 45});
    const Vector2 c{540, 960};
    // Half the diagonal of a 200 square is about 141, so 135 straight up hits, where an unrotated
    // square would end at 100. The next point is the reverse: 95 + 95 = 190 is past 141, yet an
    // unrotated square would contain it.
    EXPECT_EQ(canvas->Raycast(c + Vector2(0, 135)).graphic, &diamond);  // along the diagonal: inside
    EXPECT_EQ(canvas->Raycast(c + Vector2(95, 95)).graphic, nullptr);   // the square's corner: outside
    diamond.Object().GetTransform().SetLocalEulerAngles({0, 0, 0});
    diamond.Object().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // Half scale cuts the reach from 100 to 50, so 45 hits and 60 misses.
    EXPECT_EQ(canvas->Raycast(c + Vector2(45, 0)).graphic, &diamond);
    EXPECT_EQ(canvas->Raycast(c + Vector2(60, 0)).graphic, nullptr);
    const Rect drawn = RectTransform::Of(diamond.Object()).ScreenRect();
    EXPECT_NEAR(drawn.width, 100, 1e-3f);
}
