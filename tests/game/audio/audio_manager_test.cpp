// The game AudioManager: every frame the mixer's exposed pitch follows the global time scale,
// so sounds routed through the mixer slow down with the game.
#include "game/managers/audio_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resource_error.h"
#include "engine/resources/resources.h"
#include "engine/testing/alloc_counter.h"
#include "framework/director/director.h"
#include "framework/events/events.h"

using Tolvar::Application::Managers::AudioManager;
namespace fs = std::filesystem;

namespace {

class GameAudio : public ::testing::Test {
protected:
    // The process id keeps parallel runs apart. The Audio folder must exist before WriteMixer, as
    // an output stream does not create directories.
    void SetUp() override {
        Engine::Time::Reset();
        root = fs::temp_directory_path() / ("tolvar-game-audio-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Audio");
        Engine::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        // The time scale is global, so the last value a test set would otherwise carry over into
        // the next one.
        Engine::Time::SetTimeScale(1.0f);
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it.
    void WriteMixer(const std::string& text) const { std::ofstream(root / "Audio/Mixer.json") << text; }

    fs::path root;
    Engine::Scene scene;
};

// The exposed pitch belongs to Master, while the test's source plays through Sounds, so the change
// has to reach that group too.
constexpr const char* mixerText = R"({"groups": [{"name": "Master"}, {"name": "Sounds"}],
    "exposed": [{"name": "pitch", "group": "Master", "property": "pitch"}]})";

}  // namespace

TEST_F(GameAudio, MixerPitchFollowsTheTimeScaleEveryFrame) {
    WriteMixer(mixerText);
    AudioManager::Initialize();
    ASSERT_NE(AudioManager::mixer, nullptr);
    // Loading the path again gives the same object, so a change made through either pointer is
    // seen by both.
    EXPECT_EQ(AudioManager::mixer,
              Engine::Resources::Load<Engine::AudioMixer>(AudioManager::audioMixerFilePath));
    scene.EmplaceSystem<Engine::AudioSystem>();
    scene.CreateObject("director").AddComponent<Tolvar::Directors::Director>();

    // A 10 s clip routed through the mixer, at a pitch of its own.
    auto clip = std::make_unique<Engine::AudioClip>(1000, 1, std::vector<int16_t>(10000));
    auto& source = scene.CreateObject("engine").AddComponent<Engine::AudioSource>();
    source.SetClip(clip.get());
    source.SetPitch(1.2f);
    source.SetOutputGroup(AudioManager::mixer->FindGroup("Sounds"));
    source.Play();

    // Half a second at each scale moves the source 0.6 × (1 + 0.5 + 0.25 + 0 + 2) = 2.25 s in all,
    // so the 10 s clip never runs out.
    for (const float scale : {1.0f, 0.5f, 0.25f, 0.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Engine::Time::SetTimeScale(scale);
        const float before = source.Time();
        for (int i = 0; i < 10; ++i) scene.RunFrame(0.05f);  // half a second
        // No scale in the list is negative, so a value left unwritten could not pass for a right
        // one.
        float pitch = -1.0f;
        ASSERT_TRUE(AudioManager::mixer->GetFloat(AudioManager::pitchKeyName, pitch));
        EXPECT_FLOAT_EQ(pitch, scale);
        EXPECT_FLOAT_EQ(source.EffectivePitch(), 1.2f * scale);
        // At scale 0.5 this expects 0.5 × 1.2 × 0.5 = 0.3 s: the scale counts once, through the
        // pitch, and not again through the frame time. The tolerance is just over one frame at
        // scale 1, 0.05 × 1.2 = 0.06 s.
        EXPECT_NEAR(source.Time() - before, 0.5f * 1.2f * scale, 0.07f);
    }
    // Measured after fifty frames, so work done only on first use is not counted.
    Engine::Testing::AllocScope scope;
    scene.RunFrame(0.05f);
    EXPECT_EQ(scope.Allocations(), 0u) << "a frame of bending allocates nothing";
}

TEST_F(GameAudio, MixerProblemsAreReportedWithoutStoppingPlay) {
    const struct {
        const char* name;
        const char* text;  // nullptr: no mixer file
        const char* logged;
    } cases[] = {
        {"no mixer", nullptr, "no mixer at Audio/Mixer"},
        {"no pitch parameter", R"({"groups": [{"name": "Master"}]})", "exposes no parameter 'pitch'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager and the resource cache both outlive a case. They are emptied, the file
        // replaced and the folder scanned again before Initialize, so each case starts from its
        // own mixer file or from none.
        AudioManager::ResetForTests();
        Engine::Resources::UnloadAll();
        fs::remove(root / "Audio/Mixer.json");
        if (c.text)
            WriteMixer(c.text);
        Engine::Resources::Rescan();
        // Drops earlier messages, so the text searched for must come from this Initialize.
        Engine::Log::ClearCaptured();
        AudioManager::Initialize();
        EXPECT_NE(Engine::Log::Captured().find(c.logged), std::string::npos) << Engine::Log::Captured();
        Engine::Time::SetTimeScale(0.5f);
        Tolvar::Events::Update.Call();  // harmless
    }
}

// Unlike a missing mixer, a malformed one makes Initialize throw. Groups are numbered from 0, so
// the entry with the unknown parent, Sounds, is groups[1].
TEST_F(GameAudio, MalformedMixerFailsNamingTheFileAndField) {
    WriteMixer(R"({"groups": [{"name": "Master"}, {"name": "Sounds", "parent": "Nowhere"}]})");
    try {
        AudioManager::Initialize();
        FAIL() << "expected a ResourceError";
    } catch (const Engine::ResourceError& error) {
        EXPECT_NE(std::string(error.what()).find("Mixer.json"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("groups[1].parent"), std::string::npos) << error.what();
    }
}
