// When a level keeps its scenario block, what acceptance and cancelling do, and what each
// scenario pays.
#include "framework/managers/storage_manager.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/managers/player_manager.h"
#include "game/managers/revive_manager.h"
#include "game/scenarios/monster.h"
#include "game/scenarios/scenario.h"
#include "game/scenarios/scenario_rewards.h"
#include "scenario_fixture.h"

namespace CarTest {

using Tolvar::Application::Managers::ReviveManager;
using ScenarioType = ScenariosManager::ScenarioType;

namespace {
// A scenario whose start stages nothing (the real ones build cars and move the camera).
class QuietScenario : public Tolvar::Application::Scenarios::Scenario {};
}  // namespace

using Offers = ScenarioWorld;

TEST_F(Offers, NoOfferBeforeTheStartDelayAndNoneWithinTheShowDelayOfTheLast) {
    ScenariosManager::isStartDelaySet = false;
    const auto offered = [] {
        ScenariosManager::OnPreReset();
        ScenariosManager::SetScenarioBlockIndex(4);  // the level's data found its scenario block
        return ScenariosManager::IsShouldGenerate();
    };
    EXPECT_FALSE(offered()) << "just started: 10 s before the first offer";
    ScenariosManager::latestShowTime -= 10;  // ten seconds on
    EXPECT_TRUE(offered());
    ScenariosManager::UpdateScenarioShowTime();  // a level is laid with its block
    EXPECT_FALSE(offered()) << "the next waits 5 s, taken or not";
    ScenariosManager::latestShowTime -= 5;
    EXPECT_TRUE(offered());
    ReviveManager::isCurrentLevelRevived = true;
    EXPECT_FALSE(offered()) << "a revived level never offers";
    ReviveManager::isCurrentLevelRevived = false;
    ScenariosManager::OnPreReset();
    ScenariosManager::SetScenarioBlockIndex(0);
    EXPECT_FALSE(ScenariosManager::IsShouldGenerate()) << "a scenario block must lie past the start";
}

TEST_F(Offers, AcceptingRunsTheStopsScenarioAndCountsItCancellingEndsTheOffer) {
    QuietScenario bank;
    ScenariosManager::scenarios[ScenarioType::Bank] = &bank;
    ScenariosManager::Subscribe();
    ScenariosManager::scenariosCounter = {};
    ScenariosManager::currentScenarioType = ScenarioType::Bank;
    ScenariosManager::AcceptScenario();
    EXPECT_TRUE(ScenariosManager::IsScenarioRunning());
    EXPECT_EQ(ScenariosManager::currentScenario, &bank);
    EXPECT_NE(dynamic_cast<QuietScenario::Start*>(bank.CurrentState()), nullptr) << "reset into its Start";
    EXPECT_EQ(ScenariosManager::GetScenariosCounter().bankScenario, 1);
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt(ScenariosManager::bankScenarioCounterKey), 1);
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt(ScenariosManager::monsterScenarioCounterKey), 0);

    ScenariosManager::OnPreReset();
    EXPECT_FALSE(ScenariosManager::IsScenarioRunning()) << "every reset ends the scenario";
    EXPECT_NE(dynamic_cast<QuietScenario::Idle*>(bank.CurrentState()), nullptr);

    ScenariosManager::currentScenarioType = ScenarioType::Monster;
    ScenariosManager::SetScenarioBlockIndex(3);
    ScenariosManager::CancelScenario();
    EXPECT_EQ(ScenariosManager::GetCurrentScenarioType(), ScenarioType::None);
    EXPECT_EQ(ScenariosManager::GetScenarioBlockIndex(), -1);
    EXPECT_FALSE(ScenariosManager::IsScenarioRunning());
    ScenariosManager::scenarios.erase(ScenarioType::Bank);
}

// The reset takes every character back before the scenario is cleared, and the new attempt's
// player may be the former driver's very copy handed out again: clearing must not take it.
TEST_F(Offers, ClearingLetsGoOfItsDriversButNotOfTheNewAttemptsPlayer) {
    using Tolvar::Application::Managers::PlayerManager;
    QuietScenario bank;
    auto& former = Driver<Tolvar::Application::Entities::Player, Tolvar::Application::Entities::Player::Idle>(
        {0, 0.6f, 0});
    auto& police = Driver<Tolvar::Application::Entities::Player, Tolvar::Application::Entities::Player::Idle>(
        {6, 0.6f, 0});
    bank.Hold(&former);
    bank.Hold(&police);
    // The reset took it back to its pool, and it is out again as the manager's player.
    PlayerManager::player = &former;
    bank.Clear();
    EXPECT_TRUE(former.isCreated) << "the new attempt's player stays";
    EXPECT_FALSE(police.isCreated) << "what the scenario still held goes";
    PlayerManager::player = nullptr;
}

// A reset clears the race while it waits at the stadium: the next race must not hear the stadium
// twice (each race accepted in a run had started one more pair of trucks on top of the last).
TEST_F(Offers, AClearedRaceStopsListeningForTheStadium) {
    using Tolvar::Application::Events;
    Write("Settings/settings.monster.json", R"({"$type": "Tolvar.Application.Settings.Monster"})");
    Tolvar::Application::Scenarios::Monster race;
    const int before = Events::PlayerEnterMonsterStadium.SubscriberCount();
    for (int run = 0; run < 3; ++run) {
        race.Reset();
        EXPECT_EQ(Events::PlayerEnterMonsterStadium.SubscriberCount(), before + 1) << "race " << run;
        race.Clear();
        EXPECT_EQ(Events::PlayerEnterMonsterStadium.SubscriberCount(), before) << "race " << run;
    }
}

TEST(ScenarioPay, BagsLeftTimesTheRobberyCountsSumAndTheRaceCount) {
    using Tolvar::Application::Scenarios::BankReward;
    using Tolvar::Application::Scenarios::MonsterReward;
    struct Case {
        int bags, robberies, expected;
    };
    const Case cases[] = {
        {3, 1, 3 * 1 * 100},  // the first robbery
        {3, 4, 3 * 4 * 100},  // still the small sums
        {3, 5, 3 * 3 * 300},  // from the fifth on: (c - 2) x the large
        {0, 5, 0},            // no bags: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(BankReward(c.bags, c.robberies, 100, 300), c.expected)
            << c.bags << " bags, robbery " << c.robberies;
    EXPECT_EQ(MonsterReward(3, 500), 1500);
}

}  // namespace CarTest
