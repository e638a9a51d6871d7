// The car collection over a store of its own, without the shipped content: upgrade levels and
// their figures, the random lowest-group upgrade, the owned list and the next car to unlock, the
// skin progress from delivered cargo, and a corrupt store read without losing what it holds.
#include "game/managers/skin_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "framework/events/events.h"
#include "framework/helpers/yaml.h"
#include "game/events/events.h"
#include "game/managers/data_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/scenarios_manager.h"

namespace {

using Tolvar::Application::Events;
using Tolvar::Application::SkinUpgrades;
using Tolvar::Application::UpgradeType;
using Tolvar::Application::Managers::DataManager;
using Tolvar::Application::Managers::LevelsManager;
using Tolvar::Application::Managers::ScenariosManager;
using Tolvar::Application::Managers::SkinManager;
using Tolvar::Application::Settings::CarSkinSettings;
using Tolvar::Application::Settings::SkinElementRecord;
namespace fs = std::filesystem;

// A car whose groups have the given element counts (wheels, bumpers, glasses, tube).
std::unique_ptr<CarSkinSettings> Car(std::string name, std::array<int, 4> sizes) {
    auto s = std::make_unique<CarSkinSettings>();
    s->skinName = std::move(name);
    // Start and step differ between speed and clutch, so a mix-up of the two would show in the
    // expected figures.
    s->startSpeed = 60;
    s->speedStep = 2;
    s->startClutch = 40;
    s->clutchStep = 3;
    // The records stay empty because only their number matters: a group of n elements has the
    // levels 0 to n - 1.
    auto elements = [](int n) { return std::vector<SkinElementRecord>(static_cast<size_t>(n)); };
    s->wheels = elements(sizes[0]);
    s->bumpersFront = s->bumpersBack = elements(sizes[1]);
    s->leftGlasses = s->rightGlasses = elements(sizes[2]);
    s->tubes = elements(sizes[3]);
    return s;
}

// Records the car index and group of each upgrade event. It is global because the handlers are
// plain functions, which can be unsubscribed by address.
std::vector<std::pair<int, UpgradeType>> upgraded;
void OnUpgraded(int car, UpgradeType type) {
    upgraded.emplace_back(car, type);
}
// A count and not a flag, so that a second announcement of the same filled progress would be
// noticed.
int accumulated = 0;
void OnAccumulated() {
    ++accumulated;
}

// Gives each test an empty store in a file named after the process, and a collection built by
// hand. The fixture owns the cars, while DataManager holds only raw pointers to them, so that list
// must be emptied before the cars are destroyed.
struct Skins : ::testing::Test {
    fs::path file = fs::temp_directory_path() / ("tolvar-skins-" + std::to_string(::getpid()) + ".sqlite");
    std::vector<std::unique_ptr<CarSkinSettings>> cars;

    void SetUp() override {
        // The store is let go before its file is removed and opened anew, so nothing from an
        // earlier run is read.
        Engine::Prefs::Reset();
        fs::remove(file);
        Engine::Prefs::Open(file.string());
        Events::StoreCarUpgraded += &OnUpgraded;
        Events::SkinProgressAccumulated += &OnAccumulated;
    }
    void TearDown() override {
        Events::StoreCarUpgraded -= &OnUpgraded;
        Events::SkinProgressAccumulated -= &OnAccumulated;
        // Must happen here, as the cars die with the fixture and the static list would be left
        // pointing at them.
        DataManager::carSkinSettings.clear();
        Engine::Prefs::Reset();
        fs::remove(file);
    }
    // `count` cars of three levels per group, then the manager's Load over the store as it is.
    void Collection(int count) {
        for (int i = 0; i < count; ++i) cars.push_back(Car("Car" + std::to_string(i), {3, 3, 3, 3}));
        // The pointers lead to the cars themselves and not to the vector's slots, so growth of the
        // vector does not disturb them.
        for (auto& c : cars) DataManager::carSkinSettings.push_back(c.get());
        // Comes last because loading checks the stored indexes against the size of the collection.
        SkinManager::Load();
    }
    // Stored owned list as the framework's YAML gives it back.
    std::vector<int32_t> StoredOwned() {
        return Tolvar::Yaml::Deserialize<std::vector<int32_t>>(
            Engine::Prefs::GetString("unlockedCarIndexes"));
    }
};

TEST_F(Skins, LevelsGivePriceSpeedClutchAndFullness) {
    const auto settings = Car("Pickup", {3, 3, 3, 3});
    SkinUpgrades u(settings.get(), 0);
    EXPECT_EQ(u.GetPrice(), 100);
    u.upgradeIndexes = {1, 0, 2, 0};
    // Price, speed and clutch depend on the sum of the levels, here 1 + 0 + 2 + 0 = 3, whichever
    // groups they are in: price 700, speed 66, clutch 49.
    EXPECT_EQ(u.GetPrice(), 3 * 200 + 100);
    EXPECT_FLOAT_EQ(u.GetSpeed(), 60 + 2 * 3);
    EXPECT_FLOAT_EQ(u.GetClutch(), 40 + 3 * 3);
    EXPECT_EQ(u.GetName(), "Pickup");
    // Level 2 is the last of three, so the glasses are full, while the car is not as long as
    // another group is below its last level.
    EXPECT_TRUE(u.IsGroupFullUpgraded(UpgradeType::Glasses));
    EXPECT_FALSE(u.IsFullUpgraded());
    u.upgradeIndexes = {2, 2, 2, 2};
    EXPECT_TRUE(u.IsFullUpgraded());
    // The group's elements are the front bumpers and the left glasses.
    EXPECT_EQ(u.GetSkinElementsOfGroup(UpgradeType::Bumpers), &settings->bumpersFrontElements);
    EXPECT_EQ(u.GetSkinElementsOfGroup(UpgradeType::Glasses), &settings->leftGlassElements);
    // An object built without settings has no elements to point at and answers null.
    EXPECT_EQ(SkinUpgrades().GetSkinElementsOfGroup(UpgradeType::Wheels), nullptr);
}

TEST_F(Skins, LevelsAreStoredPerCarAndAStoredLevelOutsideItsGroupIsReadAsTheNearest) {
    const auto settings = Car("Pickup", {3, 3, 3, 3});
    // The keys are the group's name followed by the car's index. The tube's key is left out, so
    // its level is read as 0.
    Engine::Prefs::SetInt("wheels3", 1);
    Engine::Prefs::SetInt("bumper3", 9);  // past the last level
    Engine::Prefs::SetInt("glass3", -4);  // below the first
    SkinUpgrades u(settings.get(), 3);
    EXPECT_EQ(u.upgradeIndexes, (std::array<int32_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(Engine::Prefs::GetInt("bumper3"), 9) << "reading rewrites nothing";
    u.upgradeIndexes = {2, 1, 0, 1};
    // Saving writes all four groups, and only now is the 9 in the store replaced.
    u.Save();
    EXPECT_EQ(Engine::Prefs::GetInt("wheels3"), 2);
    EXPECT_EQ(Engine::Prefs::GetInt("bumper3"), 1);
    EXPECT_EQ(Engine::Prefs::GetInt("glass3"), 0);
    EXPECT_EQ(Engine::Prefs::GetInt("tube3"), 1);
    // The default of -1 tells a missing key from a stored level 0.
    EXPECT_EQ(Engine::Prefs::GetInt("wheels0", -1), -1) << "another car's keys stay untouched";
}

TEST_F(Skins, UpgradeGoesToARandomLowestGroupNotFullAndStopsWhenAllAreFull) {
    // Wheels have 3 levels, the others 5: once the wheels are at their last level only the other
    // three groups rise, always the lowest of them.
    const auto settings = Car("Pickup", {3, 5, 5, 5});
    SkinUpgrades u(settings.get(), 2);
    std::map<UpgradeType, int> picks;
    // Several seeds give different random orders; the rules checked below must hold for each of
    // them.
    for (int seed = 0; seed < 4; ++seed) {
        Engine::Random::InitState(static_cast<uint32_t>(seed));
        u.upgradeIndexes = {0, 0, 0, 0};
        upgraded.clear();
        // The wheels take 2 steps to their last level and the three other groups 4 each, so 2 + 12
        // = 14 steps fill the car.
        for (int step = 0; step < 2 + 4 * 3; ++step) {
            // A copy is needed because Upgrade changes the levels in place, and the check wants
            // the level the chosen group had before.
            std::array<int32_t, 4> before = u.upgradeIndexes;
            // Starts above any level used here, then falls to the lowest among the groups that can
            // still rise. Full wheels at 2 are skipped, or they would hold the minimum down while
            // the others climb to 4.
            int lowest = 99;
            for (UpgradeType t : SkinUpgrades::types)
                if (!u.IsGroupFullUpgraded(t))
                    lowest = std::min(lowest, u.GetLevel(t));
            UpgradeType type{};
            ASSERT_TRUE(u.Upgrade(&type));
            EXPECT_EQ(before[static_cast<size_t>(type)], lowest) << "step " << step;
            ++picks[type];
        }
        EXPECT_TRUE(u.IsFullUpgraded());
        EXPECT_EQ(u.upgradeIndexes, (std::array<int32_t, 4>{2, 4, 4, 4}));
        ASSERT_EQ(upgraded.size(), 14u);
        EXPECT_EQ(upgraded.front().first, 2);
        EXPECT_FALSE(u.Upgrade()) << "a full car takes no further step";
        EXPECT_EQ(upgraded.size(), 14u);
    }
    // The random choice affects the order only: the wheels rise exactly twice per seed, so 8 times
    // over four seeds.
    EXPECT_EQ(picks[UpgradeType::Wheels], 4 * 2);
    EXPECT_EQ(Engine::Prefs::GetInt("tube2"), 4) << "each step is written";
}

TEST_F(Skins, NextCarToUnlockSkipsOwnedCarsAndWraps) {
    Collection(5);
    SkinManager::unlockedCarIndexes = {0, 1, 3};
    // Cars 2 and 4 are the ones not owned. From 1 the next is 2, from 3 it is 4, and from 4 the
    // search wraps past the owned 0 and 1 to reach 2.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {4, 2}}) {
        SkinManager::nextUnlockCarIndex = from;
        SkinManager::IncreaseNextUnlockCarIndex();
        EXPECT_EQ(SkinManager::nextUnlockCarIndex, to) << "from " << from;
    }
    SkinManager::unlockedCarIndexes = {0, 1, 2, 3, 4};
    // With no car left to find, the search must still end and leave the index where it was.
    SkinManager::nextUnlockCarIndex = 4;
    SkinManager::IncreaseNextUnlockCarIndex();
    EXPECT_EQ(SkinManager::nextUnlockCarIndex, 4) << "with every car owned nothing moves";
}

TEST_F(Skins, ProgressFromCargoFillsInThreeFullLevelsAndStartsOverAfterTheReset) {
    Collection(3);
    SkinManager::Subscribe();
    // A full load gives 34 and not 33, since three times 33 would stop at 99. A load of 0.3 gives
    // 10.2, which becomes 10.
    EXPECT_EQ(SkinManager::ProgressFor(1.0f), 34);
    EXPECT_EQ(SkinManager::ProgressFor(0.3f), 10);
    EXPECT_EQ(SkinManager::ProgressFor(0.0f), 0);
    for (int level = 0; level < 3; ++level) {
        // Checked before each addition, at 0, 34 and 68, so the progress may fill only with the
        // third level.
        EXPECT_FALSE(SkinManager::IsProgressAccumulated());
        SkinManager::AddProgress(SkinManager::ProgressFor(1.0f));
    }
    EXPECT_EQ(SkinManager::GetCurrentProgress(), 100.0f) << "34 + 34 + 32, clamped";
    EXPECT_TRUE(SkinManager::IsProgressAccumulated());
    EXPECT_EQ(accumulated, 1);
    EXPECT_EQ(Engine::Prefs::GetInt("CurrentProgress"), 100);
    // The handler added by Subscribe clears both the flag and the value, so the next car starts
    // from nothing.
    Tolvar::Events::PreReset.Call();
    EXPECT_FALSE(SkinManager::IsProgressAccumulated());
    EXPECT_EQ(SkinManager::GetCurrentProgress(), 0.0f);
}

TEST_F(Skins, WonLevelsAddProgressExceptTheTutorialScenariosAndAFullCollection) {
    Collection(2);
    SkinManager::Subscribe();
    struct Case {
        int level;
        bool scenario;
        std::vector<int32_t> owned;
        bool grows;
    };
    // The first three cases each break one condition: level 0, a running scenario, both cars
    // owned. The last meets them all and is the only one to grow.
    for (const Case& c : std::vector<Case>{{0, false, {0}, false},
                                           {4, true, {0}, false},
                                           {4, false, {0, 1}, false},
                                           {4, false, {0}, true}}) {
        // Set back for each case, so that growth in one cannot pass for growth in the next.
        SkinManager::currentProgress = 10;
        LevelsManager::currentLevelIndex = c.level;
        ScenariosManager::isScenarioRunning = c.scenario;
        SkinManager::unlockedCarIndexes = c.owned;
        Tolvar::Events::LevelSucceed.Call(c.level, 3);
        EXPECT_EQ(SkinManager::currentProgress > 10, c.grows) << "level " << c.level;
    }
    // The flag is static, so it is cleared for whatever test runs next.
    ScenariosManager::isScenarioRunning = false;
}

TEST_F(Skins, ClaimingUnlocksTheNextCarDrivesItAndSavesSkippingOnlyMovesOn) {
    Collection(4);
    SkinManager::ClaimNewCar();
    EXPECT_EQ(SkinManager::GetUnlockedCarIndexes(), (std::vector<int32_t>{0})) << "no progress, no car";
    // Sets the flag directly, as only the claim is tested here and not the way the progress fills.
    SkinManager::isProgressAccumulated = true;
    SkinManager::ClaimNewCar();
    EXPECT_EQ(SkinManager::GetUnlockedCarIndexes(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(SkinManager::GetCurrentCarDataIndex(), 1);
    EXPECT_EQ(SkinManager::GetNextUnlockCarDataIndex(), 2);
    EXPECT_EQ(StoredOwned(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Engine::Prefs::GetInt("currentCarDataIndex"), 1);
    // Despite its name, this key holds the next car to unlock: after claiming car 1 that is 2.
    EXPECT_EQ(Engine::Prefs::GetInt("lastCarDataIndex"), 2);
    SkinManager::SkipSkin();
    EXPECT_EQ(SkinManager::GetNextUnlockCarDataIndex(), 3);
    EXPECT_EQ(Engine::Prefs::GetInt("lastCarDataIndex"), 2) << "a skip is stored with the next save";
    // Selecting a car in the store drives it from then on.
    SkinManager::Subscribe();
    // The selection arrives as an event, so it has an effect only after the Subscribe above.
    Events::StoreCarSelected.Call(0);
    // Compares addresses: the manager hands out its own entry for the car and not a copy, so
    // upgrades made through the pointer reach the collection.
    EXPECT_EQ(SkinManager::GetCurrentSkinUpgrades(), &SkinManager::skinUpgrades[0]);
}

TEST_F(Skins, ACorruptStoreIsReadSafelyAndKeptUntilTheNextSave) {
    // The first four members are written to the store as they stand; the `want` members are what
    // loading must make of them with four cars.
    struct Case {
        const char* owned;
        int current, next, progress;
        std::vector<int32_t> wantOwned;
        int wantCurrent, wantNext, wantProgress;
    };
    // Each value is repaired by itself. In the fourth row 9 and -2 fall outside cars 0 to 3 and
    // the second 1 is dropped, leaving 0 and 1. In the sixth row car 1 is already owned, so the
    // next one becomes 2. In the last row 77 becomes 3, and car 0 is not added, because the list
    // is not empty.
    const std::vector<Case> cases = {
        {"[0, 2]", 2, 1, 40, {0, 2}, 2, 1, 40},          // a sound store
        {"[0, 1, 3", 1, 2, 0, {0, 1, 3}, 1, 2, 0},       // cut short: the numbers in it are kept
        {"not a list", 0, 1, 0, {0}, 0, 1, 0},           // nothing to salvage: car 0
        {"[0, 9, 1, 1, -2]", 1, 2, 0, {0, 1}, 1, 2, 0},  // outside the collection, repeated
        {"[]", 3, 1, 0, {0}, 0, 1, 0},                   // none owned; the current car is not owned
        {"[0, 1]", 0, 1, 250, {0, 1}, 0, 2, 100},        // next car already owned; progress past 100
        {"[1, 2]", 2, 77, -5, {1, 2}, 2, 3, 0},          // next car outside the collection
    };
    for (const Case& c : cases) {
        Engine::Prefs::SetString("unlockedCarIndexes", c.owned);
        Engine::Prefs::SetInt("currentCarDataIndex", c.current);
        Engine::Prefs::SetInt("lastCarDataIndex", c.next);
        Engine::Prefs::SetInt("CurrentProgress", c.progress);
        // The pointers go before the cars they lead to. Both lists must be emptied, since
        // Collection appends, and a second round would otherwise see eight cars and accept indexes
        // past 3.
        DataManager::carSkinSettings.clear();
        cars.clear();
        Collection(4);
        EXPECT_EQ(SkinManager::unlockedCarIndexes, c.wantOwned) << c.owned;
        EXPECT_EQ(SkinManager::currentCarDataIndex, c.wantCurrent) << c.owned;
        EXPECT_EQ(SkinManager::nextUnlockCarIndex, c.wantNext) << c.owned;
        EXPECT_EQ(SkinManager::currentProgress, c.wantProgress) << c.owned;
        // The text is compared as stored: loading repairs only the values in memory, so the
        // damaged string survives until something saves.
        EXPECT_EQ(Engine::Prefs::GetString("unlockedCarIndexes"), c.owned) << "nothing rewritten on reading";
    }
}

}  // namespace
