/*
 * Feeds pointer phases to an EventSystem and compares the handler calls that come back with an
 * expected log. The tests place named elements on a canvas, send Down, Move and Up at screen
 * points taken from those elements, and read what the recorders pushed to the shared log. Entries
 * read name:event, so one vector shows both who received a call and in which order. Selection
 * carries over from one step to the next within a test, even where the log is cleared, so later
 * expectations can depend on an earlier press.
 */
#include "engine/ui/scroll_rect.h"
#include "ui_fixture.h"

using namespace UiTest;

namespace {
using Log = std::vector<std::string>;

// Logs drags (a scroll-view-like parent).
class DragRecorder : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    // Borrowed, and must be set before the first drag event, because the handlers write through
    // it.
    Log* log = nullptr;
    void OnBeginDrag(const PointerEventData&) override { log->push_back(Object().Name() + ":begindrag"); }
    void OnDrag(const PointerEventData&) override { log->push_back(Object().Name() + ":drag"); }
    void OnEndDrag(const PointerEventData&) override { log->push_back(Object().Name() + ":enddrag"); }
};

// Matches a whole entry such as front:click; used where the order and the rest of the log do not
// matter.
bool Has(const Log& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}
}  // namespace

class EventsTest : public UiFixture {
protected:
    EventSystem events;
    // Down and Up share one point with no Move between them, so no drag can start and the pair
    // counts as a click.
    void Tap(Vector2 p) {
        events.Process({PointerPhase::Down, p});
        events.Process({PointerPhase::Up, p});
    }
};

TEST_F(EventsTest, FrontMostTargetGetsTheClickAndPassThroughGroupsLetItThrough) {
    Button("back", nullptr, {0, 0}, {400, 400});
    Image& front = Button("front", nullptr, {0, 0}, {200, 200});  // later sibling: on top
    // Both buttons are centred on the same spot, so this one point lies on front and on back.
    const Vector2 centre = ScreenCenterOf(front.Object());

    Tap(centre);
    EXPECT_EQ(log,
              (Log{"front:enter", "front:down", "front:select", "front:up", "front:click", "front:exit"}));

    // blocksRaycasts off: the pointer reaches the element behind.
    log.clear();
    CanvasGroup& group = front.Object().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap(centre);
    EXPECT_TRUE(Has(log, "back:click"));
    EXPECT_FALSE(Has(log, "front:click"));
    // front was still selected from the first tap; pressing back takes the selection away although
    // front no longer gets the pointer.
    EXPECT_TRUE(Has(log, "front:deselect"));

    // interactable off: it still blocks, but receives nothing.
    log.clear();
    group.blocksRaycasts = true;
    group.interactable = false;
    Tap(centre);
    EXPECT_TRUE(events.IsPointerOverUi(centre));
    EXPECT_FALSE(Has(log, "back:click"));
    EXPECT_FALSE(Has(log, "front:click"));
    EXPECT_FALSE(Has(log, "front:down"));

    // raycastTarget off on the graphic works like the group.
    log.clear();
    // Back to true first, so that raycastTarget alone decides the result of this tap.
    group.interactable = true;
    front.raycastTarget = false;
    Tap(centre);
    EXPECT_TRUE(Has(log, "back:click"));

    // Nothing under the pointer.
    EXPECT_FALSE(events.IsPointerOverUi({2, 2}));
}

TEST_F(EventsTest, HigherSortOrderCanvasIsInFront) {
    Image& low = Button("low", nullptr, {0, 0}, {200, 200});
    SceneObject& overlayObject = scene.CreateObject("Overlay");
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    overlay.sortOrder = 5;
    Button("high", &overlayObject, {0, 0}, {200, 200});
    Tap(ScreenCenterOf(low.Object()));
    EXPECT_TRUE(Has(log, "high:click"));
    EXPECT_FALSE(Has(log, "low:click"));
    // The fixture's canvas sorts between -1 and 5, so this one change moves the overlay from in
    // front to behind and the same tap lands on low.
    overlay.sortOrder = -1;
    log.clear();
    Tap(ScreenCenterOf(low.Object()));
    EXPECT_TRUE(Has(log, "low:click"));
}

TEST_F(EventsTest, ClickNeedsDownAndUpOnTheSameTargetAndBubblesToParents) {
    Image& a = Button("a", nullptr, {-300, 0}, {200, 200});
    Image& b = Button("b", nullptr, {300, 0}, {200, 200});
    events.Process({PointerPhase::Down, ScreenCenterOf(a.Object())});
    events.Process({PointerPhase::Move, ScreenCenterOf(b.Object())});
    events.Process({PointerPhase::Up, ScreenCenterOf(b.Object())});
    // The release goes to a, which took the press, but the pointer is over b by then, so neither
    // gets a click.
    EXPECT_EQ(log, (Log{"a:enter", "a:down", "a:select", "a:exit", "b:enter", "a:up", "b:exit"}));

    // A plain graphic inside a clickable parent: the parent takes the click.
    log.clear();
    SceneObject& parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -500}, {300, 300});
    parent.AddComponent<ClickRecorder>().log = &log;
    SceneObject& icon = Element("icon", &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
    icon.AddComponent<Image>();
    Tap(ScreenCenterOf(icon));
    EXPECT_EQ(log, (Log{"a:deselect", "parent:click"}));  // pressing elsewhere deselects
}

TEST_F(EventsTest, EnterAndExitFollowTheHierarchy) {
    Image& outer = Button("outer", nullptr, {0, 0}, {400, 400});
    Image& inner = Button("inner", &outer.Object(), {0, 0}, {100, 100});
    // 80 pixels are 160 canvas units at half scale: past inner's half width of 50 and within
    // outer's 200.
    const Vector2 edge =
        ScreenCenterOf(outer.Object()) + Vector2(80, 0);  // outer only (screen is half scale)
    events.Process({PointerPhase::Move, edge});
    events.Process({PointerPhase::Move, ScreenCenterOf(inner.Object())});
    events.Process({PointerPhase::Move, edge});
    events.Process({PointerPhase::Move, {2, 2}});
    // Moving onto inner gives outer no exit, because inner is its child; outer is left when the
    // pointer goes to (2, 2), off both.
    EXPECT_EQ(log, (Log{"outer:enter", "inner:enter", "inner:exit", "outer:exit"}));
}

TEST_F(EventsTest, DragPastThresholdBeginsDragsEndsAndCancelsTheClick) {
    // The list has no graphic, so the press lands on item and the drag has to find its handler
    // further up the parents.
    SceneObject& list = Element("list", nullptr, {0, 0}, {1, 1}, {}, {});
    list.AddComponent<DragRecorder>().log = &log;
    Image& item = Button("item", &list, {0, 0}, {300, 300});
    const Vector2 p = ScreenCenterOf(item.Object());

    // A small wobble is still a tap.
    events.Process({PointerPhase::Down, p});
    events.Process({PointerPhase::Move, p + Vector2(4, 0)});
    events.Process({PointerPhase::Up, p + Vector2(4, 0)});
    EXPECT_TRUE(Has(log, "item:click"));
    EXPECT_FALSE(Has(log, "list:begindrag"));

    log.clear();
    events.Process({PointerPhase::Down, p});
    events.Process({PointerPhase::Move, p + Vector2(15, 0)});
    EXPECT_TRUE(events.Dragging());
    events.Process({PointerPhase::Move, p + Vector2(30, 0)});
    events.Process({PointerPhase::Up, p + Vector2(30, 0)});
    // The first long Move adds three entries: the drag begins on the list, item's press is
    // released, and the drag is delivered. There is no item:select because the earlier tap left
    // item selected.
    EXPECT_EQ(log, (Log{"item:enter", "item:down", "list:begindrag", "item:up", "list:drag", "list:drag",
                        "list:enddrag", "item:exit"}));
    EXPECT_FALSE(Has(log, "item:click"));

    // On a denser screen the same 15 pixels are not yet a drag.
    Screen::SetDpi(480);
    log.clear();
    events.Process({PointerPhase::Down, p});
    events.Process({PointerPhase::Move, p + Vector2(15, 0)});
    events.Process({PointerPhase::Up, p + Vector2(15, 0)});
    EXPECT_TRUE(Has(log, "item:click"));
    Screen::SetDpi(160);
}

TEST_F(EventsTest, EarlyUpdateReadsTheFramesInputAndDestroyedObjectsAreForgotten) {
    scene.AddSystem(events);
    Image& a = Button("a", nullptr, {0, 0}, {200, 200});
    // The order matters: BeginFrame opens the frame, the press is fed into it, and RunFrame lets
    // the event system read it.
    Input::BeginFrame();
    Input::FeedPointerDown(ScreenCenterOf(a.Object()));
    scene.RunFrame(1.0f / 60);
    EXPECT_EQ(events.Pressed(), &a.Object());
    scene.DestroyImmediate(a.Object());
    // One press made the button pressed, hovered and selected, so destroying it has to clear three
    // references.
    EXPECT_EQ(events.Pressed(), nullptr);
    EXPECT_EQ(events.Hovered(), nullptr);
    EXPECT_EQ(events.CurrentSelected(), nullptr);
    Input::BeginFrame();
    Input::FeedPointerUp({270, 480});
    scene.RunFrame(1.0f / 60);  // nothing left to deliver to, and no crash
    // Pairs with AddSystem: the event system is a member of the fixture, so it is taken out of the
    // scene before the fixture's members are destroyed.
    scene.RemoveSystem(events);
}
