// The look of a level on the shipped content: every reset applies the level's scheme (ambient,
// fog, the scene light, the clear colour, the shared materials, the world bend), the store its
// own until the next reset, and every reset first returns the game's elements and drivers to
// their pools.
#include "game/managers/schemes_manager.h"
#include "../game_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_globals.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/scenes_manager.h"
#include "game/entities/coin/coin.h"
#include "game/entities/environment/scene_light.h"
#include "game/managers/states_manager.h"

namespace {

using namespace Tolvar::Application;
using Managers::SchemesManager;
using Managers::StatesManager;

// Compares within a small tolerance because the colours may pass through float arithmetic on their
// way. Alpha is left out, so two colours that differ only there count as the same.
bool Same(Engine::Color a, Engine::Color b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f;
}

// Checks one scheme against every place the look ends up in: the render settings, the scene light,
// the camera, two shared materials and a shader global. The tests change the state or run a reset,
// then call it with the scheme they expect.
class SchemesOnTheShippedContent : public GameTest::BootedGame {
protected:
    // The label tells which stage failed, as one test calls this several times. A failed ASSERT
    // leaves this helper only, which is enough to protect the dereferences after it, but the
    // calling test carries on.
    void ExpectLook(const Settings::Scheme& s, const char* when) {
        EXPECT_TRUE(Same(Engine::RenderSettings::fogColor, s.fogColor)) << when;
        EXPECT_TRUE(Same(Engine::RenderSettings::ambientSkyColor, s.skyColor)) << when;
        EXPECT_TRUE(Engine::RenderSettings::fog) << when;
        // The fog distance and the world bend are not taken from the scheme: they are compared
        // with the defaults of a fresh Look.
        EXPECT_EQ(Engine::RenderSettings::fogEndDistance, SchemesManager::Look{}.fogEndDistance) << when;
        ASSERT_NE(Managers::SceneManager::light, nullptr) << "the sun template carries the scene light";
        const Engine::Light* sun = Managers::SceneManager::light->GetLight();
        ASSERT_NE(sun, nullptr);
        EXPECT_TRUE(Same(sun->color, s.directionalLightColor)) << when;
        EXPECT_FLOAT_EQ(sun->intensity, s.directionalIntensity) << when;
        const Engine::Camera* camera = Tolvar::Managers::CameraManager::camera->GetCamera();
        // The clear colour has to equal the fog colour, so that geometry fading out in the
        // distance merges with the background.
        EXPECT_TRUE(Same(camera->backgroundColor, s.fogColor)) << when;
        EXPECT_TRUE(
            Same(Engine::Resources::Load<Engine::Material>("Materials/Road")->MainColor(), s.platformsColor))
            << when;
        EXPECT_TRUE(Same(Engine::Resources::Load<Engine::Material>("Materials/Tree")->MainColor(),
                         s.treesEnvironmentColor))
            << when;
        EXPECT_NEAR(Engine::Shader::GetGlobalVector("_WorldBend").y, SchemesManager::Look{}.worldBend.y, 1e-6)
            << when;
    }
};

TEST_F(SchemesOnTheShippedContent, StoreAndBackToTheLevelsScheme) {
    Tolvar::Events::RequestReset();
    // The same pointer serves for the last check too, which holds because no level is won in
    // between and the next reset therefore picks the same scheme.
    const Settings::Scheme* level = SchemesManager::GetCurrentScheme();
    ASSERT_NE(level, nullptr);
    ExpectLook(*level, "after the reset");
    ASSERT_FALSE(Same(level->fogColor, SchemesManager::storeScheme.fogColor))
        << "the two must differ to tell";

    // The change of state alone applies the store's look; no reset runs here.
    StatesManager::ChangeState(StatesManager::State::Store);
    ExpectLook(SchemesManager::storeScheme, "in the store");

    Tolvar::Events::RequestReset();
    ExpectLook(*level, "after the next reset");
}

TEST_F(SchemesOnTheShippedContent, EveryResetReturnsTheElementsToTheirPools) {
    Tolvar::Events::RequestReset();
    auto& coins = Tolvar::Managers::PoolsManager::GetPool(typeid(Entities::Coin));
    // Taken straight from the pool, so nothing but the reset's sweep of the pools can return it.
    Tolvar::Entities::Node* loose = coins.Create();
    ASSERT_TRUE(loose->isCreated);
    Tolvar::Events::RequestReset();
    // Reading the node after its return works because the pool keeps it for reuse and only clears
    // its created flag.
    EXPECT_FALSE(loose->isCreated);
}

}  // namespace
