// The framework AudioManager: music pauses for adverts and, when asked, for the background,
// and only music it paused resumes; the switches are announced once the application started.
#include "framework/managers/audio_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "audio_fixture.h"
#include "framework/managers/storage_manager.h"

using namespace AudioTest;
using Tolvar::Events;
using Tolvar::Music;
using Tolvar::Sound;
using Tolvar::Managers::AudioManager;
using Tolvar::Managers::StorageManager;

namespace {

// Kept outside the fixture because the handlers are plain function pointers and cannot capture it.
// Names are appended in call order, each with a trailing space that the expected strings must
// include.
std::string heard;

class AudioLifecycle : public AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        AudioManager::Initialize();
        heard.clear();
        Events::MusicEnabled += +[] { heard += "MusicEnabled "; };
        Events::MusicPaused += +[] { heard += "MusicPaused "; };
        Events::MusicResumed += +[] { heard += "MusicResumed "; };
        Events::SoundEnabled += +[] { heard += "SoundEnabled "; };
    }
};

}  // namespace

TEST_F(AudioLifecycle, AnAdvertPausesAndResumesMusicWithoutSavingThePause) {
    // Switching off and on leaves a stored 0 to compare with; the reads below default to -1, so a
    // missing value cannot pass for it.
    Music::ChangeState(Music::State::Disabled);
    Music::ChangeState(Music::State::Enabled);  // stored 0
    auto* theme = Music::Play(Clip("Audio/Sounds/two"), true);
    // Drops what the switching above announced, leaving the advert's own events for the final
    // comparison.
    heard.clear();

    Events::AdShowed.Call();
    EXPECT_EQ(Music::GetState(), Music::State::Paused);
    EXPECT_TRUE(theme->source->IsPaused());
    EXPECT_EQ(StorageManager::GetInt("states.music", -1), 0);
    // Twenty frames with the music paused, to show that the node is not given up as finished while
    // it makes no progress.
    Run(1.0f);
    EXPECT_TRUE(theme->isCreated);

    Events::AdHidden.Call();
    EXPECT_EQ(Music::GetState(), Music::State::Enabled);
    EXPECT_TRUE(theme->source->IsPlaying());
    EXPECT_EQ(StorageManager::GetInt("states.music", -1), 0);
    EXPECT_EQ(heard, "MusicPaused MusicResumed ") << "resumed, not enabled";
}

TEST_F(AudioLifecycle, OnlyMusicThatWasOnPausesAndOnlyPausedMusicResumes) {
    using S = Music::State;
    // The flag of ApplicationPaused decides the background case: true takes Enabled to Paused,
    // false leaves it Enabled. Disabled stays Disabled under all four events, so neither a return
    // from the background nor the end of an advert turns on music the player switched off.
    const struct {
        const char* name;
        S from;
        void (*call)();
        S to;
    } cases[] = {
        {"background with audio", S::Enabled, [] { Events::ApplicationPaused.Call(true); }, S::Paused},
        {"background from the director", S::Enabled, [] { Events::ApplicationPaused.Call(false); },
         S::Enabled},
        {"background while off", S::Disabled, [] { Events::ApplicationPaused.Call(true); }, S::Disabled},
        {"back from the background", S::Paused, [] { Events::ApplicationResumed.Call(); }, S::Enabled},
        {"back while off", S::Disabled, [] { Events::ApplicationResumed.Call(); }, S::Disabled},
        {"advert while off", S::Disabled, [] { Events::AdShowed.Call(); }, S::Disabled},
        {"advert over while off", S::Disabled, [] { Events::AdHidden.Call(); }, S::Disabled},
        {"advert over while on", S::Enabled, [] { Events::AdHidden.Call(); }, S::Enabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the starting state in place for every row, so no row depends on how the one before
        // it ended.
        Music::SetState(c.from);
        c.call();
        EXPECT_EQ(Music::GetState(), c.to);
    }
}

TEST_F(AudioLifecycle, ApplicationStartedAnnouncesTheSwitchesThatAreOn) {
    // Covers all four combinations of the two switches. With both on, music is announced before
    // sound, and the exact string comparison makes that order part of the check; a switch that is
    // off adds nothing.
    const struct {
        Sound::State sound;
        Music::State music;
        const char* events;
    } cases[] = {
        {Sound::State::Enabled, Music::State::Enabled, "MusicEnabled SoundEnabled "},
        {Sound::State::Disabled, Music::State::Enabled, "MusicEnabled "},
        {Sound::State::Enabled, Music::State::Disabled, "SoundEnabled "},
        {Sound::State::Disabled, Music::State::Disabled, ""},
    };
    for (const auto& c : cases) {
        Sound::SetState(c.sound);
        Music::SetState(c.music);
        // Cleared after the states are set, so that anything those calls announce is not counted
        // as coming from ApplicationStarted.
        heard.clear();
        Events::ApplicationStarted.Call();
        EXPECT_EQ(heard, c.events);
    }
}
