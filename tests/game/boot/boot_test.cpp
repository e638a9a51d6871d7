// The game's start-up on the content the build made: what it leaves ready before the first
// level is laid (the audio pools, the masked pools), exercised as the game uses them.
#include "game/boot/boot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeinfo>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/testing/alloc_counter.h"
#include "engine/ui/sprites.h"
#include "framework/audio/audio_nodes.h"
#include "framework/audio/music.h"
#include "framework/audio/reference.h"
#include "framework/audio/sound.h"
#include "framework/managers/pools_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialization_config.h"
#include "framework/serialization/serialized_block_data.h"

namespace {

namespace fs = std::filesystem;
using Tolvar::Managers::PoolsManager;

struct GameBoot : ::testing::Test {
    fs::path prefs = fs::temp_directory_path() / ("tolvar-boot-" + std::to_string(::getpid()) + ".sqlite");
    Engine::Scene scene;
    void SetUp() override {
        Engine::Prefs::Open(prefs.string());  // never the player's own store
        Tolvar::Application::Boot(scene);
    }
    void TearDown() override {
        Engine::Prefs::Reset();
        fs::remove(prefs);
    }
    template <class T>
    static bool HandedOutBy(const Tolvar::Audio::Entities::Node* node) {
        const auto& out = PoolsManager::GetPool(typeid(T)).GetActiveElements();
        return std::find(out.begin(), out.end(), node) != out.end();
    }
};

// Images and the desktop dialogs ask for sprites by name: every shipped one answers after boot.
TEST_F(GameBoot, TheShippedSpritesAreKnownToTheInterfaceByName) {
    for (const char* name : {"Panel", "ButtonGreen", "ButtonGrey"})
        EXPECT_NE(Engine::Sprites::Find(name), nullptr) << name;
}

TEST_F(GameBoot, PlaysSoundsAndMusicFromTheShippedTemplates) {
    Tolvar::Audio::Reference coin;
    coin.clipPath = "Audio/Coin";
    coin.outputPath = "Sounds";
    Tolvar::Audio::Entities::Node* sound = Tolvar::Sound::Play(coin, false);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(HandedOutBy<Tolvar::Audio::Entities::Sound>(sound));
    EXPECT_TRUE(sound->Source().IsPlaying());
    EXPECT_EQ(sound->Source().SpatialBlend(), 0.0f);

    Tolvar::Audio::Reference crash = coin;
    crash.clipPath = "Audio/Crash";
    crash.spatial = true;
    Tolvar::Audio::Entities::Node* spatial = Tolvar::Sound::Play(crash, false);
    ASSERT_NE(spatial, nullptr);
    EXPECT_TRUE(HandedOutBy<Tolvar::Audio::Entities::SoundSpatial>(spatial));
    EXPECT_EQ(spatial->Source().SpatialBlend(), 1.0f);

    Tolvar::Audio::Reference theme;
    theme.clipPath = "Audio/Music";
    theme.outputPath = "Music";
    Tolvar::Audio::Entities::Node* music = Tolvar::Music::Play(theme, true);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(HandedOutBy<Tolvar::Audio::Entities::Music>(music));
    EXPECT_TRUE(music->Source().IsPlaying());
    EXPECT_TRUE(music->Source().Loop());
    Tolvar::Music::Stop();
    EXPECT_FALSE(HandedOutBy<Tolvar::Audio::Entities::Music>(music));
}

TEST_F(GameBoot, MaskedPoolsAreFilledBeforeTheFirstBlockIsBuilt) {
    const auto& configured = Tolvar::SerializationConfigManager::GetComponentsMasksData();
    ASSERT_FALSE(configured.empty());
    // Start-up made every holder with its objects (at least the configured count: loading the
    // blocks sizes each pool for what they hold); nothing has asked the pools for anything yet.
    for (const auto& entry : configured) {
        SCOPED_TRACE(entry.mask);
        const Engine::SceneObject* holder = scene.Find("masked_pool_" + entry.mask);
        ASSERT_NE(holder, nullptr);
        EXPECT_GE(holder->GetTransform().ChildCount(), entry.startElementsCount);
        EXPECT_EQ(static_cast<size_t>(holder->GetTransform().ChildCount()),
                  Tolvar::MaskedPoolsManager::GetPool(entry.mask).Waiting());
    }

    auto* data = Engine::Resources::Load<Tolvar::SerializedBlockData>("Data/Blocks/Base/Block.1");
    ASSERT_NE(data, nullptr);
    data->Initialize();
    // The first build only takes what start-up made: no new scene object, and no more heap work
    // than a second block built beside it, whose objects are just as fresh from the pools.
    const size_t objects = scene.ObjectCount();
    const Engine::Testing::AllocScope first;
    Tolvar::PoolableBlock* block = Tolvar::PoolableBlock::Create(*data);
    const uint64_t firstAllocations = first.Allocations();
    EXPECT_EQ(scene.ObjectCount(), objects);
    const Engine::Testing::AllocScope second;
    Tolvar::PoolableBlock* beside = Tolvar::PoolableBlock::Create(*data);
    EXPECT_LE(firstAllocations, second.Allocations());
    EXPECT_EQ(scene.ObjectCount(), objects);
    block->Destroy();
    beside->Destroy();
}

}  // namespace
