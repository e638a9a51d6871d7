// The bot spawner placed on blocks: a bot at once, then one every interval, until the finish;
// never a bot built into a car standing at its place; its bots go when it goes.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "game/entities/block_entities.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/bot.h"
#include "game/events/events.h"

using Tolvar::Application::Entities::Bot;
using Tolvar::Application::Entities::Creater;

namespace {

using Spawner = GameTest::BootedGame;

Creater& MakeCreater(Engine::Scene& scene, Engine::Vector3 at, float interval) {
    Engine::SceneObject& o = scene.CreateObject("creater");
    o.GetTransform().SetPositionAndRotation(at, Engine::Quaternion::Euler(0, 90, 0));
    Creater& creater = o.AddComponent<Creater>();
    creater.interval = interval;
    creater.Create(true);
    creater.Subscribe();
    return creater;
}

int Alive(const Creater& creater) {
    int n = 0;
    for (const Bot* bot : creater.bots) n += bot->isCreated ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(Spawner, SpawnsABotCarAtItsPlaceEveryIntervalUntilTheFinish) {
    // High in the air: each bot's car drops clear of the spawner before the next one comes.
    Creater& creater = MakeCreater(scene, {60, 200, 0}, 1.0f);
    scene.RunFrame(0.02f);
    ASSERT_EQ(creater.bots.size(), 1u);
    const Tolvar::Application::Entities::Car* car = creater.bots[0]->GetCar();
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->GetTransform().Position().y, 200, 1e-3) << "the car is built where the spawner stands";
    EXPECT_NEAR(car->GetTransform().EulerAngles().y, 90, 1e-2) << "facing the spawner's way";
    EXPECT_EQ(&creater.bots[0]->GetTransform().Parent()->Object(), &car->Object()) << "the bot rides its car";
    for (int i = 0; i < 50; ++i) scene.RunFrame(0.05f);  // 2.5 s
    EXPECT_EQ(creater.bots.size(), 3u) << "at 0, 1 and 2 seconds";
    Tolvar::Application::Events::FinishState.Call();
    for (int i = 0; i < 30; ++i) scene.RunFrame(0.05f);
    EXPECT_EQ(creater.bots.size(), 3u) << "the finish stops it";
    creater.Unsubscribe();
}

TEST_F(Spawner, NeverBuildsABotIntoACarAtItsPlaceAndTakesItsBotsWithIt) {
    Engine::SceneObject& floor = scene.CreateObject("floor");
    floor.GetTransform().SetPosition({60, -0.5f, 0});
    floor.AddComponent<Engine::BoxCollider>().SetSize({40, 1, 40});
    // Away from the user's car at the start; every 0.2 s, while the first bot's engine is still
    // starting on the spot.
    Creater& creater = MakeCreater(scene, {60, 0.6f, 0}, 0.2f);
    for (int i = 0; i < 10; ++i) scene.RunFrame(0.05f);
    EXPECT_EQ(creater.bots.size(), 1u) << "the place stays taken by the first bot's car";
    creater.Unsubscribe();
    creater.Destroy();
    EXPECT_EQ(Alive(creater), 0) << "the spawner's bots go back to their pool with it";
}
