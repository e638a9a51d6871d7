// The screens drawn offscreen on a phone-sized view, one picture each (written beside the build
// as screens_<name>.png, to be looked at): every screen lays out and draws over the world.
#include <filesystem>
#include <string>

#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "tests/game/screens/booted_screens.h"

namespace {

using namespace ScreensTest;
using Tolvar::Application::Managers::StatesManager;

class ScreensGallery : public BootedScreens {
protected:
    void SetUp() override {
        Engine::PlatformOptions o;
        o.width = 540;
        o.height = 960;
        ASSERT_TRUE(platform.Create(o, Engine::PlatformMode::Offscreen)) << platform.Error();
        BootedScreens::SetUp();
        ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
    }
    // Draws the frame and writes it; the file's size says whether anything was drawn.
    std::uintmax_t Picture(const std::string& name) {
        renderer.RenderFrame(scene, &scene.FindSystem<Engine::UiSystem>()->DrawList(), 540, 960);
        const auto path = std::filesystem::path(TOLVAR_BINARY_DIR) / ("screens_" + name + ".png");
        EXPECT_TRUE(renderer.SaveScreenshot(path.string()));
        return std::filesystem::file_size(path);
    }

    Engine::Platform platform;
    Engine::RenderSystem renderer;
};

}  // namespace

TEST_F(ScreensGallery, EveryScreenDrawsOnAPhoneView) {
    Seconds(3.0f);
    EXPECT_GT(Picture("loading"), 1000u);
    ToMenu();
    EXPECT_GT(Picture("menu"), 1000u);
    const struct {
        const char* name;
        State state;
        bool succeeded;
        float seconds;
    } shots[] = {{"settings", State::Settings, false, 1.0f},
                 {"game", State::Game, false, 1.0f},
                 {"revive", State::Revive, false, 2.5f},
                 {"restart", State::Finish, false, 3.0f},
                 {"finish", State::Finish, true, 1.0f}};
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
