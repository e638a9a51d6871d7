// The store drawn offscreen over the shipped content, as the game draws it: the showroom's car in
// the preview, the owned cars' tiles drawn by the models renderer, the stats and the upgrade
// button. The picture is kept as build/pictures/store.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/resources/image_codec.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/desktop_bindings.h"
#include "game/boot/boot.h"
#include "game/managers/currency_manager.h"
#include "game/managers/states_manager.h"
#include "game/screens/store/store_widgets.h"

namespace {

namespace fs = std::filesystem;
using Tolvar::Application::Managers::StatesManager;

// Holds a captured frame and measures how much of an area stands out from its background, so the
// test needs no reference image to compare with.
struct Picture {
    Engine::Texture frame;
    // The share of pixels in a rectangle (fractions of the frame, origin top-left) that differ
    // from the colour at its first corner.
    float Busy(float x0, float y0, float x1, float y1) const {
        const int w = frame.width, h = frame.height;
        // GetPixel counts rows from the bottom while the fractions count from the top, hence the
        // flip: with a height of 960, y0 = 0.25 is row 240 from the top and 719 here.
        const Engine::Color base = frame.GetPixel(static_cast<int>(x0 * w), h - 1 - static_cast<int>(y0 * h));
        int busy = 0, all = 0;
        // Every second pixel both ways is enough for a share. The preview's rectangle at 540 by
        // 960 gives 135 by 120 samples.
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); y += 2)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); x += 2) {
                const Engine::Color c = frame.GetPixel(x, h - 1 - y);
                // The comparison adds 0 or 1. The three channel differences are summed first, so
                // 0.06 in each makes 0.18 and counts as different.
                busy += std::abs(c.r - base.r) + std::abs(c.g - base.g) + std::abs(c.b - base.b) > 0.15f;
                ++all;
            }
        // A rectangle too small to hold a sample gives 0 instead of a division by zero.
        return all ? static_cast<float>(busy) / static_cast<float>(all) : 0;
    }
};

TEST(StorePicture, ShowsTheShowroomCarTilesStatsAndUpgradeButton) {
    // The process id keeps runs side by side from sharing a file, and a leftover one is removed so
    // that the values below are the whole save.
    const fs::path prefs = fs::temp_directory_path() / ("tolvar-store-picture-" + std::to_string(::getpid()));
    fs::remove(prefs);
    Engine::Prefs::Open(prefs.string());
    Tolvar::Managers::StorageManager::SetString("unlockedCarIndexes", "[0, 3, 1, 5]");
    Tolvar::Managers::StorageManager::SetInt("currentCarDataIndex", 3);
    // Three steps on the current car put its next upgrade at 700, so the 1250 coins pay for the
    // purchase further down.
    Tolvar::Managers::StorageManager::SetInt("wheels3", 2);
    Tolvar::Managers::StorageManager::SetInt("bumper3", 1);
    Tolvar::Managers::StorageManager::SetInt("currency", 1250);

    Engine::Platform platform;
    Engine::PlatformOptions options;
    options.width = 540;
    options.height = 960;
    ASSERT_TRUE(platform.Create(options, Engine::PlatformMode::Offscreen)) << platform.Error();
    Engine::RegisterEngineModules();
    Engine::RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
    {
        // Declared before the scene and so destroyed after it; the enclosing block ends both while
        // the renderer and the platform still exist.
        const Engine::EngineShutdownGuard shutdown;
        Engine::Scene scene;
        Engine::AddEngineSystems(scene);
        Tolvar::Desktop::Options quiet;
        quiet.adverts = false;  // no consent dialog over the picture
        Tolvar::Desktop::Configure(quiet);
        Tolvar::Application::Boot(scene);
        const Engine::DrawList2D& overlay = scene.FindSystem<Engine::UiSystem>()->DrawList();
        // Steps the game and then draws it, so the picture captured afterwards shows the latest
        // step.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                scene.RunFrame(1.0f / 60);
                renderer.RenderFrame(scene, &overlay, 540, 960);
            }
        };
        frames(5);
        StatesManager::ChangeState(StatesManager::State::Store);
        frames(60);
        Picture p;
        ASSERT_TRUE(renderer.CaptureFrame(p.frame));
        fs::create_directories(fs::path(TOLVAR_BINARY_DIR) / "pictures");
        Engine::WritePng(p.frame, (fs::path(TOLVAR_BINARY_DIR) / "pictures" / "store.png").string());

        EXPECT_GT(p.Busy(0.25f, 0.25f, 0.75f, 0.5f), 0.15f) << "the show car in the preview";
        EXPECT_GT(p.Busy(0.18f, 0.8f, 0.82f, 0.9f), 0.1f) << "the tiles with their cars";

        // An upgrade bought: the sparks of the upgraded part over the show car.
        std::vector<Tolvar::Application::Entities::StoreUpgradeButton*> buttons;
        scene.FindComponents(buttons, false);
        ASSERT_FALSE(buttons.empty());
        // The handlers are called in a finger's order: down, up, click. No position is needed,
        // since the button is addressed directly.
        const Engine::PointerEventData tap;
        buttons.front()->OnPointerDown(tap);
        buttons.front()->OnPointerUp(tap);
        buttons.front()->OnPointerClick(tap);
        // Nine frames are 0.15 s, soon enough after the purchase to catch the sparks. This second
        // picture is kept for the eye; its pixels are not measured.
        frames(9);
        Picture upgraded;
        ASSERT_TRUE(renderer.CaptureFrame(upgraded.frame));
        Engine::WritePng(upgraded.frame,
                         (fs::path(TOLVAR_BINARY_DIR) / "pictures" / "store_upgrade.png").string());
    }
    // The preferences are let go before their file is deleted.
    Engine::Prefs::Reset();
    fs::remove(prefs);
}

}  // namespace
