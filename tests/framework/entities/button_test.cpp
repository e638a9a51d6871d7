// Button pointer handling: interactable and static-handler switches, content offset, sprites
// per phase, the named scale animation, focus loss while pressed, and delivery through the
// interface event system.
#include "framework/entities/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/texture.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/events/events.h"

namespace {

using Tolvar::Events;
using Tolvar::Entities::Button;
using Names = std::vector<std::string>;

// Records only the static events shared by all buttons. The callbacks of a single button are
// counted separately in the tests, because the two can be switched off independently.
Names fired;
void Down() { fired.push_back("ButtonDown"); }
void Up() { fired.push_back("ButtonUp"); }
void Clicked() { fired.push_back("ButtonClicked"); }

// Sets up one button with an image to tint and a child label to move. Tests call the pointer
// methods directly, so no event system or canvas is needed.
struct Buttons : ::testing::Test {
    Engine::Scene scene;
    Button* button = nullptr;
    Engine::Image* image = nullptr;
    Engine::Transform* content = nullptr;
    Engine::PointerEventData data;
    void SetUp() override {
        // Tween state is shared by the whole process, so it is reset first. The system added next
        // is what moves the tweens on when a frame runs.
        Engine::Tweens::Reset();
        scene.EmplaceSystem<Engine::TweenSystem>();
        Events::ButtonDown += &Down;
        Events::ButtonUp += &Up;
        Events::ButtonClicked += &Clicked;
        Engine::SceneObject& o = scene.CreateObject("button");
        image = &o.AddComponent<Engine::Image>();
        button = &o.AddComponent<Button>();
        button->targetGraphic = image;
        button->pressedColor = Engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
        button->contentOffset = Engine::Vector3(0, -4, 0);
        content = &scene.CreateObject("label", &o.GetTransform()).GetTransform();
        button->Create(true);
        // Drops whatever creation may have recorded, so each test starts from an empty list.
        fired.clear();
    }
    // At the default step of 0.05 s, four frames make 0.2 s.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) scene.RunFrame(dt);
    }
};

TEST_F(Buttons, DownUpClickRunCallbacksMoveContentAndCallEvents) {
    Names calls;
    button->pointerDown.push_back([&] { calls.push_back("down"); });
    button->pointerUp.push_back([&] { calls.push_back("up"); });
    button->pointerClick.push_back([&] { calls.push_back("click"); });
    button->OnPointerDown(data);
    EXPECT_TRUE(button->active);
    EXPECT_TRUE(button->isPressed);
    EXPECT_TRUE(button->isContentMoved);
    EXPECT_EQ(content->LocalPosition(), Engine::Vector3(0, -4, 0));
    Frames(4);  // the tint cross-fades over fadeDuration
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);
    button->OnPointerUp(data);
    // The click follows the release, as it does for a real tap. By then the button is already back
    // in its resting state.
    button->OnPointerClick(data);
    EXPECT_FALSE(button->active);
    EXPECT_FALSE(button->isPressed);
    EXPECT_FALSE(button->isContentMoved);
    EXPECT_EQ(content->LocalPosition(), Engine::Vector3(0, 0, 0));
    // The button's own callbacks and the static events are kept in two lists, so each order is
    // checked by itself.
    EXPECT_EQ(calls, (Names{"down", "up", "click"}));
    EXPECT_EQ(fired, (Names{"ButtonDown", "ButtonUp", "ButtonClicked"}));
    Frames(4);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
}

// Switch cases: what a full press yields for the button's own state and the events.
struct SwitchCase {
    const char* title;
    bool interactable;
    bool disableStaticHandlers;
    bool dependentContent;
    Names events;
    bool contentMovedWhileDown;
    // Total for one press: down, up and click add one each, which gives 3, or 0 when the button
    // ignores input.
    int callbacks;
};

// Each row after the first turns one switch. Without interaction nothing happens at all; with
// static handlers off the button's own callbacks still run; with independent content only the
// label stays still.
const SwitchCase switchCases[] = {
    {"plain", true, false, true, {"ButtonDown", "ButtonUp", "ButtonClicked"}, true, 3},
    {"not interactable", false, false, true, {}, false, 0},
    {"static handlers off", true, true, true, {}, true, 3},
    {"independent content", true, false, false, {"ButtonDown", "ButtonUp", "ButtonClicked"}, false, 3},
};

TEST_F(Buttons, SwitchTable) {
    for (const SwitchCase& c : switchCases) {
        fired.clear();
        int callbacks = 0;
        // Assigning a new list, instead of adding to it, drops the callback of the previous row.
        // That one refers to a counter that no longer exists.
        button->pointerDown = {[&] { ++callbacks; }};
        button->pointerUp = {[&] { ++callbacks; }};
        button->pointerClick = {[&] { ++callbacks; }};
        button->interactable = c.interactable;
        button->disableStaticHandlers = c.disableStaticHandlers;
        button->isDependentContent = c.dependentContent;
        button->OnPointerDown(data);
        // The active flag follows the pointer even on a button that isn't interactable, whereas
        // isPressed needs both.
        EXPECT_TRUE(button->active) << c.title;
        EXPECT_EQ(button->isPressed, c.interactable) << c.title;
        EXPECT_EQ(button->isContentMoved, c.contentMovedWhileDown) << c.title;
        button->OnPointerUp(data);
        button->OnPointerClick(data);
        EXPECT_FALSE(button->active) << c.title;
        EXPECT_EQ(fired, c.events) << c.title;
        EXPECT_EQ(callbacks, c.callbacks) << c.title;
        EXPECT_EQ(content->LocalPosition(), Engine::Vector3(0, 0, 0)) << c.title;
    }
}

// Switching interaction changes the image's override sprite, so the sprite assigned to the image
// itself isn't replaced.
TEST_F(Buttons, InteractionSpritesFollowEnableAndDisable) {
    Engine::Sprite on, off;
    on.SetName("on");
    off.SetName("off");
    on.rect = off.rect = Engine::Rect{0, 0, 10, 10};
    button->buttonSprites.onEnabled = &on;
    button->buttonSprites.onDisabled = &off;
    button->DisableInteractions();
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(image->overrideSprite, &off);
    button->EnableInteractions();
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(image->overrideSprite, &on);
}

TEST_F(Buttons, PhaseScaleIsTheNamedAnimationAndFocusLossResetsIt) {
    // Target scale 0.9, reached over 0.2 s.
    button->buttonScale.onPointerDown = {0.9f, 0.2f};
    button->OnPointerDown(data);
    ASSERT_EQ(button->GetTweens().size(), 1u);
    EXPECT_EQ(button->GetTweens().back().StringId(), Button::buttonAnimationName);
    button->OnPointerDown(data);  // a second press replaces the running animation
    // The animation is found by its name, so a second press replaces it. Were they stacked, two
    // tweens would pull at the same scale.
    ASSERT_EQ(button->GetTweens().size(), 1u);
    Frames(2);
    EXPECT_LT(button->GetScaleX(), 1.0f);
    // Losing focus can mean that no release ever arrives, so the button has to let go by itself:
    // scale and colour jump back at once, and the animation is removed.
    Engine::Application::RaiseFocus(false);
    EXPECT_FALSE(button->isPressed);
    EXPECT_FLOAT_EQ(button->GetScaleX(), 1.0f);
    EXPECT_EQ(image->color, button->normalColor);
    EXPECT_FALSE(button->GetTween(Button::buttonAnimationName));
    // Runs 0.25 s, longer than the 0.2 s animation, so a tween that had survived would have
    // changed the scale again.
    Frames(5);
    EXPECT_FLOAT_EQ(button->GetScaleX(), 1.0f);
}

// A tap that hides its screen: the spring back is cut by the hiding, not left half-way.
TEST_F(Buttons, HiddenMidSpringComesBackAtFullSize) {
    // The press takes 0.05 s and is over within the two frames below. The release takes 0.4 s, so
    // one frame after it the scale is still close to 0.9.
    button->buttonScale.onPointerDown = {0.9f, 0.05f};
    button->buttonScale.onPointerUp = {1.0f, 0.4f};
    for (bool released : {true, false}) {
        SCOPED_TRACE(released ? "released" : "still held");
        button->OnPointerDown(data);
        Frames(2);
        if (released)
            button->OnPointerUp(data);
        Frames(1);
        // Makes sure the button really is below full size when it gets hidden; otherwise the check
        // after it would prove nothing.
        ASSERT_LT(button->GetScaleX(), 0.99f);
        button->Object().SetActive(false);
        button->Object().SetActive(true);
        EXPECT_FLOAT_EQ(button->GetScaleX(), 1.0f);
        // No release reaches a button hidden while held, so the hiding itself has to end the
        // press.
        EXPECT_FALSE(button->isPressed);
    }
}

// Seven frames run in all, but only the three between press and release count.
TEST_F(Buttons, PointerMoveCallbacksRunEveryFrameWhileHeld) {
    int moves = 0;
    button->pointerMove.push_back([&] { ++moves; });
    Frames(2);
    button->OnPointerDown(data);
    Frames(3);
    button->OnPointerUp(data);
    Frames(2);
    EXPECT_EQ(moves, 3);
}

// Destroy followed by Create is how an element gets reused, and a flag left over from its last use
// would make it look held.
TEST_F(Buttons, CreationClearsActive) {
    button->active = true;
    button->Destroy();
    button->Create(true);
    EXPECT_FALSE(button->active);
}

// Goes the whole way from raw input to the callback: the event system has to find the button under
// the pointer, through the canvas and the image, and deliver press, release and click itself.
TEST(ButtonDelivery, TapThroughTheInterfaceEventSystem) {
    Engine::Scene scene;
    scene.EmplaceSystem<Engine::TweenSystem>();
    scene.EmplaceSystem<Engine::EventSystem>();
    Engine::SceneObject& root = scene.CreateObject("canvas");
    root.AddComponent<Engine::Canvas>();
    Engine::SceneObject& o = scene.CreateObject("button", &root.GetTransform());
    o.AddComponent<Engine::Image>();
    auto& button = o.AddComponent<Button>();
    // A size of its own gives the button an area that the pointer at the centre of the screen can
    // hit.
    Engine::RectTransform::Of(o).SetSizeDelta({200, 200});
    int clicks = 0;
    button.pointerClick.push_back([&] { ++clicks; });
    const Engine::Vector2 centre(Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.5f);
    // Input is fed before the frame that should deliver it, and press and release go into separate
    // frames so that the held state can be seen in between.
    Engine::Input::BeginFrame();
    Engine::Input::FeedPointerDown(centre);
    scene.RunFrame(0.02f);
    EXPECT_TRUE(button.active);
    Engine::Input::BeginFrame();
    Engine::Input::FeedPointerUp(centre);
    scene.RunFrame(0.02f);
    EXPECT_FALSE(button.active);
    // Press and release on the same button must add up to exactly one click.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
