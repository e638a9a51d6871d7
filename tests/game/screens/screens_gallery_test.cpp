// The screens drawn offscreen at the three shapes of view the game must hold (a 16:9 phone, a
// 21:9 phone and a landscape desktop window, at half size), one picture each (written beside the
// build as screens_<view>_<name>.png, to be looked at). Every screen lays out and draws over the
// world, and on every one each button and label that shows lies wholly on the screen, clear of a
// tall phone's notch and home bar.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/entities/button.h"
#include "game/entities/ui/canvas_fit.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "tests/game/screens/booted_screens.h"

namespace {

using namespace ScreensTest;
using Tolvar::Application::Managers::StatesManager;

struct View {
    const char* name;
    int width, height;
};

class ScreensGallery : public BootedScreens, public ::testing::WithParamInterface<View> {
protected:
    void SetUp() override {
        Engine::PlatformOptions o;
        o.width = GetParam().width;
        o.height = GetParam().height;
        ASSERT_TRUE(platform.Create(o, Engine::PlatformMode::Offscreen)) << platform.Error();
        BootedScreens::SetUp();
        ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
    }
    // Draws the frame and writes it; the file's size says whether anything was drawn.
    std::uintmax_t Picture(const std::string& name) {
        renderer.RenderFrame(scene, &scene.FindSystem<Engine::UiSystem>()->DrawList(), GetParam().width,
                             GetParam().height);
        const auto path = std::filesystem::path(TOLVAR_BINARY_DIR) /
                          ("screens_" + std::string(GetParam().name) + "_" + name + ".png");
        EXPECT_TRUE(renderer.SaveScreenshot(path.string()));
        CheckOnScreen(name);
        return std::filesystem::file_size(path);
    }
    // Every shown button and label lies on the screen (inside the safe area), unless a mask clips
    // it on purpose (the store's pages beyond the viewport).
    void CheckOnScreen(const std::string& screen) {
        const auto insets =
            Tolvar::Application::Entities::SafeArea::InsetsFor(GetParam().width, GetParam().height);
        const float scale = GetParam().height / 1920.0f * (insets.top > 0 ? 0 : 1) +
                            GetParam().width / 1080.0f * (insets.top > 0 ? 1 : 0);
        const float top = GetParam().height - insets.top * scale, bottom = insets.bottom * scale;
        auto check = [&](Engine::Component& c) {
            Engine::SceneObject& o = c.Object();
            if (!o.ActiveInHierarchy() || o.GetComponentInParent<Engine::RectMask2D>())
                return;
            const Engine::Rect r = Engine::RectTransform::Of(o).ScreenRect();
            if (r.width <= 1 || r.height <= 1)
                return;  // not grown in
            if (r.width >= GetParam().width - 2 && r.height >= GetParam().height - 2)
                return;  // full-bleed: the touch surface, dims and curtains
            constexpr float slack = 2;
            EXPECT_TRUE(r.x >= -slack && r.x + r.width <= GetParam().width + slack && r.y >= bottom - slack &&
                        r.y + r.height <= top + slack)
                << screen << ": " << o.Name() << " at " << r.x << ", " << r.y << " size " << r.width << " x "
                << r.height;
        };
        std::vector<Tolvar::Entities::Button*> buttons;
        scene.FindComponents(buttons, false);
        for (auto* b : buttons) check(*b);
        std::vector<Engine::Text*> texts;
        scene.FindComponents(texts, false);
        for (auto* t : texts)
            if (t->color.a > 0.01f)
                check(*t);
    }

    Engine::Platform platform;
    Engine::RenderSystem renderer;
};

}  // namespace

TEST_P(ScreensGallery, EveryScreenDrawsWholeOnTheView) {
    Seconds(3.0f);
    EXPECT_GT(Picture("loading"), 1000u);
    ToMenu();
    EXPECT_GT(Picture("menu"), 1000u);
    const struct {
        const char* name;
        State state;
        bool succeeded;
        float seconds;
    } shots[] = {{"settings", State::Settings, false, 1.0f}, {"game", State::Game, false, 1.0f},
                 {"revive", State::Revive, false, 2.5f},     {"restart", State::Finish, false, 3.0f},
                 {"finish", State::Finish, true, 1.0f},      {"store", State::Store, false, 1.5f}};
    for (const auto& s : shots) {
        Tolvar::Application::Managers::LevelsManager::isCurrentLevelSucceed = s.succeeded;
        if (StatesManager::currentState == s.state)
            StatesManager::ChangeState(State::Lose);
        StatesManager::ChangeState(s.state);
        if (s.succeeded)
            Tolvar::Application::Events::PlayerFinishedAndStopped.Call();
        Seconds(s.seconds);
        EXPECT_GT(Picture(s.name), 1000u) << s.name;
    }
    StatesManager::ChangeState(State::Rate);
    Seconds(1.5f);
    EXPECT_GT(Picture("rate"), 1000u);
    Tolvar::Application::Events::EscapeButtonClicked.Call();
    Seconds(1.0f);
    EXPECT_GT(Picture("quit"), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Views, ScreensGallery,
                         ::testing::Values(View{"phone", 540, 960}, View{"tall", 540, 1260},
                                           View{"wide", 960, 540}),
                         [](const ::testing::TestParamInfo<View>& info) {
                             return std::string(info.param.name);
                         });
