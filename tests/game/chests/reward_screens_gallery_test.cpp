// The reward rooms drawn offscreen on a phone-sized view, one picture each (written beside the
// build as chests_<name>.png, to be looked at): the chests popup before and after the free chest,
// the lucky box dropped at the finish with its screen, closed and burst open.
#include <filesystem>
#include <string>

#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_system.h"
#include "framework/serialization/poolable_block.h"
#include "framework/services/adverts/adverts.h"
#include "framework/services/desktop_bindings.h"
#include "game/entities/ui/extended_button.h"
#include "game/events/events.h"
#include "game/managers/data_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/states_manager.h"
#include "game/popups/chest_button.h"
#include "game/popups/chests.h"
#include "game/screens/lucky_box_screen.h"
#include "tests/game/game_fixture.h"

namespace {

using namespace Tolvar::Application;
using Managers::StatesManager;

class RewardScreensGallery : public GameTest::BootedGame {
protected:
    void SetUp() override {
        Engine::PlatformOptions o;
        o.width = 540;
        o.height = 960;
        ASSERT_TRUE(platform.Create(o, Engine::PlatformMode::Offscreen)) << platform.Error();
        BootedGame::SetUp();
        ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
        Tolvar::Incentivized::ResetForTests();
        Tolvar::Incentivized::isAvailable += [](const std::string&) { return true; };
        Tolvar::Incentivized::show +=
            [](const std::string&, Tolvar::Incentivized::Completion done) { done(true); };
        // Past the loading screen.
        for (int i = 0; i < 60 * 20 && StatesManager::currentState != StatesManager::State::Menu; ++i)
            scene.RunFrame(1.0f / 60);
        Seconds(1.0f);
    }
    void TearDown() override {
        Tolvar::Incentivized::ResetForTests();
        BootedGame::TearDown();
        Tolvar::Desktop::Configure({});
    }
    // No consent dialog nor house adverts over the pictures.
    void BeforeBoot() override {
        Tolvar::Desktop::Options services;
        services.adverts = false;
        Tolvar::Desktop::Configure(services);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) scene.RunFrame(1.0f / 60);
    }
    std::uintmax_t Picture(const std::string& name) {
        renderer.RenderFrame(scene, &scene.FindSystem<Engine::UiSystem>()->DrawList(), 540, 960);
        const auto path = std::filesystem::path(TOLVAR_BINARY_DIR) / ("chests_" + name + ".png");
        EXPECT_TRUE(renderer.SaveScreenshot(path.string()));
        return std::filesystem::file_size(path);
    }
    template <class T>
    T& Live() {
        std::vector<T*> all;
        scene.FindComponents(all, true);
        for (T* t : all)
            if (t->Object().Name().find("(template)") == std::string::npos)
                return *t;
        ADD_FAILURE() << "no live copy";
        return *all.front();
    }
    static void Tap(Tolvar::Entities::Button& button) {
        const Engine::PointerEventData data;
        button.OnPointerDown(data);
        button.OnPointerUp(data);
        button.OnPointerClick(data);
    }

    Engine::Platform platform;
    Engine::RenderSystem renderer;
};

TEST_F(RewardScreensGallery, TheChestsPopupAndTheLuckyBoxDrawOnAPhoneView) {
    StatesManager::ChangeState(StatesManager::State::ChestRoom);
    Seconds(5.0f);
    EXPECT_GT(Picture("popup"), 1000u);
    Popups::Chests& popup = Live<Popups::Chests>();
    Tap(*popup.chestButtons[0]);
    Seconds(0.45f);
    EXPECT_GT(Picture("opening"), 1000u);
    Seconds(4.0f);
    EXPECT_GT(Picture("opened"), 1000u);

    // The lucky box on the finish block, framed by the camera's lucky box view.
    Managers::LevelsManager::currentLevelIndex = 5;
    Tolvar::PoolableBlock::Create({0, 0, 0}, *Managers::DataManager::GetData("blocks.finish").at(0));
    Managers::LuckyBoxManager::SpawnLuckyBox();
    StatesManager::ChangeState(StatesManager::State::LuckyBox);
    Seconds(3.0f);
    EXPECT_GT(Picture("lucky_box"), 1000u);
    Tap(*Live<Screens::LuckyBox>().acceptButton);
    Seconds(0.6f);
    EXPECT_GT(Picture("lucky_box_open"), 1000u);
}

}  // namespace
