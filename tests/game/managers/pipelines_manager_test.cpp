// The game's choice of rendering configuration: start-up applies the stored one and stops the
// measurement; an edit of the tuning asset applies its `pipeline` at once, remote parameters at
// the next Reset only; neither announces nor stores the choice.
#include "game/managers/pipelines_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "framework/managers/performance_manager.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/settings/application.h"
#include "game/events/events.h"

using namespace Tolvar;
using Tolvar::Application::Managers::PipelinesManager;
using Tolvar::Managers::PerformanceManager;
using Tolvar::Managers::SettingsManager;
namespace fs = std::filesystem;

namespace {

// Plays the part of the application's settings asset with one field added. It is registered under
// the same name that the JSON below gives as its $type, which is how the loader finds this class.
class Tuning : public DataAssetOf<Tuning, ::Tolvar::Settings::Application::Application> {
public:
    int32_t pipeline = 0;
    // The inherited fields are joined in front of the new one; a tuple with `pipeline` alone would
    // hide the base class's fields from whatever reads this list.
    static constexpr auto Fields() {
        return std::tuple_cat(::Tolvar::Settings::Application::Application::Fields(),
                              std::tuple{MakeField("pipeline", &Tuning::pipeline)});
    }
};

// Keeps each announced index in order, so a test can compare the whole history and notice an extra
// announcement, not just a wrong last one.
std::vector<int> announced;

class GamePipelines : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        root = fs::temp_directory_path() / ("tolvar-game-pipelines-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "res/Pipelines");
        fs::create_directories(root / "res/Settings");
        // Four configurations, 0 to 3: enough for the stored, edited and remote choices to differ,
        // and what makes 9 fall outside the list.
        for (int i = 0; i < 4; ++i)
            std::ofstream(root / "res/Pipelines" / (std::to_string(i) + ".json"))
                << R"({"$type": "Tolvar.Managers.RenderPipeline"})";
        std::ofstream(root / "res/Settings/settings.yaml") << "{}\n";
        // The asset asks for 1 while start-up ends at 2, so a test can tell which of the two was
        // applied.
        std::ofstream(root / "res/Settings/settings.application.json")
            << R"({"$type": "Tuning", "pipeline": 1})";
        Engine::Resources::SetRoot((root / "res").string());
        Engine::Prefs::Open((root / "prefs.sqlite").string());
        DataAssets::Register<Tuning>("Tuning");
        // Must come before the two Initialize calls: the choice is announced during start-up, and
        // a later handler would miss it.
        Events::PipelineChanged += +[](int index) { announced.push_back(index); };
        PipelinesManager::Initialize();
        SettingsManager::Initialize();
    }
    // The managers are reset first, then the store and the resources they use, and the directory
    // holding both goes last.
    void TearDown() override {
        PipelinesManager::ResetForTests();
        PerformanceManager::ResetForTests();
        SettingsManager::ResetForTests();
        Engine::Prefs::Reset();
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    fs::path root;
};

}  // namespace

// The preferences file is new, so 2 is what start-up arrives at with nothing stored, and not the 1
// of the asset.
TEST_F(GamePipelines, StartUpAppliesTheStoredChoiceAndStopsMeasuring) {
    EXPECT_EQ(announced, std::vector<int>{2});
    EXPECT_EQ(Engine::QualityLevels::CurrentIndex(), 2);
    EXPECT_EQ(PipelinesManager::GetPipelines().size(), 4u);
    EXPECT_FALSE(PerformanceManager::IsRunning());
    // Ten frames per second for 600 updates make a simulated minute of slow play, which a
    // measurement still running could answer with another level.
    Engine::Time::state.unscaledDeltaTime = 1.0f / 10;
    for (int i = 0; i < 600; ++i) Events::Update.Call();
    EXPECT_EQ(Engine::QualityLevels::CurrentIndex(), 2);
}

TEST_F(GamePipelines, EditedSettingsApplyAtOnceRemoteOnesAtTheNextReset) {
    Application::Events::SettingsChanged.Call();
    EXPECT_EQ(Engine::QualityLevels::CurrentIndex(), 1);

    Events::RemoteParametersReceived.Call(R"({"pipeline": 3})");
    EXPECT_EQ(Engine::QualityLevels::CurrentIndex(), 1) << "not before the reset";
    Events::RequestReset();
    EXPECT_EQ(Engine::QualityLevels::CurrentIndex(), 3);
    // Moves the level away from 3 by hand: if the second reset applied the remote value again, 3
    // would come back.
    Engine::QualityLevels::SetCurrent(0);
    Events::RequestReset();
    EXPECT_EQ(Engine::QualityLevels::CurrentIndex(), 0) << "once per arrival";

    EXPECT_EQ(announced, std::vector<int>{2}) << "never announced";
    EXPECT_FALSE(Managers::StorageManager::HasKey("currentPipeline")) << "never stored";
    // The performance manager still reports its start-up choice of 2 although the level in force
    // is now 0, so the two are separate records.
    EXPECT_EQ(PerformanceManager::GetCurrentPipeline(), 2);
}

TEST_F(GamePipelines, AChoiceOutsideTheListIsLoggedAndChangesNothing) {
    Engine::Log::ClearCaptured();
    // The remote 9 is merged over the asset's 1 first, and the settings event then tries to apply
    // it. The level staying at 2 shows that neither 9 nor a fallback to 1 was taken.
    SettingsManager::OnRemoteParametersReceived(R"({"pipeline": 9})");
    Application::Events::SettingsChanged.Call();
    EXPECT_EQ(Engine::QualityLevels::CurrentIndex(), 2);
    EXPECT_NE(Engine::Log::Captured().find("settings.application: field 'pipeline': 9"), std::string::npos)
        << Engine::Log::Captured();
}
