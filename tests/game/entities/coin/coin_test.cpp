// The coin pick-up: only the user's car collects it, once however many of its colliders touch it,
// it rides along with the car, flashes and goes back to its pool after its animation, and a copy
// handed out again stands fresh.
#include "game/entities/coin/coin.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "framework/managers/pool.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/managers/player_manager.h"

namespace {

using namespace Tolvar::Application;
using Entities::Coin;
using Node = Tolvar::Entities::Node;

int collected = 0;
int sounds = 0;
void OnCollected() {
    ++collected;
}

struct CoinTest : ::testing::Test {
    Engine::Scene scene;
    Entities::Car* car = nullptr;
    Engine::BoxCollider* carBody = nullptr;
    Engine::BoxCollider* carBumper = nullptr;
    Engine::BoxCollider* botBody = nullptr;
    Entities::Player* player = nullptr;
    std::unique_ptr<Tolvar::Pool> pool;

    Node* MakeCoin() {
        Engine::SceneObject& root = scene.CreateObject("coin");
        Coin& coin = root.AddComponent<Coin>();
        Engine::SceneObject& model = scene.CreateObject("dolar", &root.GetTransform());
        model.AddComponent<Node>();
        model.AddComponent<Engine::MeshRenderer>();
        root.SetActive(false);
        return &coin;
    }

    void SetUp() override {
        Engine::Tweens::Reset();
        collected = sounds = 0;
        Events::CoinCollected += &OnCollected;
        Coin::collectSound = [] { ++sounds; };
        // The user's car: a body and a bumper collider under the car's root.
        Engine::SceneObject& carObject = scene.CreateObject("car");
        car = &carObject.AddComponent<Entities::Car>();
        carObject.GetTransform().SetPosition({0, 0, 10});
        carBody = &scene.CreateObject("body", &carObject.GetTransform()).AddComponent<Engine::BoxCollider>();
        carBumper =
            &scene.CreateObject("bumper", &carObject.GetTransform()).AddComponent<Engine::BoxCollider>();
        botBody = &scene.CreateObject("bot").AddComponent<Engine::BoxCollider>();
        player = &scene.CreateObject("player").AddComponent<Entities::Player>();
        player->car = car;
        player->isCreated = true;
        Managers::PlayerManager::player = player;
        Node* reference = MakeCoin();
        pool = std::make_unique<Tolvar::Pool>(*reference, [this](Node&) { return MakeCoin(); });
    }
    void TearDown() override {
        Managers::PlayerManager::player = nullptr;
        Events::CoinCollected -= &OnCollected;
        Coin::collectSound = &Coin::PlayCollectSound;
        Engine::Tweens::Reset();
    }
    Coin* Take(Engine::Vector3 at) {
        auto* coin = static_cast<Coin*>(pool->Create());
        coin->GetTransform().SetPosition(at);
        return coin;
    }
    static void Advance(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) Engine::Tweens::Update(0.02f, 0.02f);
    }
};

}  // namespace

TEST_F(CoinTest, OnlyTheUsersCarCollectsItAndOnlyOnce) {
    Coin* coin = Take({0, 1, 12});
    ASSERT_NE(coin->dolar, nullptr);
    ASSERT_NE(coin->meshRenderer, nullptr);
    coin->OnTriggerEnter(*botBody);
    EXPECT_FALSE(coin->isCollected);
    EXPECT_EQ(collected, 0);
    // Two of the car's colliders in one frame, then the body again.
    coin->OnTriggerEnter(*carBody);
    coin->OnTriggerEnter(*carBumper);
    coin->OnTriggerEnter(*carBody);
    EXPECT_TRUE(coin->isCollected);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(sounds, 1);
    // It travels with the car from where it was in the world.
    EXPECT_EQ(coin->GetTransform().Parent(), &car->GetTransform());
    const Engine::Vector3 at = coin->GetTransform().Position();
    EXPECT_NEAR(at.z, 12, 1e-4f);
    EXPECT_NEAR(at.y, 1, 1e-4f);
}

TEST_F(CoinTest, TheCollectAnimationFlashesHopsAndReturnsTheCoinToItsPool) {
    Coin* coin = Take({0, 1, 12});
    Engine::MaterialPropertyBlock block;
    auto alpha = [&] {
        coin->meshRenderer->GetPropertyBlock(block);
        return block.GetColor(Coin::finalColorPropertyName).a;
    };
    EXPECT_FLOAT_EQ(alpha(), 0);
    coin->OnTriggerEnter(*carBody);
    EXPECT_FLOAT_EQ(alpha(), 1);  // the white flash
    const Engine::Vector3 start = coin->GetTransform().LocalPosition();
    Advance(0.3f);
    EXPECT_NEAR(coin->GetTransform().LocalPosition().y, start.y + 3, 0.05f);  // at the top of the hop
    EXPECT_LT(alpha(), 1);
    EXPECT_TRUE(coin->isCreated);
    Advance(0.35f);
    EXPECT_FALSE(coin->isCreated);
    EXPECT_FALSE(coin->Object().ActiveSelf());
    EXPECT_TRUE(pool->GetActiveElements().empty());
}

TEST_F(CoinTest, AReusedCopyStandsFreshAndCanBeCollectedAgain) {
    Coin* first = Take({0, 1, 12});
    first->OnTriggerEnter(*carBody);
    Advance(0.7f);
    ASSERT_FALSE(first->isCreated);
    // The copy comes back from the pool whole: uncollected, full size, no flash.
    Coin* again = Take({0, 1, 30});
    EXPECT_EQ(again, first);
    EXPECT_FALSE(again->isCollected);
    EXPECT_EQ(again->GetTransform().LocalScale(), (Engine::Vector3{1, 1, 1}));
    again->OnTriggerEnter(*carBody);
    EXPECT_EQ(collected, 2);
}

TEST_F(CoinTest, AnUncollectedCoinSpinsAboutItsUprightAxis) {
    Coin* coin = Take({0, 1, 12});
    Advance(0.5f);
    const Engine::Vector3 spun = coin->dolar->GetTransform().LocalRotation() * Engine::Vector3{1, 0, 0};
    // A quarter turn in half a second: the model's side now faces along z.
    EXPECT_NEAR(std::fabs(spun.z), 1, 0.05f);
    EXPECT_NEAR(spun.y, 0, 1e-3f);
}
