// The platform layer: mode choice, headless and offscreen creation, SDL events mapped onto the
// engine's input, screen and application notifications.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/platform/platform.h"

namespace Engine {
namespace {

// A null argument removes its variable rather than emptying it, so a case can stand for a machine
// with no display. All three are written at construction, so neither the shell running the test
// nor the case before it decides the mode.
struct EnvGuard {
    explicit EnvGuard(const char* display, const char* wayland, const char* driver) {
        Set("DISPLAY", display);
        Set("WAYLAND_DISPLAY", wayland);
        Set("SDL_VIDEODRIVER", driver);
    }
    static void Set(const char* name, const char* v) {
        if (v)
            setenv(name, v, 1);
        else
            unsetenv(name);
    }
};

TEST(PlatformMode, ChosenFromFlagsAndDisplay) {
    // Together the rows fix the precedence: the headless or offscreen flag beats a display, and so
    // does the offscreen driver name. With no display the choice is Headless, unless pictures are
    // wanted, which makes it Offscreen.
    const struct {
        const char *display, *driver;
        bool headless, offscreen, pictures;
        PlatformMode expected;
    } cases[] = {
        {":0", nullptr, false, false, false, PlatformMode::Window},
        {":0", nullptr, true, false, false, PlatformMode::Headless},
        {":0", nullptr, false, true, false, PlatformMode::Offscreen},
        {nullptr, nullptr, false, false, false, PlatformMode::Headless},
        {nullptr, nullptr, false, false, true, PlatformMode::Offscreen},
        {nullptr, "offscreen", false, false, false, PlatformMode::Offscreen},
        {":0", "offscreen", false, false, false, PlatformMode::Offscreen},
    };
    for (const auto& c : cases) {
        EnvGuard env(c.display, nullptr, c.driver);
        PlatformOptions o;
        o.headless = c.headless;
        o.offscreen = c.offscreen;
        EXPECT_EQ(Platform::ChooseMode(o, c.pictures), c.expected)
            << (c.display ? c.display : "-") << " " << (c.driver ? c.driver : "-") << c.headless
            << c.offscreen;
    }
}

TEST(Platform, HeadlessNeedsNoVideoAndStepsAFixedFrame) {
    Platform p;
    PlatformOptions o;
    o.width = 300;
    o.height = 500;
    ASSERT_TRUE(p.Create(o, PlatformMode::Headless));
    EXPECT_FALSE(p.HasGL());
    EXPECT_TRUE(Application::IsHeadless());
    EXPECT_EQ(Screen::Width(), 300);
    // The step is the fixed 1/60 s although this test leaves deterministic at its default.
    EXPECT_FLOAT_EQ(p.BeginFrame(), 1.0f / 60.0f);
    EXPECT_FALSE(p.QuitRequested());
}

// One character is appended per call, so the strings show count and order as well as direction: a
// single loss of focus reads "-", a loss and a return "-+".
class Recorder : public ApplicationListener {
public:
    void OnApplicationFocus(bool f) override { focus += f ? "+" : "-"; }
    void OnApplicationPause(bool p) override { pause += p ? "+" : "-"; }
    void OnApplicationQuit() override { ++quits; }
    std::string focus, pause;
    int quits = 0;
};

TEST(Platform, OffscreenEventsFeedInputAndLifecycle) {
    Platform p;
    PlatformOptions o;
    o.width = 200;
    o.height = 400;
    o.deterministic = true;
    ASSERT_TRUE(p.Create(o, PlatformMode::Offscreen)) << p.Error();
    ASSERT_TRUE(p.HasGL());
    EXPECT_EQ(Screen::Width(), p.DrawableWidth());
    Recorder rec;
    Application::AddListener(rec);

    // Fingers: normalised, y down; the pointer is in pixels with y up.
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    // SDL copies the event into its queue, so e can be changed and pushed again without touching
    // the first one.
    SDL_PushEvent(&e);
    e.type = SDL_FINGERDOWN;  // a second finger is ignored
    e.tfinger.fingerId = 4;
    SDL_PushEvent(&e);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    SDL_Event win{};
    win.type = SDL_WINDOWEVENT;
    win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&win);
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&bg);
    // This one call has to deliver all five queued events.
    EXPECT_FLOAT_EQ(p.BeginFrame(), 1.0f / 60.0f);
    EXPECT_TRUE(Input::PointerDownThisFrame());
    EXPECT_TRUE(Input::BackPressedThisFrame());
    ASSERT_EQ(Input::Events().size(), 1u);
    // On a 200 x 400 drawable the finger lands at x = 50 and, with y flipped, at 0.75 * 400 = 300.
    EXPECT_NEAR(Input::PointerPosition().x, 0.25f * p.DrawableWidth(), 0.5f);
    EXPECT_NEAR(Input::PointerPosition().y, 0.75f * p.DrawableHeight(), 0.5f);
    EXPECT_EQ(rec.focus, "-");
    EXPECT_EQ(rec.pause, "+");

    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 3;
    SDL_PushEvent(&e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The press flags last for one frame: Back is no longer reported, though no key-up was sent.
    p.BeginFrame();
    EXPECT_TRUE(Input::PointerUpThisFrame());
    EXPECT_FALSE(Input::BackPressedThisFrame());
    EXPECT_TRUE(p.QuitRequested());
    EXPECT_EQ(rec.quits, 1);
    // rec is a local, so it must leave the list before it is destroyed.
    Application::RemoveListener(rec);
}

TEST(Platform, WindowPointsBecomePixelsFromTheBottomLeft) {
    float x = 0, y = 0;
    // The scale is 400 / 200 = 2 on both axes, so x = 100 * 2 = 200 and y = (400 - 50) * 2 = 700.
    Platform::WindowToPixels(100, 50, 200, 400, 400, 800, x, y);  // a 2x high-DPI drawable
    EXPECT_FLOAT_EQ(x, 200);
    EXPECT_FLOAT_EQ(y, 700);
}

}  // namespace
}  // namespace Engine
