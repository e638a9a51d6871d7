// The game's settings records as the content ships them, the storage defaults they give, and
// remote parameters reaching only the fields open to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "framework/events/events.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "game/boot/game_registration.h"
#include "game/managers/settings_manager.h"

using namespace Tolvar;
using Tolvar::Application::Managers::SettingsManager;
using Tolvar::Managers::StorageManager;
namespace StorageKeys = Tolvar::Managers::StorageKeys;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh preferences file and a registered game, so storage reads fall through to
// the defaults and not to values saved by an earlier run.
class ShippedSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's file.
        prefs =
            fs::temp_directory_path() / ("tolvar-game-settings-" + std::to_string(::getpid()) + ".sqlite");
        // A file left by an earlier process with the same id would hide the defaults, so it goes
        // before Prefs opens the path.
        fs::remove(prefs);
        Engine::Prefs::Open(prefs.string());
        Application::RegisterGame();
        // Cleared last, so the log checks see only what the test itself causes and not the
        // messages of registration.
        Engine::Log::ClearCaptured();
    }
    void TearDown() override {
        Engine::Prefs::Reset();
        fs::remove(prefs);
    }
    fs::path prefs;
};

// Reads the raw content file, past the record classes. A missing file gives a null value, for
// which contains() is false, so the caller reports each field as left out instead of crashing;
// malformed text makes parse throw.
nlohmann::json Shipped(const std::string& name) {
    const auto* text = Engine::Resources::Load<Engine::TextAsset>("Settings/" + name);
    return text ? nlohmann::json::parse(text->Text()) : nlohmann::json();
}

}  // namespace

TEST_F(ShippedSettings, EveryRecordLoadsStrictlyAndTheFileGivesEveryField) {
    const std::pair<const char*, DataAsset*> records[] = {
        {"settings.application", &SettingsManager::settings()},
        {"settings.music", &SettingsManager::music()},
        {"settings.sound", &SettingsManager::sound()},
        {"settings.chestRoom", &SettingsManager::chestRoom()}};
    for (const auto& [name, record] : records) {
        SCOPED_TRACE(name);
        // Compares addresses: the lookup by name and the typed accessor must hand out the same
        // record, or a change made through one would not be seen through the other.
        EXPECT_EQ(&::Tolvar::Managers::SettingsManager::GetSettings(name), record);
        const nlohmann::json file = Shipped(name);
        // The field list comes from the record itself, so a field added in code but not in the
        // content fails here without a change to the test. Only top-level names are compared, not
        // nested ones.
        const nlohmann::json fields = record->ToJson();
        for (const auto& [field, value] : fields.items())
            EXPECT_TRUE(file.contains(field)) << "the content leaves out " << field;
    }
    EXPECT_GT(SettingsManager::settings().generationBlocksDistance, 0);
    EXPECT_EQ(SettingsManager::sound().coinCollected.clipPath, "Audio/Coin");
}

TEST_F(ShippedSettings, StorageDefaultsComeFromTheShippedRecord) {
    const auto& s = SettingsManager::settings();
    // Both sides are read at run time, so the content may change these values without breaking the
    // comparison.
    EXPECT_EQ(StorageManager::GetInt(StorageKeys::levelsType), s.levelsType);
    EXPECT_EQ(StorageManager::GetBool(StorageKeys::freeRevive), s.isShowReviveFirstTimeForFree);
    EXPECT_EQ(StorageManager::GetBool(StorageKeys::freeBoost), s.isShowCrazyBoostFirstTimeForFree);
    // The shipped values make both free offers true: a fallback would read false.
    EXPECT_TRUE(StorageManager::GetBool(StorageKeys::freeRevive));
    EXPECT_TRUE(StorageManager::GetBool(StorageKeys::freeBoost));
    // A default that could not be taken from its record would show as a message with this text, so
    // its absence covers keys whose fallback happens to equal the shipped value.
    EXPECT_EQ(Engine::Log::Captured().find("Storage default"), std::string::npos) << Engine::Log::Captured();
}

TEST_F(ShippedSettings, RemoteParametersReachOnlyTheOpenFields) {
    auto& s = SettingsManager::settings();
    // From here on the parameters reach the manager only through the event raised below; the test
    // never hands them over directly.
    SettingsManager::Initialize();
    // Kept to prove that closed fields do not move: the payload offers other values for both the
    // distance and the nested field of view.
    const int blocks = s.generationBlocksDistance;
    const float fov = s.menu.fov;
    // One payload mixes open fields, closed ones and a name that does not exist. The refused and
    // unknown entries must not stop the open ones from being applied.
    Events::RemoteParametersReceived.Call(
        R"({"revivesCount": 4, "pipeline": 1, "generationBlocksDistance": 100000, "menu": {"fov": 10},
            "levelsRemoteData": [{"level": 1, "blocksData": [{"block": 1, "data": 3}]}], "noSuchField": 1})");
    EXPECT_EQ(s.revivesCount, 4);
    EXPECT_EQ(s.pipeline, 1);
    // Stops the test on a wrong size, since the next lines index the first element.
    ASSERT_EQ(s.levelsRemoteData.size(), 1u);
    EXPECT_EQ(s.levelsRemoteData[0].GetBlocksData()[0].GetData(), 3);
    EXPECT_EQ(s.levelsRemoteData[0].GetCargoData().GetCargo(), -1) << "an absent cargo keeps the level's own";
    EXPECT_EQ(s.generationBlocksDistance, blocks);
    EXPECT_EQ(s.menu.fov, fov);
    // A refused field is not dropped silently: the log names both the field and its record.
    EXPECT_NE(Engine::Log::Captured().find("'generationBlocksDistance' of settings.application is not open to remote parameters"),
              std::string::npos);

    // The text breaks off after a complete revivesCount of 9, so the value staying at 4 shows that
    // a payload is not applied piece by piece before it has parsed.
    Events::RemoteParametersReceived.Call(R"({"revivesCount": 9,)");  // malformed: nothing changes
    EXPECT_EQ(s.revivesCount, 4);
}

TEST(ChestRoomRewards, NotBestRewardsStepUpToTheBest) {
    using Application::Settings::RewardSettings;
    struct Case {
        RewardSettings r;
        std::vector<int32_t> notBest;
    };
    // The rewards start at the first number and climb by the third, stopping short of the second,
    // which is the best reward: 50, 150, 25 gives 50, 75, 100, 125. With equal ends there is
    // nothing below the best, and a step of 0 gives an empty list rather than an endless climb.
    const Case cases[] = {
        {{50, 150, 25}, {50, 75, 100, 125}},
        {{100, 250, 50}, {100, 150, 200}},
        {{10, 10, 5}, {}},
        {{10, 100, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.GetNotBestRewards(), c.notBest);
        EXPECT_EQ(c.r.GetBestReward(), c.r.maxReward);
    }
}
