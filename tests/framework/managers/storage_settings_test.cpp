/*
 * Checks the stored key-value data and the settings loaded from YAML and JSON, including where the
 * two meet: some storage keys take their default from the settings. Each test gets its own
 * preferences database and, if it asks for it, a resource folder with a configuration file and
 * data assets. Bad content must fail at load and name the file and field, incomplete configuration
 * must be reported in the log, and remote parameters must change only the fields they name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/helpers/yaml.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/settings/application.h"

using namespace Tolvar;
using namespace Tolvar::Managers;
namespace fs = std::filesystem;

namespace {

// A stand-in for the game's tuning asset: three fields on top of the framework's class.
class Tuning : public DataAssetOf<Tuning, ::Tolvar::Settings::Application::Application> {
public:
    float playerSpeedFactor = 1.0f;
    int32_t levelsType = 0;
    bool isShowReviveFirstTimeForFree = false;
    std::vector<int32_t> starsCollectionPercents;
    static constexpr auto Fields() {
        // The base fields are joined in so that they can be read from the same JSON object. The
        // name is fully qualified because Managers also has a Settings, which the using directives
        // make visible here.
        return std::tuple_cat(::Tolvar::Settings::Application::Application::Fields(),
                              std::tuple{MakeField("playerSpeedFactor", &Tuning::playerSpeedFactor),
                                         MakeField("levelsType", &Tuning::levelsType),
                                         MakeField("isShowReviveFirstTimeForFree", &Tuning::isShowReviveFirstTimeForFree),
                                         MakeField("starsCollectionPercents", &Tuning::starsCollectionPercents)});
    }
};

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tolvar-storage-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // The database lies beside the res folder, not inside it, so the resource root never
        // contains it.
        Engine::Prefs::Open((root / "prefs.sqlite").string());
    }
    void TearDown() override {
        // The database is closed before its folder is deleted.
        Engine::Prefs::Reset();
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / "res" / relative).parent_path());
        std::ofstream(root / "res" / relative, std::ios::binary) << text;
    }
    void UseResources() const { Engine::Resources::SetRoot((root / "res").string()); }
    // The usual content: configuration plus the tuning asset.
    void WriteContent(bool musicOn = false) const {
        Write("Settings/settings.yaml", std::string("audio:\n  music: {isEnableByDefault: ") +
                                            (musicOn ? "true" : "false") +
                                            "}\n  sound: {isEnableByDefault: true}\nservices:\n  leaderboards: [best]\n");
        // The values differ from the defaults of the class (1.25 against 1, 2 against 0), so a
        // field that was not read shows up.
        Write("Settings/settings.application.json",
              R"({"$type": "Tuning", "playerSpeedFactor": 1.25, "levelsType": 2,
                  "isShowReviveFirstTimeForFree": true, "starsCollectionPercents": [30, 60, 90]})");
        Write("Settings/settings.music.json", R"({"$type": "Tolvar.Settings.Application.Music"})");
        Write("Settings/notes.json", R"({"a": 1})");  // plain JSON: not a data asset
        DataAssets::Register<Tuning>("Tuning");
        UseResources();
    }

    fs::path root;
};

}  // namespace

TEST_F(Store, ValuesAndEdgeCases) {
    EXPECT_EQ(StorageManager::GetInt("a", 3), 3);
    EXPECT_FLOAT_EQ(StorageManager::GetFloat("f", 2.5f), 2.5f);
    EXPECT_EQ(StorageManager::GetString("s", "x"), "x");
    EXPECT_TRUE(StorageManager::GetBool("b", true));

    StorageManager::SetInt("b", 2);
    // The stored 2 wins over the default of true and then reads as false; the default applies only
    // when the key is missing.
    EXPECT_FALSE(StorageManager::GetBool("b", true));  // only 1 is true
    StorageManager::SetBool("b", true);
    EXPECT_EQ(StorageManager::GetInt("b"), 1);

    StorageManager::IncreaseInt("currency", 5);
    EXPECT_EQ(StorageManager::GetInt("currency"), 5);
    // There is no floor at zero: 5 - 7 is stored as -2.
    StorageManager::DecreaseInt("currency", 7);
    EXPECT_EQ(StorageManager::GetInt("currency"), -2);
    // A missing key counts as 0, so the first decrease stores -1.
    StorageManager::DecreaseInt("debt", 1);
    EXPECT_EQ(StorageManager::GetInt("debt"), -1);

    StorageManager::Remove("currency");
    EXPECT_FALSE(StorageManager::HasKey("currency"));
}

TEST_F(Store, SaveIsDurableAndClearEmptiesTheFile) {
    StorageManager::SetInt("values.level", 12);
    StorageManager::SetString("unlockedCarIndexes", "- 0\n- 2");
    StorageManager::Save();
    Engine::Prefs::Reset();  // as if the process died right after Save()
    Engine::Prefs::Open((root / "prefs.sqlite").string());
    EXPECT_EQ(StorageManager::GetInt("values.level"), 12);
    EXPECT_EQ(StorageManager::GetString("unlockedCarIndexes"), "- 0\n- 2");

    // No Save() follows, and the reopened file must still be empty.
    StorageManager::Clear();
    Engine::Prefs::Reset();
    Engine::Prefs::Open((root / "prefs.sqlite").string());
    EXPECT_FALSE(StorageManager::HasKey("values.level"));
}

TEST_F(Store, EveryKeyHasItsTableDefault) {
    // SettingsManager::Initialize() is not called in this test, yet the defaults that depend on
    // the settings must come out right.
    WriteContent(/*musicOn=*/false);
    struct Case {
        const StorageKey& key;
        int32_t expected;
    };
    // The on/off states run opposite to the settings flags: isEnableByDefault false for music
    // gives 1, true for sound gives 0.
    const Case cases[] = {
        {StorageKeys::musicState, 1},  // music off by default in the settings file
        {StorageKeys::soundState, 0},
        {StorageKeys::vibrationState, 0},
        {StorageKeys::gyroscopeState, 0},
        {StorageKeys::adState, 0},
        {StorageKeys::mediaReview, 0},
        {StorageKeys::currentPipeline, 2},
        {StorageKeys::presentIndex, 0},
        {StorageKeys::presentTime, 0},
        {StorageKeys::rewardsIndex, 0},
        {StorageKeys::rewardsCircle, 0},
        {StorageKeys::rewardsTime, 0},
        {StorageKeys::rewardsReceived, 0},
        {StorageKeys::level, 0},
        {StorageKeys::levelsType, 2},  // the tuning asset's levelsType
        {StorageKeys::currency, 0},
        {StorageKeys::currentProgress, 0},
        {StorageKeys::currentCarDataIndex, 0},
        {StorageKeys::lastCarDataIndex, 1},
        {StorageKeys::wheels, 0},
        {StorageKeys::bumper, 0},
        {StorageKeys::glass, 0},
        {StorageKeys::tube, 0},
        {StorageKeys::openedChestsCount, 0},
        {StorageKeys::luckyBoxReceivedBoxes, 0},
        {StorageKeys::freeRevive, 1},  // isShowReviveFirstTimeForFree: true
        {StorageKeys::freeBoost, 0},   // no such tuning field here: the fixed fallback
        {StorageKeys::bankScenarioCounter, 0},
        {StorageKeys::monsterScenarioCounter, 0},
    };
    // Ties the table to the full key list, so a key added to StorageKeys::all without a case here
    // makes the test fail.
    EXPECT_EQ(std::size(cases) + 1, StorageKeys::all.size());  // + unlockedCarIndexes below
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.key);
        // The 3 is not a default. For a key such as wheels it selects an entry, as shown at the
        // end of this test, and no case expects 3, so passing it through as the value would fail.
        EXPECT_EQ(StorageManager::GetInt(c.key, 3), c.expected);
    }
    EXPECT_TRUE(StorageManager::GetBool(StorageKeys::freeRevive));
    // This key holds text, a YAML list, so it is parsed before comparing. By default only index 0
    // is unlocked.
    EXPECT_EQ(Yaml::Deserialize<std::vector<int32_t>>(StorageManager::GetString(StorageKeys::unlockedCarIndexes)),
              std::vector<int32_t>{0});

    // For(3) appends the number to the key, giving "wheels3". Entry 4 was not stored and falls
    // back to the default of 0.
    StorageManager::SetInt(StorageKeys::wheels.For(3), 2);
    EXPECT_EQ(StorageManager::GetInt("wheels3"), 2);
    EXPECT_EQ(StorageManager::GetInt(StorageKeys::wheels, 3), 2);
    EXPECT_EQ(StorageManager::GetInt(StorageKeys::wheels, 4), 0);
}

TEST_F(Store, SettingsIndexesAssetsByNameAndClass) {
    WriteContent();
    SettingsManager::Initialize();
    auto& tuning = SettingsManager::GetSettings<Tuning>();
    EXPECT_FLOAT_EQ(tuning.playerSpeedFactor, 1.25f);
    EXPECT_EQ(tuning.starsCollectionPercents, (std::vector<int32_t>{30, 60, 90}));
    // Lookup by file name and lookup by class must lead to the same object, so a change made
    // through one is seen through the other.
    EXPECT_EQ(&SettingsManager::GetSettings("settings.application"), &tuning);
    EXPECT_NO_THROW(SettingsManager::GetSettings<::Tolvar::Settings::Application::Music>());
    EXPECT_EQ(SettingsManager::GetServicesLeaderboardID(0), "best");
    EXPECT_FALSE(SettingsManager::settings().audio.music.isEnableByDefault);

    try {
        SettingsManager::GetSettings("settings.chestroom");
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Settings with name <b>settings.chestroom</b> is not found.");
    }
    // The content has no Sound asset; a known class without a file is an error, not a default
    // object.
    EXPECT_THROW(SettingsManager::GetSettings<::Tolvar::Settings::Application::Sound>(), std::out_of_range);
    // The file lists one leaderboard, so index 1 is already out of range.
    EXPECT_THROW(SettingsManager::GetServicesLeaderboardID(1), std::out_of_range);
}

TEST_F(Store, BadSettingsContentFailsNamingFileAndField) {
    struct Case {
        const char* file;
        const char* text;
        // Two parts that must both appear in the message: the file, and the field or kind of
        // error.
        const char* mustName[2];
    };
    // Unknown keys such as musik or levelType are errors at load. 1e39 fits a double but not a
    // float, whose limit is about 3.4e38, so the field is named; -1e400 exceeds even a double, so
    // the whole text counts as malformed.
    const Case cases[] = {
        {"Settings/settings.yaml", "audio:\n  musik: {isEnableByDefault: true}\n", {"Settings/settings", "audio.musik"}},
        {"Settings/settings.yaml", "audio: [\n", {"Settings/settings", "malformed YAML"}},
        {"Settings/settings.application.json", R"({"$type": "Tuning", "levelsType": "two"})",
         {"settings.application.json", "levelsType"}},
        {"Settings/settings.application.json", R"({"$type": "Tuning", "levelType": 2})",
         {"settings.application.json", "levelType"}},
        {"Settings/settings.application.json", R"({"$type": "Tuning", )", {"settings.application.json", "malformed"}},
        {"Settings/settings.application.json", R"({"$type": "Nothing"})", {"settings.application.json", "$type"}},
        // Numbers no setting can mean are rejected at load.
        {"Settings/settings.application.json", R"({"$type": "Tuning", "playerSpeedFactor": 1e39})",
         {"settings.application.json", "playerSpeedFactor"}},
        {"Settings/settings.application.json", R"({"$type": "Tuning", "playerSpeedFactor": -1e400})",
         {"settings.application.json", "malformed"}},
        {"Settings/settings.yaml", "ad:\n  banner: {display: 12}\n", {"Settings/settings", "ad.banner.display"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts each case from complete content and then replaces one file, so the failure can
        // only come from that file.
        WriteContent();
        Write(c.file, c.text);
        UseResources();
        try {
            SettingsManager::Initialize();
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            for (const char* part : c.mustName) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
        EXPECT_FALSE(SettingsManager::IsInitialized());
        // Clears what the failed attempt may have left, so that the next case starts fresh.
        SettingsManager::ResetForTests();
    }
}

TEST_F(Store, EmptyOrCutShortConfigurationRunsOnDefaultsButSaysSo) {
    struct Case {
        const char* text;
        std::vector<const char*> mustName;
    };
    // In the last case music is present but has no value, and it must be reported just like the
    // absent sound.
    const Case cases[] = {
        {"", {"Settings/settings", "empty"}},
        {"# only a comment\n", {"Settings/settings", "empty"}},
        // Cut after the first lines: what the file leaves out is named.
        {"audio:\n  music: {isEnableByDefault: false}\n",
         {"Settings/settings", "ad", "data", "audio.sound", "services", "purchases"}},
        {"audio:\n  music:\n", {"Settings/settings", "audio.music", "audio.sound"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteContent();
        Write("Settings/settings.yaml", c.text);
        UseResources();
        // Emptied right before the call, so only the messages of this initialisation are examined.
        Engine::Log::ClearCaptured();
        SettingsManager::Initialize();
        EXPECT_TRUE(SettingsManager::IsInitialized());
        const std::string log = Engine::Log::Captured();
        for (const char* part : c.mustName) EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
        SettingsManager::ResetForTests();
    }
    // A complete file (every key, as the content tool writes it) says nothing.
    WriteContent();
    // Serializing a default object yields every key, so nothing is left out and no message about
    // the file may appear.
    Write("Settings/settings.yaml", Yaml::Serialize(Managers::Settings{}));
    Engine::Log::ClearCaptured();
    SettingsManager::Initialize();
    EXPECT_EQ(Engine::Log::Captured().find("Settings/settings"), std::string::npos) << Engine::Log::Captured();
}

TEST_F(Store, MissingConfigurationFailsInitialisation) {
    DataAssets::Register<Tuning>("Tuning");
    // Written by hand instead of through WriteContent(), which would also create settings.yaml. An
    // empty configuration file is accepted, but an absent one is fatal.
    Write("Settings/settings.application.json", R"({"$type": "Tuning"})");
    UseResources();
    try {
        SettingsManager::Initialize();
        ADD_FAILURE();
    } catch (const DataError& e) {
        // The name is the resource path without its extension.
        EXPECT_EQ(e.File(), "Settings/settings");
    }
}

TEST_F(Store, RemoteParametersOverwriteOnlyTheNamedFields) {
    WriteContent();
    // The settings have to be loaded before the event arrives, so that there are objects to
    // update. The reference taken next stays valid because updates change the object in place.
    SettingsManager::Initialize();
    auto& tuning = SettingsManager::GetSettings<Tuning>();

    // An unknown name is skipped here, unlike at load, where levelType was an error. Fields not
    // named keep their loaded values.
    Events::RemoteParametersReceived.Call(R"({"levelsType": 5, "somethingElse": true})");
    EXPECT_EQ(tuning.levelsType, 5);
    EXPECT_FLOAT_EQ(tuning.playerSpeedFactor, 1.25f);
    EXPECT_TRUE(tuning.isShowReviveFirstTimeForFree);
    EXPECT_EQ(tuning.starsCollectionPercents, (std::vector<int32_t>{30, 60, 90}));

    Engine::Log::ClearCaptured();
    // The number 9 stands before the broken part, so this shows that the text is parsed as a whole
    // before anything is applied.
    Events::RemoteParametersReceived.Call(R"({"levelsType": 9, )");
    EXPECT_EQ(tuning.levelsType, 5);  // malformed: nothing changed
    EXPECT_NE(Engine::Log::Captured().find("remote parameters"), std::string::npos);

    // A number beyond double range makes the text malformed: nothing changes, nothing escapes.
    for (const char* text : {R"({"levelsType": 9, "a": 1e400})", R"({"levelsType": 9, "a": [-1e400]})"}) {
        Engine::Log::ClearCaptured();
        EXPECT_NO_THROW(Events::RemoteParametersReceived.Call(text));
        EXPECT_EQ(tuning.levelsType, 5);
        EXPECT_NE(Engine::Log::Captured().find("remote parameters"), std::string::npos);
    }
    // One beyond a float is that field's problem only.
    Events::RemoteParametersReceived.Call(R"({"levelsType": 6, "playerSpeedFactor": 1e300})");
    EXPECT_EQ(tuning.levelsType, 6);
    EXPECT_FLOAT_EQ(tuning.playerSpeedFactor, 1.25f);

    Engine::Log::ClearCaptured();
    // One bad field does not stop the others. The list is replaced, not merged: [30, 60, 90]
    // becomes [10].
    Events::RemoteParametersReceived.Call(R"({"playerSpeedFactor": "fast", "starsCollectionPercents": [10]})");
    EXPECT_FLOAT_EQ(tuning.playerSpeedFactor, 1.25f);  // wrong type: logged, kept
    EXPECT_EQ(tuning.starsCollectionPercents, std::vector<int32_t>{10});
    EXPECT_NE(Engine::Log::Captured().find("playerSpeedFactor"), std::string::npos);
}
