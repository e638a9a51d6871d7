// A boot over the game's content: analytics, the store and the game services are bound at the
// first stage, the store's products are validated once the application has loaded, the timed
// gifts and the rendering configurations are running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_settings.h"
#include "framework/director/startup.h"
#include "framework/events/events.h"
#include "framework/managers/performance_manager.h"
#include "framework/managers/present_manager.h"
#include "framework/managers/rewards_manager.h"
#include "framework/services/analytics/analytics.h"
#include "framework/services/analytics/desktop_analytics.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/purchases/game_services.h"
#include "framework/services/purchases/purchases.h"
#include "game/boot/game_registration.h"

namespace fs = std::filesystem;
using namespace Tolvar;

// Boots a scene with the game's registration over an empty temporary folder, checks which platform
// operations got a handler, then runs one frame so that the store's replies are in before the
// product lists and manager states are read. Last, a level event is raised and the analytics log
// must exist on disk. Preferences and settings are process-wide, so they are set up before the
// boot.
TEST(PlatformBoot, ServicesAndManagersRunFromTheContent) {
    // The process id keeps test runs going at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("tolvar-platform-boot-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    Engine::Application::SetPersistentDataPath(root.string());
    Engine::Prefs::Open((root / "prefs.sqlite").string());
    Desktop::Configure({false, ""});
    {
        // The inner block ends the scene's life before the preferences are reset and the folder is
        // deleted.
        Engine::Scene scene;
        static const Initializer game[] = {&Application::RegisterGame};  // the content's classes
        BootConfig config;
        config.bindings = game;
        Boot(scene, config);
        EXPECT_TRUE(Analytics::levelStarted.IsBound() && Analytics::levelFailed.IsBound());
        EXPECT_FALSE(Analytics::levelFinished.IsBound());
        EXPECT_TRUE(Purchases::purchaseProduct.IsBound() && Purchases::restoreProducts.IsBound());
        EXPECT_TRUE(Services::authenticate.IsBound() && Services::reportScore.IsBound());
        EXPECT_FALSE(Analytics::GetEvent("car_unlocked").name.empty());

        scene.RunFrame(1.0f / 60);  // the store's replies arrive at an Update
        EXPECT_TRUE(Purchases::IsProductValid("noads"));
        // Both lists are added up, so a product that got no reply is noticed whichever list it was
        // due in.
        EXPECT_EQ(Purchases::GetValidProducts().size() + Purchases::GetInvalidProducts().size(), 3u);
        EXPECT_EQ(Managers::RewardsManager::GetState(), Managers::RewardsManager::State::Available);
        EXPECT_EQ(Managers::PresentManager::GetState(), Managers::PresentManager::State::Waiting);
        EXPECT_EQ(Managers::PerformanceManager::GetCurrentPipeline(), 2);
        EXPECT_EQ(Engine::QualityLevels::Count(),
                  static_cast<int>(Managers::PerformanceManager::GetPipelines().size()));

        Events::LevelStarted.Call(1);
        EXPECT_TRUE(fs::exists(Desktop::AnalyticsLog::Path()));
    }
    // The preferences file lies inside the folder, so it is let go before the folder is removed.
    Engine::Prefs::Reset();
    fs::remove_all(root);
}
