// A level that ends in the chest room, played through by the simulated player: the won car stops
// at the finish, the state becomes ChestRoom, the chest room's door rolls up before the car gets
// to it, the car drives the chest route through the factory onto the stage and is held there, the player
// opens the free chest of the popup and leaves, and the next attempt begins on the next level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/desktop_bindings.h"
#include "game/autoplay/autoplay.h"
#include "game/boot/boot.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/entities/factory/factory_rollet.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/currency_manager.h"
#include "game/managers/factory_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"
#include "tests/game/played_game.h"

namespace {

using namespace Tolvar::Application;
using Managers::StatesManager;
using State = StatesManager::State;
namespace fs = std::filesystem;

std::vector<ChestReward> opened;
void OnChestOpened(const ChestReward& reward) {
    opened.push_back(reward);
}

class ChestRoomDrive : public GameTest::PlayedGame {
protected:
    ChestRoomDrive() : PlayedGame("chest-room") {}
    void SetUp() override {
        PlayedGame::SetUp();
        Boot(StartLevel());
        opened.clear();
        Events::ChestOpened += &OnChestOpened;
    }
    virtual int StartLevel() const { return 8; }
    void TearDown() override {
        Events::ChestOpened -= &OnChestOpened;
        PlayedGame::TearDown();
    }
};

TEST_F(ChestRoomDrive, TheEighthLevelEndsOnTheChestStageAndTheNextLevelFollows) {
    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == State::Game; }, 60 * 20))
        << "past the loading screen";
    EXPECT_EQ(Managers::LevelsManager::currentLevelIndex, 8);
    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == State::ChestRoom; }, 60 * 120))
        << "state " << static_cast<int>(StatesManager::currentState);
    EXPECT_TRUE(Managers::LevelsManager::isCurrentLevelSucceed);

    Entities::Player* player = Managers::PlayerManager::player;
    ASSERT_NE(player, nullptr);
    Entities::Car* car = Managers::PlayerManager::GetPlayerCar();
    ASSERT_NE(car, nullptr);
    const Generation::BlockInfo* finish = car->currentGroundElement;
    ASSERT_NE(finish, nullptr);
    const Engine::Transform& block = finish->GetTransform();
    EXPECT_TRUE(dynamic_cast<Entities::Player::ScriptableMovement*>(player->CurrentState()) != nullptr);

    // The chest room's own door, in front of the stop; the new car's door beside it stays shut.
    Entities::FactoryRollet* door = Managers::FactoryManager::chestRoomRollet;
    Entities::FactoryRollet* newCarDoor = Managers::FactoryManager::newCarRollet;
    ASSERT_TRUE(door && door->rollet && newCarDoor && newCarDoor->rollet);
    const Engine::Vector3 doorway = block.InverseTransformPoint(door->GetTransform().Position());
    const float shut = newCarDoor->rollet->GetTransform().LocalPosition().y;
    const float closed = door->rollet->GetTransform().LocalPosition().y;
    const Engine::Vector3 stop = block.InverseTransformPoint(car->GetPosition());
    EXPECT_NEAR(doorway.x, stop.x, 0.5f) << "straight ahead of the stop";
    // The longest car reaches 2.1 m ahead of its centre; the panel must be up by then.
    float raisedAtDoor = -1, nose = 0;
    const bool held = RunUntil(
        [&] {
            nose = block.InverseTransformPoint(car->GetPosition()).z + 2.1f;
            if (raisedAtDoor < 0 && nose >= doorway.z)
                raisedAtDoor =
                    (door->rollet->GetTransform().LocalPosition().y - closed) / door->rolletOffsetY;
            return dynamic_cast<Entities::Player::ChestFinish*>(player->CurrentState()) != nullptr;
        },
        60 * 6);
    EXPECT_GT(raisedAtDoor, 0.99f) << "the door was " << raisedAtDoor * 100 << "% open as the car got to it";
    EXPECT_NEAR(newCarDoor->rollet->GetTransform().LocalPosition().y, shut, 1e-4f);
    // On the stage behind the factory (x -6..6, z 67..77 of the finish block).
    const Engine::Vector3 local = block.InverseTransformPoint(car->GetPosition());
    ASSERT_TRUE(held) << "the chest route runs out and the car is held; from " << stop.x << ", " << stop.z
                      << " the car got to " << local.x << ", " << local.z;
    EXPECT_NEAR(local.x, 0.0f, 1.5f) << local.x << ", " << local.z;
    EXPECT_GT(local.z, 69.0f);
    EXPECT_LT(local.z, 74.5f) << "short of the pedestals";
    // Held: once the last of its speed is gone (a step or two), it does not roll on.
    for (int i = 0; i < 5; ++i) Frame();
    const Engine::Vector3 settled = block.InverseTransformPoint(car->GetPosition());
    EXPECT_LT(Engine::Vector3::Distance(settled, local), 0.6f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_LT(Engine::Vector3::Distance(block.InverseTransformPoint(car->GetPosition()), settled), 0.02f);

    // The chests popup: the player opens the free chest (the others want an advert, and there are
    // none here), its coins are credited and stored, and the leave button starts the next level.
    const int32_t balance = Managers::CurrencyManager::Get();
    ASSERT_TRUE(RunUntil([] { return !opened.empty(); }, 60 * 10)) << "the free chest is opened";
    EXPECT_EQ(Managers::ChestRewardsManager::openedChestsCount, 1);
    EXPECT_EQ(Managers::CurrencyManager::Get(), balance + opened.front().amount);
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("currency", -1), Managers::CurrencyManager::Get());
    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == State::Menu; }, 60 * 15));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Managers::LevelsManager::currentLevelIndex, 9);
}

// Level 5 has the lucky box (every fifth level): once the load is delivered the box stands beside
// the stop and the lucky box screen offers it; without adverts the player cannot open it, so it
// refuses, and the next level follows.
class LuckyBoxLevel : public ChestRoomDrive {
protected:
    int StartLevel() const override { return 5; }
};

TEST_F(LuckyBoxLevel, TheFifthLevelDropsTheBoxAndTheRefusalLeadsOn) {
    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == State::Game; }, 60 * 20));
    ASSERT_TRUE(Managers::LuckyBoxManager::IsCurrentLevelHasLuckyBox());
    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == State::LuckyBox; }, 60 * 120))
        << "state " << static_cast<int>(StatesManager::currentState);
    ASSERT_NE(Managers::LuckyBoxManager::luckyBox, nullptr);
    const Engine::Vector3 spawn = Managers::LuckyBoxManager::GetLuckyBoxSpawnTransfrom()->Position();
    EXPECT_LT(Engine::Vector3::Distance(Managers::LuckyBoxManager::GetLuckyBoxPosition(), spawn), 0.01f);
    const int32_t balance = Managers::CurrencyManager::Get();
    ASSERT_TRUE(RunUntil([] { return StatesManager::currentState == State::Menu; }, 60 * 15));
    EXPECT_EQ(Managers::LevelsManager::currentLevelIndex, 6);
    EXPECT_EQ(Managers::CurrencyManager::Get(), balance) << "a refused box pays nothing";
    EXPECT_EQ(Tolvar::Managers::StorageManager::GetInt("luckybox.receivedBoxes", 0), 0);
    EXPECT_EQ(Managers::LuckyBoxManager::luckyBox, nullptr) << "released at the reset";
}

}  // namespace
