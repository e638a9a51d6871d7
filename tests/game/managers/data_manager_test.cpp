// The data catalogue: the level for a number, the working list's edits (scenario blocks, launch
// parts), cars by index, remote level overrides at the next reset, and bad content named.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../game_fixture.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/events/events.h"
#include "game/generation/level_data.h"
#include "game/managers/data_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/scenarios_manager.h"

using namespace Tolvar::Application;
using Generation::BlockList;
using Generation::LevelData;
using Generation::PartData;
using Managers::DataManager;
using Tolvar::SerializedBlockData;

namespace {

// Searches the sets for a path and returns the catalogue's own object, so tests can compare blocks
// by pointer. A miss records a failure but does not stop the test, which goes on with null.
SerializedBlockData* Block(const std::string& path) {
    for (const auto& [key, set] : DataManager::data)
        for (SerializedBlockData* d : set)
            if (d->Path() == path)
                return d;
    ADD_FAILURE() << "no description " << path;
    return nullptr;
}

// Tests put short levels and parts, made of shipped blocks, into DataManager's static lists, call
// its handlers directly and then read the current level's working list.
class Catalogue : public GameTest::BootedGame {
protected:
    void SetUp() override {
        BootedGame::SetUp();
        start = Block("Data/Blocks/Start/Start");
        finish = Block("Data/Blocks/Finish/Finish");
        // The index matches the number in the block's path, so b[3] is Block.3 and b[0] stays
        // null.
        for (int i = 1; i <= 6; ++i) b[i] = Block("Data/Blocks/Base/Block." + std::to_string(i));
    }

    SerializedBlockData* start = nullptr;
    SerializedBlockData* finish = nullptr;
    SerializedBlockData* b[7] = {};

    // The fixture keeps ownership and the caller gets a raw pointer for DataManager's lists. The
    // downcast is sound because the object was created as a LevelData just above.
    LevelData* Level(BlockList blocks) {
        auto level = std::make_unique<LevelData>();
        level->data = std::move(blocks);
        level->CalculateDistance(true);
        owned.push_back(std::move(level));
        return static_cast<LevelData*>(owned.back().get());
    }
    PartData* Part(BlockList blocks) {
        auto part = std::make_unique<PartData>();
        part->data = std::move(blocks);
        owned.push_back(std::move(part));
        return owned.back().get();
    }
    // DataManager's lists hold raw pointers to these objects, so they must last through the whole
    // test; the fixture is destroyed only after TearDown.
    std::vector<std::unique_ptr<PartData>> owned;
};

}  // namespace

TEST_F(Catalogue, TheLevelNumberChoosesTheLevelAndNeverRepeatsTheTutorial) {
    auto& list = DataManager::levels["levels"];
    list.clear();
    // All eleven levels have the same blocks, so only the pointer comparison below can tell which
    // one was chosen.
    for (int i = 0; i < 11; ++i) list.push_back(Level({start, b[1], finish}));
    // Numbers past the last element go round elements 1 to 10, leaving out the tutorial at 0: 11
    // gives (11 - 1) % 10 + 1 = 1, 12 gives 2 and 21 gives 1 again.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {10, 10}, {11, 1}, {21, 1}, {12, 2}};
    for (const auto& [number, element] : cases) {
        Managers::LevelsManager::currentLevelIndex = number;
        DataManager::OnReset();
        EXPECT_EQ(DataManager::GetCurrentLevelData(), list[static_cast<size_t>(element)])
            << "level " << number;
    }
}

TEST_F(Catalogue, OnlyTheFirstScenarioPlaceholderIsTakenAtAReset) {
    SerializedBlockData* placeholder = b[6];
    SerializedBlockData* scenario = b[5];
    DataManager::data["blocks.scenarios.abstract"] = {placeholder};
    // With a single scenario block in the set, the block that replaces the placeholder is certain.
    DataManager::data["blocks.scenarios"] = {scenario};
    struct Case {
        bool offered;
        BlockList expected;
    };
    const Case cases[] = {
        {false, {start, b[1], placeholder, finish}},  // not offered: the scenario block leaves the track
        {true, {start, scenario, b[1], placeholder, finish}},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty pool, so nothing drawn or left by the case before affects
        // this one.
        DataManager::scenariosDataPool.clear();
        DataManager::levels["levels"] = {Level({start, placeholder, b[1], placeholder, finish})};
        Managers::LevelsManager::currentLevelIndex = 0;
        Managers::ScenariosManager::OnPreReset();
        // Set after OnPreReset, so that the case's own value is the one OnReset sees, whatever the
        // earlier handler left there.
        Managers::ScenariosManager::isShouldGenerate = c.offered;
        DataManager::OnReset();
        EXPECT_EQ(DataManager::GetCurrentLevelData()->GetData(), c.expected) << "offered " << c.offered;
        // The index is that of the first placeholder in the level, 1 in both cases, even when the
        // block there has been taken out.
        EXPECT_EQ(Managers::ScenariosManager::currentScenarioBlockIndex, 1);
        // The distance has to follow the edited list: it is the sum of the widths of the blocks
        // that remain, including the scenario block only where it was put in.
        float length = 0;
        for (const SerializedBlockData* d : c.expected) length += d->size.w;
        EXPECT_FLOAT_EQ(DataManager::GetCurrentLevelData()->GetDistance(), length);
    }
}

TEST_F(Catalogue, ALaunchPartGoesInAfterTheStartAndNeverOverTheFinish) {
    struct Case {
        BlockList level, part, expected;
    };
    // The part overwrites the blocks after the start one by one, and what doesn't fit goes in
    // before the finish. In the first case b[4] replaces b[1], then b[5] and b[6] are inserted. In
    // the second, b[5] and b[6] replace b[1] and b[2], while b[3] and b[4] stay.
    const Case cases[] = {
        {{start, b[1], finish}, {b[4], b[5], b[6]}, {start, b[4], b[5], b[6], finish}},
        {{start, b[1], b[2], b[3], b[4], finish}, {b[5], b[6]}, {start, b[5], b[6], b[3], b[4], finish}},
    };
    for (const Case& c : cases) {
        DataManager::levels["levels"] = {Level(c.level)};
        // One part in the list leaves no choice, so the expected blocks are fixed.
        DataManager::levels["parts.launch"] = {Part(c.part)};
        Managers::LevelsManager::currentLevelIndex = 0;
        // The reset makes this level the current one; the launch then edits its working list, so
        // the two calls must come in this order.
        DataManager::OnReset();
        DataManager::OnLaunchStarted();
        EXPECT_EQ(DataManager::GetCurrentLevelData()->GetData(), c.expected);
        EXPECT_EQ(DataManager::GetCurrentLevelData()->GetOriginalData(), c.level) << "the stored list stays";
    }
}

TEST_F(Catalogue, CarsByIndexWrapAroundTheSet) {
    DataManager::data["cars"] = {b[1], b[2], b[3], b[4], b[5]};
    // With five cars, 7 gives 7 % 5 = 2 and 5 gives 0. A negative index counts from the end, so -1
    // gives 4, where the plain C++ remainder would be -1.
    const std::pair<int, int> cases[] = {{7, 2}, {0, 0}, {5, 0}, {-1, 4}};
    for (const auto& [index, element] : cases)
        EXPECT_EQ(DataManager::GetCarData(index), DataManager::data["cars"][static_cast<size_t>(element)])
            << index;
    // An empty set has no index to wrap to, so the call must throw and not divide by a size of
    // zero.
    DataManager::data["cars"].clear();
    EXPECT_THROW(DataManager::GetCarData(1), std::out_of_range);
}

TEST_F(Catalogue, RemoteLevelOverridesTakeEffectAtTheNextResetOnly) {
    Tolvar::Events::RequestReset();
    LevelData* level = static_cast<LevelData*>(DataManager::GetLevelsData().at(1));
    SerializedBlockData* stored = level->GetOriginalData().at(1);
    // If the shipped level already had Block.3 here, the override would change nothing and the
    // checks below would prove nothing.
    ASSERT_NE(stored, b[3]);
    Tolvar::Events::RemoteParametersReceived.Call(
        R"({"levelsRemoteData": [{"level": 1, "blocksData": [{"block": 1, "data": 3}]}]})");
    EXPECT_EQ(level->GetOriginalData().at(1), stored) << "nothing changes during play";
    Tolvar::Events::RequestReset();
    // An override changes the stored list itself, unlike a launch part, which touches only the
    // working list.
    EXPECT_EQ(level->GetOriginalData().at(1), b[3]);

    // Another document starts again from the stored level.
    Tolvar::Events::RemoteParametersReceived.Call(R"({"levelsRemoteData": []})");
    Tolvar::Events::RequestReset();
    EXPECT_EQ(level->GetOriginalData().at(1), stored);
}

TEST_F(Catalogue, AWrongRemoteOverrideIsRefusedWholeAndNamed) {
    Tolvar::Events::RequestReset();
    struct Case {
        const char* override_;
        const char* field;
    };
    // Each entry breaks one field. Where it can, a valid change comes along with the wrong one,
    // such as block 2 before block 40 or a good block before the bad cargo, so a half-applied
    // override would show. Block 0 is refused although the level has a block there.
    const Case cases[] = {
        {R"({"level": 99, "blocksData": [{"block": 1, "data": 3}]})", "levelsRemoteData[0]: field 'level'"},
        {R"({"level": 1, "blocksData": [{"block": 2, "data": 3}, {"block": 40, "data": 3}]})",
         "field 'blocksData[1].block'"},
        {R"({"level": 1, "blocksData": [{"block": 0, "data": 3}]})", "field 'blocksData[0].block'"},
        {R"({"level": 1, "blocksData": [{"block": 1, "data": 99}]})", "field 'blocksData[0].data'"},
        {R"({"level": 1, "blocksData": [{"block": 1, "data": 3}], "cargoData": {"cargo": 5}})",
         "field 'cargoData.cargo'"},
    };
    LevelData* level = static_cast<LevelData*>(DataManager::GetLevelsData().at(1));
    // A copy, not a reference, so that it can't change along with the level.
    const BlockList before = level->GetOriginalData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.override_);
        // Emptied for each case; otherwise a field named by an earlier refusal could satisfy this
        // one.
        Engine::Log::ClearCaptured();
        Tolvar::Events::RemoteParametersReceived.Call(std::string(R"({"levelsRemoteData": [)") + c.override_ +
                                                      "]}");
        // The document is checked at the reset, not on arrival. A wrong one is logged and the
        // reset carries on, so a bad remote document can't stop the game.
        ASSERT_NO_THROW(Tolvar::Events::RequestReset());
        EXPECT_EQ(level->GetOriginalData(), before) << "the level keeps its blocks";
        EXPECT_NE(Engine::Log::Captured().find(c.field), std::string::npos) << Engine::Log::Captured();
    }
}

// Bad content stops the start-up with the file and the field; each case in a fresh process.
struct BadContent {
    // Also names the resource mirror and ends the test's own name, so it must be unique and use
    // only letters, digits and underscores.
    const char* name;
    const char* file;  // replaced ("" to remove `removed` only)
    const char* text;
    const char* removed;   // removed from the folder
    const char* expected;  // in the message
};

// GoogleTest finds this by overload and prints the case's name; without it, it would print the raw
// bytes of the struct.
void PrintTo(const BadContent& c, std::ostream* os) {
    *os << c.name;
}

// Not derived from BootedGame, as the start-up itself is under test and has to fail inside the
// test body.
class BadCatalogue : public ::testing::TestWithParam<BadContent> {};

TEST_P(BadCatalogue, StopsTheStartNamingTheFileAndField) {
    const BadContent& c = GetParam();
    // The bad file is written, or the file removed, in the mirror, and the resource root is
    // pointed there before the boot. Declared first, the mirror is destroyed last, after the scene
    // and the engine.
    GameTest::ResourceMirror mirror(c.name);
    if (*c.file)
        mirror.Write(c.file, c.text);
    if (*c.removed)
        mirror.Remove(c.removed);
    Engine::Resources::SetRoot(mirror.Root().string());
    // Declared before the scene so that it is destroyed after it: the engine shuts down once the
    // scene is gone, also when Boot throws.
    const Engine::EngineShutdownGuard shutdown;
    Engine::Scene scene;
    Engine::AddEngineSystems(scene);
    try {
        Tolvar::Application::Boot(scene);
        // Reached only if Boot returns; a recorded failure here is not an exception, so the
        // handler below does not catch it.
        ADD_FAILURE() << "the start-up accepted bad content";
    } catch (const std::exception& e) {
        // Only a part of the message has to match, so a case gives just the file, field or reason
        // it is about.
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
}

// Field indexes count from 0, so 'data[1]' is the second block listed. Rock.1 is there to be a
// description that is not a block. With Start.json removed, the error names 000-tutorial, not the
// level file the other cases replace. The lambda at the end makes the case's name the test's
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, BadCatalogue,
    ::testing::Values(
        BadContent{"unknown_block", "Levels/0/001-first-turns.json",
                   R"({"$type": "Tolvar.Application.Generation.LevelData", "scheme": "Schemes/Game/meadow",
    "distance": 60, "cargoData": "", "cargoDataFilePath": "", "dataByFilePaths": [],
    "data": ["Data/Blocks/Start/Start", "Data/Blocks/Base/Block.99", "Data/Blocks/Finish/Finish"]})",
                   "",
                   "Levels/0/001-first-turns: field 'data[1]': Data/Blocks/Base/Block.99 is in no data set"},
        BadContent{"no_marker", "Levels/0/001-first-turns.json",
                   R"({"$type": "Tolvar.Application.Generation.LevelData", "scheme": "Schemes/Game/meadow",
    "distance": 60, "cargoData": "", "cargoDataFilePath": "", "dataByFilePaths": [],
    "data": ["Data/Blocks/Start/Start", "Data/Rocks/Rock.1", "Data/Blocks/Finish/Finish"]})",
                   "", "field 'data[1]': Data/Rocks/Rock.1 carries no BlockInfo"},
        BadContent{"no_scheme", "Levels/0/001-first-turns.json",
                   R"({"$type": "Tolvar.Application.Generation.LevelData", "scheme": "", "distance": 60,
    "data": ["Data/Blocks/Start/Start", "Data/Blocks/Finish/Finish"]})",
                   "", "Levels/0/001-first-turns: field 'scheme'"},
        BadContent{"bad_cargo", "Levels/0/001-first-turns.json",
                   R"({"$type": "Tolvar.Application.Generation.LevelData", "scheme": "Schemes/Game/meadow",
    "cargoData": "Data/Blocks/Base/Block.1", "data": ["Data/Blocks/Start/Start", "Data/Blocks/Finish/Finish"]})",
                   "", "field 'cargoData'"},
        BadContent{"no_start", "", "", "Data/Blocks/Start/Start.json",
                   "Levels/0/000-tutorial: field 'data[0]': Data/Blocks/Start/Start is in no data set"},
        BadContent{"no_levels", "", "", "Levels/0", "no levels"},
        BadContent{"no_template", "", "", "Prefabs/Blocks/block.prefab",
                   "no template of Tolvar.PoolableBlock"}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.name); });

TEST_F(Catalogue, NothingLoadsWhileRunningAndAnUnknownScenarioHasNoParts) {
    // Gives the text of the exception thrown, or an empty string if there was none, in which case
    // the searches and the comparison below fail.
    auto message = [](auto&& load) {
        try {
            load();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    for (const std::string& what :
         {message([] { DataManager::LoadData(); }), message([] { DataManager::LoadLevels(); })}) {
        EXPECT_NE(what.find("Please do not load data while the application is running."), std::string::npos)
            << what;
        EXPECT_NE(what.find("Make sure you use the methods correctly."), std::string::npos) << what;
    }
    // The flag lets a single load through while the game runs. LoadLevels clears it, so the next
    // call would be refused again.
    DataManager::isLevelsUpdateRequired = true;
    EXPECT_NO_THROW(DataManager::LoadLevels()) << "remote parameters asked for it";
    EXPECT_FALSE(DataManager::isLevelsUpdateRequired);
    Managers::ScenariosManager::currentScenarioType = ScenarioType::None;
    EXPECT_EQ(message([] { DataManager::GetCurrentScenarioLevels(); }),
              "There is no data for unknown scenario type.");
}

TEST_F(Catalogue, AnAcceptanceTheLevelCannotTakeLeavesItAsItIsAndSaysWhy) {
    using Managers::ScenariosManager;
    // Kept in the level as it stands (outside the scenario set a reset takes it out of).
    SerializedBlockData* scenario = b[5];
    DataManager::data["blocks.scenarios"] = {};
    // A bank part carries its own finish, since it takes the place of everything after the
    // scenario block.
    DataManager::levels["parts.bank"] = {Part({b[2], b[3], finish})};
    // The list exists but is empty, which gives the "there are no parts" case.
    DataManager::levels["parts.monster"] = {};
    struct Case {
        const char* what;
        int blockIndex;
        ScenarioType type;
        const char* reason;
    };
    // The level has four blocks, so valid indexes run from 0 to 3; -1 and 9 lie on either side.
    // The last two cases use the valid index 1, so the type alone is the reason for the refusal.
    const Case cases[] = {
        {"no scenario block", -1, ScenarioType::Bank, "the level has no scenario block"},
        {"an index past the end", 9, ScenarioType::Bank, "the level has no scenario block"},
        {"no type on offer", 1, ScenarioType::None, "no scenario type is on offer"},
        {"a kind without parts", 1, ScenarioType::Monster, "there are no parts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BlockList blocks{start, scenario, b[1], finish};
        DataManager::levels["levels"] = {Level(blocks)};
        Managers::LevelsManager::currentLevelIndex = 0;
        DataManager::OnReset();
        // The pool, index and type are set after OnReset, because a reset works out scenario state
        // of its own and could overwrite them.
        DataManager::scenariosDataPool = {scenario};
        ScenariosManager::currentScenarioBlockIndex = c.blockIndex;
        ScenariosManager::currentScenarioType = c.type;
        Engine::Log::ClearCaptured();
        // Raised whole where no scenario would start; else the catalogue's own handler.
        if (c.type == ScenarioType::None)
            EXPECT_NO_THROW(Tolvar::Application::Events::ScenarioAccepted.Call());
        else
            EXPECT_NO_THROW(DataManager::OnScenarioAccepted());
        EXPECT_EQ(DataManager::GetCurrentLevelData()->GetData(), blocks) << "the finish is kept";
        EXPECT_EQ(DataManager::scenariosDataPool.size(), 1u) << "the offer is not used up";
        EXPECT_NE(Engine::Log::Captured().find(c.reason), std::string::npos) << Engine::Log::Captured();
    }
    // The sound case still splices the part in after the scenario block.
    ScenariosManager::currentScenarioBlockIndex = 1;
    ScenariosManager::currentScenarioType = ScenarioType::Bank;
    DataManager::OnScenarioAccepted();
    EXPECT_EQ(DataManager::GetCurrentLevelData()->GetData(), (BlockList{start, scenario, b[2], b[3], finish}));
    // These are static and outlive the fixture, so they are put back; a later test would otherwise
    // start with a scenario running.
    ScenariosManager::isScenarioRunning = false;
    ScenariosManager::currentScenarioType = ScenarioType::None;
    ScenariosManager::currentScenarioBlockIndex = -1;
}
