#include "engine/core/time.h"
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace UiTest;

namespace {
class Listener : public ScrollRectListener {
public:
    int begins = 0, ends = 0;
    void OnScrollBeginDrag(ScrollRect&) override { ++begins; }
    void OnScrollEndDrag(ScrollRect&) override { ++ends; }
};
// A page snapper beside the scroll view, as a store's page controller would be: it hears the
// drag on the same object and eases the view to the current page while not dragging.
class Snapper : public Component, public BeginDragHandler, public EndDragHandler {
public:
    ScrollRect* scroll = nullptr;
    int pages = 3, page = 0;
    bool dragging = false;
    void OnBeginDrag(const PointerEventData&) override { dragging = true; }
    void OnEndDrag(const PointerEventData&) override {
        dragging = false;
        const float d = scroll->HorizontalNormalizedPosition() - page / float(pages - 1);
        if (d > 0.001f && page + 1 < pages)
            ++page;
        else if (d < -0.001f && page > 0)
            --page;
    }
    void Update() override {
        if (dragging)
            return;
        const float now = scroll->HorizontalNormalizedPosition();
        scroll->SetHorizontalNormalizedPosition(
            Mathf::Lerp(now, page / float(pages - 1), Time::DeltaTime() * 15));
    }
};
}  // namespace

class ScrollTest : public UiFixture {
protected:
    EventSystem events;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Listener listener;
    static constexpr float dt = 1.0f / 60.0f;

    void SetUp() override {
        UiFixture::SetUp();
        Screen::SetSize(1080, 1920);  // scale 1
        scene.AddSystem(events);
        SceneObject& view = Element("view", nullptr, {0, 0}, {1, 0}, {0, 500}, {0, 400}, {0, 0});
        view.AddComponent<Image>();  // catches the pointer
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->listener = &listener;
        SceneObject& c = Element("content", &view, {0, 0}, {0, 1}, {0, 0}, {3000, 0}, {0, 0});
        content = &RectTransform::Of(c);
        scroll->content = content;
    }
    void TearDown() override { scene.RemoveSystem(events); }
    void Frame() {
        scene.RunFrame(dt);
        Input::BeginFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    float X() const { return content->AnchoredPosition().x; }
};

TEST_F(ScrollTest, NormalizedPositionMapsTheHiddenWidth) {
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(X(), -960.0f, 1e-3f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(X(), -1920.0f, 1e-3f);
    // Pages of a paged scroller: page i of n sits at i / (n - 1).
    scroll->SetHorizontalNormalizedPosition(2.0f / 3.0f);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 2.0f / 3.0f, 1e-4f);
}

TEST_F(ScrollTest, FlingCoastsDeceleratesAndSettlesInsideTheEnds) {
    scroll->SetHorizontalNormalizedPosition(0.5f);
    scroll->SetVelocity({-1500, 0});
    Frame();
    const float afterOne = X();
    EXPECT_LT(afterOne, -960.0f);
    Frames(600);  // ten seconds
    EXPECT_EQ(scroll->Velocity(), Vector2{});
    const float settled = X();
    Frame();
    EXPECT_EQ(X(), settled);
    EXPECT_GE(settled, -1920.0f - 0.5f);
    EXPECT_LE(settled, 0.0f);
    // Travel of a decaying fling: v0 * (r - 1) / ln r per second of decay, well short of the end here.
    EXPECT_LT(settled, afterOne);

    // A fling hard enough to pass the end springs back to it.
    scroll->SetVelocity({-20000, 0});
    Frames(600);
    EXPECT_NEAR(X(), -1920.0f, 0.5f);
    EXPECT_EQ(scroll->Velocity(), Vector2{});
}

TEST_F(ScrollTest, DraggingPastTheStartStretchesAndSpringsBack) {
    const Vector2 start{540, 700};
    Input::FeedPointerDown(start);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Input::FeedPointerMove(start + Vector2(30.0f * i, 0));
        Frame();
    }
    EXPECT_EQ(listener.begins, 1);
    EXPECT_TRUE(scroll->IsDragging());
    // Pulled 300 past the start: the content follows less than the finger.
    EXPECT_GT(X(), 20.0f);
    EXPECT_LT(X(), 300.0f);
    Input::FeedPointerUp(start + Vector2(300, 0));
    Frame();
    EXPECT_EQ(listener.ends, 1);
    Frames(120);
    EXPECT_NEAR(X(), 0.0f, 0.5f);

    // Inside the range the content follows the finger exactly.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    Input::FeedPointerDown(start);
    Frame();
    Input::FeedPointerMove(start - Vector2(20, 0));
    Frame();
    Input::FeedPointerMove(start - Vector2(120, 0));
    Frame();
    EXPECT_NEAR(X(), -960.0f - 120.0f + 20.0f, 0.01f);  // the drag starts at the threshold crossing
    EXPECT_LT(scroll->Velocity().x, 0.0f);
    Input::FeedPointerUp(start - Vector2(120, 0));
    Frame();
}

TEST_F(ScrollTest, ClampedNeverLeavesTheRange) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->SetVelocity({30000, 0});
    Frames(60);
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    const Vector2 start{540, 700};
    Input::FeedPointerDown(start);
    Frame();
    Input::FeedPointerMove(start + Vector2(400, 0));
    Frame();
    EXPECT_NEAR(X(), 0.0f, 1e-3f);
    Input::FeedPointerUp(start + Vector2(400, 0));
    Frame();
}

TEST_F(ScrollTest, PageSnapperOnTheSameObjectHearsTheDragAndSettlesOnTheNextPage) {
    content->SetSizeDelta({3 * 1080, 0});
    Snapper& snapper = scroll->Object().AddComponent<Snapper>();
    snapper.scroll = scroll;
    const Vector2 start{800, 700};
    Input::FeedPointerDown(start);
    Frame();
    for (int i = 1; i <= 6; ++i) {
        Input::FeedPointerMove(start - Vector2(40.0f * i, 0));
        Frame();
    }
    EXPECT_TRUE(snapper.dragging);
    EXPECT_TRUE(scroll->IsDragging());
    Input::FeedPointerUp(start - Vector2(240, 0));
    Frame();
    EXPECT_EQ(snapper.page, 1);
    Frames(180);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 0.01f);
    EXPECT_NEAR(X(), -1080.0f, 25.0f);
}
