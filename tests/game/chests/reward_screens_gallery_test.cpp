// The reward rooms drawn offscreen on a phone-sized view, one picture each (written beside the
// build as chests_<name>.png, to be looked at): the chests popup before and after the free chest,
// the lucky box dropped at the finish with its screen, closed and burst open. And what the popup
// draws into its textures: the 3D chests, opening with their lids, and the next car as the best
// reward, on the panel and in the chest that held it.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "framework/serialization/poolable_block.h"
#include "framework/services/adverts/adverts.h"
#include "framework/services/desktop_bindings.h"
#include "game/entities/chests/chest_renderer.h"
#include "game/entities/chests/lucky_box.h"
#include "game/entities/particles/particle_family.h"
#include "game/entities/ui/extended_button.h"
#include "game/events/events.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/data_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/models_renderer_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/states_manager.h"
#include "game/popups/chest_button.h"
#include "game/popups/chests.h"
#include "game/screens/lucky_box_screen.h"
#include "tests/game/game_fixture.h"

namespace {

using namespace Tolvar::Application;
using Managers::StatesManager;

class RewardScreensGallery : public GameTest::BootedGame {
protected:
    void SetUp() override {
        Engine::PlatformOptions o;
        o.width = 540;
        o.height = 960;
        ASSERT_TRUE(platform.Create(o, Engine::PlatformMode::Offscreen)) << platform.Error();
        BootedGame::SetUp();
        ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
        Tolvar::Incentivized::ResetForTests();
        Tolvar::Incentivized::isAvailable += [](const std::string&) { return true; };
        Tolvar::Incentivized::show +=
            [](const std::string&, Tolvar::Incentivized::Completion done) { done(true); };
        // Past the loading screen.
        for (int i = 0; i < 60 * 20 && StatesManager::currentState != StatesManager::State::Menu; ++i)
            scene.RunFrame(1.0f / 60);
        Seconds(1.0f);
    }
    void TearDown() override {
        Tolvar::Incentivized::ResetForTests();
        BootedGame::TearDown();
        Tolvar::Desktop::Configure({});
    }
    // No consent dialog nor house adverts over the pictures.
    void BeforeBoot() override {
        Tolvar::Desktop::Options services;
        services.adverts = false;
        Tolvar::Desktop::Configure(services);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) scene.RunFrame(1.0f / 60);
    }
    // Frames drawn as well, so the cameras aiming at textures draw into them.
    void DrawnSeconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) {
            scene.RunFrame(1.0f / 60);
            renderer.RenderFrame(scene, &scene.FindSystem<Engine::UiSystem>()->DrawList(), 540, 960);
        }
    }
    struct Drawing {
        float covered = 0;  // the share of pixels drawn over the clear background
        size_t colours = 0;
        Engine::Texture pixels;
    };
    static Drawing Read(const Engine::RenderTexture& texture) {
        Drawing d;
        EXPECT_TRUE(texture.ReadPixels(d.pixels));
        std::set<uint32_t> colours;
        size_t drawn = 0;
        for (size_t i = 0; i + 3 < d.pixels.pixels.size(); i += 4) {
            const uint8_t* p = &d.pixels.pixels[i];
            if (p[3] < 128)
                continue;
            ++drawn;
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
        d.covered = static_cast<float>(drawn) / static_cast<float>(d.pixels.pixels.size() / 4);
        d.colours = colours.size();
        return d;
    }
    // The share of pixels that differ between two drawings.
    static float Changed(const Drawing& a, const Drawing& b) {
        size_t changed = 0;
        for (size_t i = 0; i + 3 < a.pixels.pixels.size() && i + 3 < b.pixels.pixels.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 4; ++c) d += std::abs(a.pixels.pixels[i + c] - b.pixels.pixels[i + c]);
            if (d > 40)
                ++changed;
        }
        return static_cast<float>(changed) / static_cast<float>(a.pixels.pixels.size() / 4);
    }
    std::uintmax_t Picture(const std::string& name) {
        renderer.RenderFrame(scene, &scene.FindSystem<Engine::UiSystem>()->DrawList(), 540, 960);
        const auto path = std::filesystem::path(TOLVAR_BINARY_DIR) / ("chests_" + name + ".png");
        EXPECT_TRUE(renderer.SaveScreenshot(path.string()));
        return std::filesystem::file_size(path);
    }
    template <class T>
    T& Live() {
        std::vector<T*> all;
        scene.FindComponents(all, true);
        for (T* t : all)
            if (t->Object().Name().find("(template)") == std::string::npos)
                return *t;
        ADD_FAILURE() << "no live copy";
        return *all.front();
    }
    static void Tap(Tolvar::Entities::Button& button) {
        const Engine::PointerEventData data;
        button.OnPointerDown(data);
        button.OnPointerUp(data);
        button.OnPointerClick(data);
    }

    Engine::Platform platform;
    Engine::RenderSystem renderer;
};

TEST_F(RewardScreensGallery, TheChestsPopupAndTheLuckyBoxDrawOnAPhoneView) {
    StatesManager::ChangeState(StatesManager::State::ChestRoom);
    Seconds(5.0f);
    EXPECT_GT(Picture("popup"), 1000u);
    Popups::Chests& popup = Live<Popups::Chests>();
    Tap(*popup.chestButtons[0]);
    Seconds(0.45f);
    EXPECT_GT(Picture("opening"), 1000u);
    Seconds(4.0f);
    EXPECT_GT(Picture("opened"), 1000u);

    // The lucky box on the finish block, framed by the camera's lucky box view.
    Managers::LevelsManager::currentLevelIndex = 5;
    Tolvar::PoolableBlock::Create({0, 0, 0}, *Managers::DataManager::GetData("blocks.finish").at(0));
    Managers::LuckyBoxManager::SpawnLuckyBox();
    StatesManager::ChangeState(StatesManager::State::LuckyBox);
    Seconds(3.0f);
    EXPECT_GT(Picture("lucky_box"), 1000u);
    Tap(*Live<Screens::LuckyBox>().acceptButton);
    Seconds(0.15f);
    EXPECT_GT(Picture("lucky_box_burst"), 1000u);
    Seconds(0.45f);
    EXPECT_GT(Picture("lucky_box_open"), 1000u);
}

TEST_F(RewardScreensGallery, TheChestsAreDrawnIn3DAndTheNextCarAsTheBestReward) {
    using Managers::ChestRewardsManager;
    using Managers::SkinManager;
    // The third popup offers the next car (every third one does while cars are left).
    ChestRewardsManager::openedChestsCount = 2;
    const int32_t nextCar = SkinManager::GetNextUnlockCarDataIndex();
    ASSERT_FALSE(SkinManager::IsAllSkinsUnlocked());
    // The car is drawn once, at the first frame the popup shows.
    StatesManager::ChangeState(StatesManager::State::ChestRoom);
    DrawnSeconds(0.1f);
    Seconds(4.7f);
    DrawnSeconds(0.2f);
    Popups::Chests& popup = Live<Popups::Chests>();
    ASSERT_EQ(ChestRewardsManager::GetBestReward().type, ChestReward::Type::Skin);
    ASSERT_NE(popup.bestRewardSkinTexture, nullptr);
    EXPECT_EQ(popup.bestRewardSkinImage->texture, &popup.bestRewardSkinTexture->ColorTexture());
    const Drawing car = Read(*popup.bestRewardSkinTexture);
    EXPECT_GT(car.covered, 0.05f) << "the car stands out from the clear background";
    EXPECT_LT(car.covered, 0.9f);
    EXPECT_GT(car.colours, 20u) << "a lit model, not a flat patch";
    EXPECT_GT(Picture("best_car"), 1000u);

    // Each chest is drawn into its own texture, and its lid rises as it opens.
    std::vector<Drawing> closed;
    for (Entities::ChestButton* chest : popup.chestButtons) {
        EXPECT_EQ(chest->chestImage->texture, &chest->chestTexture->ColorTexture());
        closed.push_back(Read(*chest->chestTexture));
        EXPECT_GT(closed.back().covered, 0.05f);
        EXPECT_GT(closed.back().colours, 8u);
    }
    EXPECT_NE(popup.chestButtons[0]->chestTexture, popup.chestButtons[1]->chestTexture);
    // This chest holds the car.
    Entities::ChestButton& chest = *popup.chestButtons[1];
    chest.SetReward(ChestRewardsManager::GetBestReward());
    Tap(chest);
    DrawnSeconds(0.1f);
    Seconds(0.3f);
    DrawnSeconds(0.1f);
    const Drawing opening = Read(*chest.chestTexture);
    EXPECT_NEAR(chest.chestCapRotation, -50, 25) << "the lid is on its way up";
    EXPECT_GT(Changed(closed[1], opening), 0.05f);
    EXPECT_GT(Picture("chest_lid"), 1000u);

    // The won car in the chest's own picture.
    Seconds(2.8f);
    DrawnSeconds(0.2f);
    EXPECT_EQ(SkinManager::GetNextUnlockCarDataIndex(), nextCar + 1);
    EXPECT_TRUE(chest.receivedRewardSkinParent->Object().ActiveInHierarchy());
    const Drawing won = Read(*chest.rewardSkinTexture);
    EXPECT_GT(won.covered, 0.05f);
    EXPECT_GT(won.colours, 20u);
    EXPECT_GT(Picture("won_car"), 1000u);
}

TEST_F(RewardScreensGallery, TheLuckyBoxBurstsWithItsPooledParticle) {
    Managers::LevelsManager::currentLevelIndex = 5;
    Tolvar::PoolableBlock::Create({0, 0, 0}, *Managers::DataManager::GetData("blocks.finish").at(0));
    Managers::LuckyBoxManager::SpawnLuckyBox();
    Entities::LuckyBox* box = Managers::LuckyBoxManager::luckyBox;
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->explosionParticle, nullptr);
    Engine::ParticleSystem& burst = *box->explosionParticle;
    EXPECT_NE(burst.Object().GetComponent<Entities::ParticleLuckyBox>(), nullptr) << "from its pool";
    const Engine::Vector3 at = box->GetTransform().Position() + box->boxExplosionPoint;
    EXPECT_LT(Engine::Vector3::Distance(burst.GetTransform().Position(), at), 0.01f);
    Seconds(1.0f);
    EXPECT_EQ(burst.ParticleCount(), 0) << "quiet until the box is opened";
    box->Open();
    Seconds(0.1f);
    EXPECT_GT(burst.ParticleCount(), 40);
    Seconds(2.0f);
    EXPECT_EQ(burst.ParticleCount(), 0) << "one burst, then gone";
}

}  // namespace

namespace {

// A chest's texture that goes (its popup destroyed) is no longer drawn into, and its renderer
// serves the next new texture instead of standing idle.
TEST_F(RewardScreensGallery, AChestTextureLetGoIsNoLongerDrawnAndItsRendererIsReused) {
    using Managers::ModelsRendererManager;
    Engine::RenderTexture first(64, 64), second(64, 64);
    ModelsRendererManager::RenderChest(&first, {}, {1, 1, 1}, 0);
    Entities::ChestRenderer* renderer = ModelsRendererManager::GetChestRenderer(&first);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->Target(), &first);
    EXPECT_TRUE(renderer->IsDrawing());
    ModelsRendererManager::ReleaseChestTexture(&first);
    EXPECT_EQ(renderer->Target(), nullptr);
    EXPECT_FALSE(renderer->IsDrawing());
    EXPECT_EQ(ModelsRendererManager::GetChestRenderer(&second), renderer);
}

}  // namespace
