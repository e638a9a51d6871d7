// The bot spawner placed on blocks: a bot at once, then one every interval, until the finish.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "game/entities/block_entities.h"
#include "game/events/events.h"

using Tolvar::Application::Entities::Creater;

namespace {

int spawned = 0;
void CountSpawn(Creater&) {
    ++spawned;
}

using Spawner = GameTest::BootedGame;

}  // namespace

TEST_F(Spawner, SpawnsEveryIntervalUntilTheFinish) {
    Creater::spawnBot = &CountSpawn;
    Engine::SceneObject& o = scene.CreateObject("creater");
    Creater& creater = o.AddComponent<Creater>();
    creater.interval = 1.0f;
    creater.Create(true);
    creater.Subscribe();
    for (int i = 0; i < 50; ++i) scene.RunFrame(0.05f);  // 2.5 s
    EXPECT_EQ(spawned, 3) << "at 0, 1 and 2 seconds";
    Tolvar::Application::Events::FinishState.Call();
    for (int i = 0; i < 60; ++i) scene.RunFrame(0.05f);
    EXPECT_EQ(spawned, 3) << "the finish stops it";
    creater.Unsubscribe();
    Creater::spawnBot = nullptr;
}
