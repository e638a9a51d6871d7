/*
 * Builds UI draw lists from small scenes and checks the vertices, commands and text sizes that
 * come out. Elements go onto the fixture's canvas, Build turns them into one list of quads, and
 * the tests read that list back through DrawList. One canvas unit is one pixel here, so expected
 * positions can be written as whole numbers. A change to an element shows up in the list after
 * another Build. The last two tests warm up first and then count allocations over further frames.
 */
#include "engine/testing/alloc_counter.h"
#include "engine/text/fonts.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace UiTest;

class GraphicsTest : public UiFixture {
protected:
    UiSystem ui;
    Texture texture;
    Sprite sprite;

    void SetUp() override {
        UiFixture::SetUp();
        Screen::SetSize(1080, 1920);  // scale 1: canvas units are pixels
        texture.Resize(100, 100);
        sprite.texture = &texture;
        sprite.rect = {0, 0, 100, 100};
        // Left 10, bottom 20, right 30 and top 40 texels: four different values, so a mixed-up
        // side shows in the expected positions.
        sprite.border = {10, 20, 30, 40};
    }
    // An image of a size with its bottom-left corner at (x, y) on the canvas.
    Image& ImageAt(float x, float y, float w, float h, SceneObject* parent = nullptr) {
        SceneObject& o = Element("image", parent, {0, 0}, {0, 0}, {x, y}, {w, h}, {0, 0});
        Image& image = o.AddComponent<Image>();
        image.sprite = &sprite;
        return image;
    }
    // Returns the distinct x positions in rising order. Sorting has to come first, since
    // std::unique drops only neighbouring duplicates.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const auto& v : ui.DrawList().vertices) xs.push_back(v.position.x);
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        return xs;
    }
};

TEST_F(GraphicsTest, SimpleSlicedAndFilledGeometry) {
    // Spans x 100 to 500 and y 200 to 500; the expected positions below follow from this.
    Image& image = ImageAt(100, 200, 400, 300);
    struct Case {
        const char* name;
        void (*setup)(Image&);
        size_t vertices;
        std::vector<float> xs;  // distinct vertex x positions
    } cases[] = {
        {"simple", [](Image& i) { i.type = ImageType::Simple; }, 4, {100, 500}},
        {"sliced", [](Image& i) { i.type = ImageType::Sliced; }, 36, {100, 110, 470, 500}},
        {"sliced hollow",
         [](Image& i) {
             // Dropping the centre leaves 8 of 9 quads, so 32 vertices; the x positions stay
             // because the edge pieces still use them.
             i.type = ImageType::Sliced;
             i.fillCenter = false;
         },
         32,
         {100, 110, 470, 500}},
        {"filled left 25%",
         [](Image& i) {
             i.type = ImageType::Filled;
             // A quarter of the 400 width is 100, measured from the left edge: 100 to 200.
             i.SetFillAmount(0.25f);
         },
         4,
         {100, 200}},
        {"filled right 25%",
         [](Image& i) {
             i.type = ImageType::Filled;
             // Origin 1 fills from the right, so the same quarter covers 400 to 500.
             i.fillOrigin = 1;
             i.SetFillAmount(0.25f);
         },
         4,
         {400, 500}},
        {"filled vertical",
         [](Image& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Vertical;
             i.SetFillAmount(0.5f);
         },
         4,
         {100, 500}},
        {"filled empty",
         [](Image& i) {
             i.type = ImageType::Filled;
             i.SetFillAmount(0);
         },
         0,
         {}},
        {"radial 60%",
         [](Image& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Radial360;
             // A radial fill uses one quad for each quarter it reaches: 0.6 runs into the third,
             // giving 3 * 4 = 12 vertices.
             i.SetFillAmount(0.6f);
         },
         12,
         {}},
        {"radial full",
         [](Image& i) {
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Radial360;
             i.SetFillAmount(1);
         },
         16,
         {}},
    };
    for (const auto& c : cases) {
        // The cases share one image and each sets just what it needs, so the fields are reset
        // here; otherwise fillOrigin 1 would leak from the right fill into the case after it.
        image.type = ImageType::Simple;
        image.fillMethod = FillMethod::Horizontal;
        image.fillOrigin = 0;
        image.fillCenter = true;
        image.SetFillAmount(1);
        c.setup(image);
        ui.Build();
        EXPECT_EQ(ui.DrawList().vertices.size(), c.vertices) << c.name;
        // Four vertices and six indices make a quad, so 36 vertices go with 54 indices.
        EXPECT_EQ(ui.DrawList().indices.size(), c.vertices / 4 * 6) << c.name;
        // The radial cases leave xs empty and are checked by their counts alone; so is the empty
        // fill, which has no vertices.
        if (!c.xs.empty()) {
            EXPECT_EQ(Xs(), c.xs) << c.name;
        }
    }
    // Sliced rows use the bottom and top borders; UVs meet the border texels.
    image.type = ImageType::Sliced;
    image.fillCenter = true;
    ui.Build();
    std::vector<float> ys, us;
    for (const auto& v : ui.DrawList().vertices) {
        ys.push_back(v.position.y);
        us.push_back(v.uv.x);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    EXPECT_EQ(ys, (std::vector<float>{200, 220, 460, 500}));
    std::sort(us.begin(), us.end());
    us.erase(std::unique(us.begin(), us.end()), us.end());
    ASSERT_EQ(us.size(), 4u);
    // Borders of 10 and 30 texels on a 100 texel sprite put the inner u values at 0.1 and 1 - 0.3
    // = 0.7.
    EXPECT_NEAR(us[1], 0.1f, 1e-5f);
    EXPECT_NEAR(us[2], 0.7f, 1e-5f);

    // Borders squeeze when the rectangle is smaller than they are.
    RectTransform::Of(image.Object()).SetSizeDelta({20, 300});
    ui.Build();
    EXPECT_EQ(Xs(), (std::vector<float>{100, 105, 120}));

    // Radial fill from the bottom, clockwise: a quarter covers the bottom-left quadrant only.
    RectTransform::Of(image.Object()).SetSizeDelta({400, 300});
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    // The loop left fillOrigin at 0, which is the bottom for a radial fill. The rectangle's centre
    // is (300, 350), the limit for the quarter's vertices.
    image.SetFillAmount(0.25f);
    ui.Build();
    ASSERT_EQ(ui.DrawList().vertices.size(), 4u);
    for (const auto& v : ui.DrawList().vertices) {
        EXPECT_LE(v.position.x, 300.0f + 1e-3f);
        EXPECT_LE(v.position.y, 350.0f + 1e-3f);
    }
}

TEST_F(GraphicsTest, HierarchyOrderGroupAlphaAndMaskClipping) {
    Image& back = ImageAt(0, 0, 100, 100);
    back.color = Color::Red();
    Image& front = ImageAt(0, 0, 100, 100);
    front.color = Color::Blue();
    front.sprite = nullptr;  // plain colour: joins the textured command, marked by its uvs
    ui.Build();
    // Held by reference across the later Build calls, which refill this same list.
    const DrawList2D& list = ui.DrawList();
    ASSERT_EQ(list.vertices.size(), 8u);
    // Sibling order is draw order: back has vertices 0 to 3 and front 4 to 7.
    EXPECT_EQ(list.vertices[0].color, Color::Red().ToRgba8());
    EXPECT_EQ(list.vertices[4].color, Color::Blue().ToRgba8());
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, &texture);
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    EXPECT_GT(list.vertices[0].uv.x, -1.0f);
    EXPECT_EQ(list.vertices[4].uv.x, DrawList2D::PlainUv);

    // Group alpha multiplies; zero alpha draws nothing.
    CanvasGroup& group = front.Object().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    ui.Build();
    // Alpha sits in the top byte: 0.5 * 255 = 127.5, rounded to 128.
    EXPECT_EQ(list.vertices[4].color >> 24, 128u);
    group.alpha = 0;
    ui.Build();
    EXPECT_EQ(list.vertices.size(), 4u);

    // A mask clips what is below it: the scissor is its screen rectangle, and children wholly
    // outside are culled.
    SceneObject& maskObject = Element("mask", nullptr, {0, 0}, {0, 0}, {200, 200}, {300, 300}, {0, 0});
    maskObject.AddComponent<RectMask2D>();
    ImageAt(50, 50, 100, 100, &maskObject);   // inside
    ImageAt(1000, 0, 100, 100, &maskObject);  // outside the mask
    ui.Build();
    // Four vertices for back and four for the inside child; front is still at zero alpha.
    ASSERT_EQ(list.vertices.size(), 8u);
    const DrawCommand2D& clipped = list.commands.back();
    EXPECT_TRUE(clipped.clip);
    EXPECT_EQ(clipped.clipRect, (Rect{200, 200, 300, 300}));
    // The pointer is clipped too: a masked child is not hit outside the mask.
    EXPECT_EQ(canvas->Raycast({1050, 250}).graphic, nullptr);
    EXPECT_NE(canvas->Raycast({300, 300}).graphic, nullptr);
}

TEST_F(GraphicsTest, TextIsLaidOutInItsRectangleAndBestFitShrinks) {
    SceneObject& o = Element("label", nullptr, {0, 0}, {0, 0}, {100, 100}, {600, 100}, {0, 0});
    Text& text = o.AddComponent<Text>();
    text.fontSize = 60;
    text.alignment = TextAnchor::MiddleCenter;
    text.SetText("Level 12");
    ui.Build();
    const DrawList2D& list = ui.DrawList();
    ASSERT_EQ(list.vertices.size(), 7u * 4);  // the space has no quad
    EXPECT_TRUE(list.commands[0].alphaTexture);
    EXPECT_EQ(list.commands[0].texture, &Fonts::Default().Atlas());
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : list.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        EXPECT_GE(v.position.y, 100.0f);
        EXPECT_LE(v.position.y, 200.0f);
    }
    EXPECT_NEAR((minX + maxX) / 2, 400.0f, 4.0f);            // centred in the rectangle
    EXPECT_NEAR(text.PreferredWidth(), maxX - minX, 16.0f);  // advances vs. ink

    text.bestFit = true;
    // With wrapping off the text stays on one line, so the 600 width and the 100 height both limit
    // the size. The result lies between minSize and maxSize and may go above fontSize, which is 60
    // here.
    text.wrap = false;
    text.maxSize = 200;
    text.minSize = 10;
    EXPECT_LT(text.ShownSize(), 200.0f);
    EXPECT_GT(text.ShownSize(), 60.0f);
    EXPECT_LE(text.Layout().size.x, 600.0f + 0.01f);
    EXPECT_LE(text.Layout().size.y, 100.0f + 0.01f);
    // The largest size that fits: one more does not.
    const Vector2 bigger = MeasureText(Fonts::Default(), "Level 12", text.ShownSize() + 1);
    EXPECT_TRUE(bigger.x > 600.0f || bigger.y > 100.0f);
    // Nothing fits: the minimum.
    text.SetText("A much longer caption that cannot possibly fit on one line here");
    text.minSize = 30;
    // The minimum wins over fitting: the caption overflows at 30 instead of shrinking further.
    EXPECT_EQ(text.ShownSize(), 30.0f);
}

TEST_F(GraphicsTest, WarmFrameOfUnchangedCanvasAllocatesNothing) {
    for (int i = 0; i < 20; ++i) {
        Image& image = ImageAt(i * 40.0f, 100, 30, 30);
        // Mixes the three image types so that each kind of geometry is built in the counted
        // frames.
        image.type = i % 3 == 0 ? ImageType::Sliced : (i % 3 == 1 ? ImageType::Filled : ImageType::Simple);
        image.fillMethod = FillMethod::Radial360;
        image.SetFillAmount(0.7f);
    }
    SceneObject& label = Element("label", nullptr, {0, 0}, {1, 0}, {0, 400}, {0, 100}, {0, 0});
    label.AddComponent<Text>().SetText("Coins 1234");
    SceneObject& viewObject = Element("scroll", nullptr, {0, 0}, {1, 0}, {0, 600}, {0, 400}, {0, 0});
    viewObject.AddComponent<RectMask2D>();
    ScrollRect& scroll = viewObject.AddComponent<ScrollRect>();
    SceneObject& content = Element("content", &viewObject, {0, 0}, {0, 1}, {}, {3000, 0}, {0, 0});
    scroll.content = &RectTransform::Of(content);
    for (int i = 0; i < 10; ++i) ImageAt(i * 300.0f, 0, 280, 380, &content);
    EventSystem events;

    // Two builds and one pointer event let first-use allocations happen before counting starts.
    ui.Build();
    ui.Build();
    events.Process({PointerPhase::Move, {500, 800}});
    Engine::Testing::AllocScope scope;
    for (int frame = 0; frame < 3; ++frame) {
        ui.Build();
        // x changes each frame so that hit testing gets a new point; y 800 is inside the scroll
        // view, which spans 600 to 1000.
        events.Process({PointerPhase::Move, {510.0f + frame, 800}});
        // No scene loop runs in this test, so the scroll view's late update is called by hand.
        scroll.LateUpdate();
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    // Guards against a pass with an empty list, which would allocate nothing either.
    EXPECT_GT(ui.DrawList().vertices.size(), 100u);
}

TEST_F(GraphicsTest, WarmFrameThroughTheSceneLoopAllocatesNothing) {
    for (int i = 0; i < 10; ++i) ImageAt(i * 100.0f, 300, 90, 90).type = ImageType::Sliced;
    SceneObject& label = Element("label", nullptr, {0, 0}, {1, 0}, {0, 500}, {0, 100}, {0, 0});
    label.AddComponent<Text>().SetText("Tap to start");
    // The scene runs these two systems, so the work done by hand in the previous test happens
    // inside RunFrame here, and the fixture's own ui stays idle.
    EventSystem& events = scene.EmplaceSystem<EventSystem>();
    UiSystem& system = scene.EmplaceSystem<UiSystem>();
    auto frame = [&](float x) {
        Input::BeginFrame();
        // 345 is halfway up the images, which span y 300 to 390.
        Input::FeedPointerMove({x, 345});
        scene.RunFrame(1.0f / 60);
    };
    for (int i = 0; i < 5; ++i) frame(10.0f * i);
    Engine::Testing::AllocScope scope;
    for (int i = 0; i < 5; ++i) frame(50.0f + 10.0f * i);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_NE(events.Hovered(), nullptr);
    // Ten sliced images at 36 vertices plus ten letters at 4; the two spaces in the label make no
    // quads.
    EXPECT_EQ(system.DrawList().vertices.size(), 10u * 36 + 10u * 4);
}
