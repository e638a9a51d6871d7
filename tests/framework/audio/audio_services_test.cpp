// The Sound and Music services: switches, their persistence across a reload of the store and
// their defaults, what a switched-off service hands out, and what each state change does to
// the nodes in play and to the events.
#include <gtest/gtest.h>

#include <string>

#include "audio_fixture.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"

using namespace AudioTest;
using Tolvar::Music;
using Tolvar::Sound;
using Tolvar::Managers::StorageManager;
namespace AudioEntities = Tolvar::Audio::Entities;

namespace {

// Global because the handlers are lambdas without captures, turned into plain function pointers by
// the leading +, and so can't carry a buffer of their own. Each name ends in a space, which lets a
// sequence be compared as one string, such as "MusicDisabled MusicStopped ".
std::string heard;  // the audio events called, in order

void Listen() {
    heard.clear();
    using Tolvar::Events;
    Events::SoundEnabled += +[] { heard += "SoundEnabled "; };
    Events::SoundDisabled += +[] { heard += "SoundDisabled "; };
    Events::MusicEnabled += +[] { heard += "MusicEnabled "; };
    Events::MusicDisabled += +[] { heard += "MusicDisabled "; };
    Events::MusicPaused += +[] { heard += "MusicPaused "; };
    Events::MusicResumed += +[] { heard += "MusicResumed "; };
    Events::MusicStopped += +[] { heard += "MusicStopped "; };
}

// The fallback of -1 matches no state, so a missing key can be told apart from a stored 0
// (Enabled) or 1 (Disabled).
int Stored(const char* key) {
    return StorageManager::GetInt(key, -1);
}

// Adds two things to the audio world: a record of the audio events and a way to restart both
// services on the same stored data.
class AudioServices : public AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        Listen();
    }
    // As the next process start would: a fresh store read from the file, fresh services.
    void Reload() {
        // The order matters: the store is closed before the services are reset and opened again
        // before they are initialised, so what they read next comes from the file and not from
        // memory. ApplicationLoaded comes last, once both services are initialised.
        Engine::Prefs::Close();
        Sound::ResetForTests();
        Music::ResetForTests();
        Engine::Prefs::Open(PrefsPath());
        Music::Initialize();
        Sound::Initialize();
        Tolvar::Events::ApplicationLoaded.Call();
    }
};

}  // namespace

// Covers the four on/off pairs, so one switch saved under the other's key, or both saved together,
// would show in the mixed rows.
TEST_F(AudioServices, SwitchesSurviveAReloadOfTheStore) {
    const struct {
        Sound::State sound;
        Music::State music;
    } cases[] = {
        {Sound::State::Disabled, Music::State::Disabled},
        {Sound::State::Enabled, Music::State::Disabled},
        {Sound::State::Disabled, Music::State::Enabled},
        {Sound::State::Enabled, Music::State::Enabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.sound)) + "/" +
                     std::to_string(static_cast<int>(c.music)));
        // Through the player's own switch operations, from the opposite state.
        Sound::SetState(c.sound == Sound::State::Enabled ? Sound::State::Disabled : Sound::State::Enabled);
        // Starting from the opposite state makes the ChangeState below a real change. A change to
        // the state already held writes nothing, so the key might otherwise not be there to read
        // back.
        Music::SetState(c.music == Music::State::Enabled ? Music::State::Disabled : Music::State::Enabled);
        Sound::ChangeState(c.sound);
        Music::ChangeState(c.music);
        Reload();
        EXPECT_EQ(Sound::GetState(), c.sound);
        EXPECT_EQ(Music::GetState(), c.music);
        // The getters alone wouldn't prove a save, since Enabled is also what a missing key can
        // give by default. The raw stored number settles it.
        EXPECT_EQ(Stored("states.sound"), static_cast<int>(c.sound));
        EXPECT_EQ(Stored("states.music"), static_cast<int>(c.music));
    }
}

// Each row turns the two flags of the settings file into starting states. In the last row music is
// on in the file, but the availability check answers false and wins, so the state is Disabled.
TEST_F(AudioServices, NewPlayerDefaultsComeFromTheSettingsFile) {
    const struct {
        bool soundOn, musicOn;
        bool musicAvailable;
        Sound::State sound;
        Music::State music;
    } cases[] = {
        {true, true, true, Sound::State::Enabled, Music::State::Enabled},
        {false, true, true, Sound::State::Disabled, Music::State::Enabled},
        {true, false, true, Sound::State::Enabled, Music::State::Disabled},
        {true, true, false, Sound::State::Enabled, Music::State::Disabled},  // the device says no music
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("sound ") + (c.soundOn ? "on" : "off") + ", music " +
                     (c.musicOn ? "on" : "off") + (c.musicAvailable ? "" : ", unavailable"));
        // Each row needs its own settings file, so the loaded settings and resources are dropped
        // before the new file is written and found by the rescan. The store is cleared too,
        // because a saved switch would hide the default.
        Tolvar::Managers::SettingsManager::ResetForTests();
        Engine::Resources::UnloadAll();
        WriteSettings(c.soundOn, c.musicOn);
        Engine::Resources::Rescan();
        StorageManager::Clear();
        Reload();
        if (!c.musicAvailable) {
            Music::BindIsAvailable(+[] { return false; });
            // Reload has already called this event once, before the check was bound. Calling it
            // again lets the service take the new answer into account.
            Tolvar::Events::ApplicationLoaded.Call();
        }
        EXPECT_EQ(Sound::GetState(), c.sound);
        EXPECT_EQ(Music::GetState(), c.music);
        // Because a default isn't saved, a player who has never touched the switch still follows
        // the settings file at the next start.
        EXPECT_FALSE(StorageManager::HasKey("states.music")) << "reading saves nothing";
    }
}

// 7 is no state at all, while 2 is a real state that exists only while the program runs. Both must
// be turned down on reading, and the fixture's settings then give Enabled.
TEST_F(AudioServices, StoredValuesThisProgramNeverWritesFallBackToTheDefault) {
    StorageManager::SetInt("states.sound", 7);
    StorageManager::SetInt("states.music", 2);  // Paused is never saved
    // Writes the two values out before Reload closes the store and reads it afresh.
    StorageManager::Save();
    Reload();
    EXPECT_EQ(Sound::GetState(), Sound::State::Enabled);
    EXPECT_EQ(Music::GetState(), Music::State::Enabled);
}

// Each refusal has to happen before a node is taken. Creating one and handing it straight back
// would return null as well, but could make a pool grow.
TEST_F(AudioServices, SwitchedOffServicesPlayNothingAndTakeNothingFromThePools) {
    const struct {
        const char* name;
        Sound::State sound;
        Music::State music;
        bool spatial;
        bool music_;
    } cases[] = {
        {"sound Disabled", Sound::State::Disabled, Music::State::Enabled, false, false},
        {"sound Disabled, spatial", Sound::State::Disabled, Music::State::Enabled, true, false},
        {"music Disabled", Sound::State::Enabled, Music::State::Disabled, false, true},
        {"music Paused", Sound::State::Enabled, Music::State::Paused, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sound::SetState(c.sound);
        Music::SetState(c.music);
        const auto reference = Clip("Audio/Sounds/one", 0.0f, c.spatial);
        // The three forms of Play are tried in turn: with a loop flag, with a pitch, and with
        // pitch, volume and loop. The literal's type picks the form, true for the loop flag and
        // 1.0f for the pitch, so each form has to check the switch.
        AudioEntities::Node* node = c.music_ ? Music::Play(reference, true) : Sound::Play(reference, true);
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(c.music_ ? Music::Play(reference, 1.0f) : Sound::Play(reference, 1.0f), nullptr);
        EXPECT_EQ(
            c.music_ ? Music::Play(reference, 1.0f, 1.0f, false) : Sound::Play(reference, 1.0f, 1.0f, false),
            nullptr);
        for (const auto& pool : Tolvar::Managers::PoolsManager::pools()) {
            EXPECT_EQ(pool->count, 0);
            // An unchanged capacity shows that no extra copy was made, which a count of zero alone
            // wouldn't reveal.
            EXPECT_EQ(pool->capacity, pool->GetReference()->GetPoolStartElementsCount());
        }
    }
}

TEST_F(AudioServices, SoundSwitchOperations) {
    const struct {
        const char* name;
        Sound::State from;
        // A plain function pointer, which the lambdas in the rows can convert to because they
        // capture nothing.
        Sound::State (*operation)();
        Sound::State to;
        const char* events;
        bool flatStopped;
    } cases[] = {
        {"ChangeState(Disabled)", Sound::State::Enabled,
         [] { return Sound::ChangeState(Sound::State::Disabled); }, Sound::State::Disabled, "SoundDisabled ",
         true},
        {"ChangeState(Enabled)", Sound::State::Disabled,
         [] { return Sound::ChangeState(Sound::State::Enabled); }, Sound::State::Enabled, "SoundEnabled ",
         false},
        {"ChangeState to the same", Sound::State::Enabled,
         [] { return Sound::ChangeState(Sound::State::Enabled); }, Sound::State::Enabled, "", false},
        {"ToggleState from Enabled", Sound::State::Enabled, [] { return Sound::ToggleState(); },
         Sound::State::Disabled, "SoundDisabled ", true},
        {"ToggleState from Disabled", Sound::State::Disabled, [] { return Sound::ToggleState(); },
         Sound::State::Enabled, "SoundEnabled ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both nodes have to start while the service is on, since a switched-off service returns
        // null.
        Sound::SetState(Sound::State::Enabled);
        AudioEntities::Node* flat = Sound::Play(Clip("Audio/Sounds/one"), true);
        AudioEntities::Node* spatial = Sound::Play(Clip("Audio/Sounds/one", 0.0f, true), true);
        // SetState changes the state but leaves the playing nodes alone. The rows starting from
        // Disabled rely on this, as they expect the flat sound to be alive at the end.
        Sound::SetState(c.from);
        // Clears the traces of the set-up, so a stored key or a recorded event can come only from
        // the operation under test.
        StorageManager::Remove("states.sound");
        heard.clear();

        EXPECT_EQ(c.operation(), c.to);
        EXPECT_EQ(Sound::GetState(), c.to);
        EXPECT_EQ(heard, c.events);
        // The first character of the events string serves as a flag. An empty string means nothing
        // changed, so the key must still be missing and read as -1; otherwise the new state must
        // have been written.
        EXPECT_EQ(Stored("states.sound"), *c.events ? static_cast<int>(c.to) : -1);
        EXPECT_EQ(flat->isCreated, !c.flatStopped);
        EXPECT_TRUE(spatial->isCreated) << "positioned sounds are left playing";
        // Looping nodes have no return timer, so a row has to stop them itself or they would play
        // on into the next one.
        flat->Stop();
        spatial->Stop();
    }
}

// The event depends on both ends of the change: reaching Enabled from Paused is a resume, from
// Disabled an enable. Disabling also stops the music and raises MusicStopped second. Pausing
// writes nothing, as it lasts only for the session.
TEST_F(AudioServices, MusicStateChanges) {
    using S = Music::State;
    const struct {
        S from;
        S to;
        const char* events;
        int stored;  // -1: not written
        bool playing, paused, stopped;
    } cases[] = {
        {S::Enabled, S::Paused, "MusicPaused ", -1, false, true, false},
        {S::Enabled, S::Disabled, "MusicDisabled MusicStopped ", 1, false, false, true},
        {S::Paused, S::Enabled, "MusicResumed ", 0, true, false, false},
        {S::Paused, S::Disabled, "MusicDisabled MusicStopped ", 1, false, false, true},
        {S::Disabled, S::Enabled, "MusicEnabled ", 0, true, false, false},
        {S::Disabled, S::Paused, "MusicPaused ", -1, false, true, false},
        {S::Enabled, S::Enabled, "", -1, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " -> " +
                     std::to_string(static_cast<int>(c.to)));
        // Play returns null unless music is Enabled, so the theme starts first and the row's own
        // starting state is set afterwards.
        Music::SetState(S::Enabled);
        AudioEntities::Node* theme = Music::Play(Clip("Audio/Sounds/two"), true);
        ASSERT_NE(theme, nullptr);
        // A row that starts from Paused needs a node that is really paused, or the resume would
        // have nothing to bring back.
        if (c.from == S::Paused)
            theme->Pause();  // as Pause() left it
        Music::SetState(c.from);
        StorageManager::Remove("states.music");
        heard.clear();

        EXPECT_EQ(Music::ChangeState(c.to), c.to);
        EXPECT_EQ(heard, c.events);
        EXPECT_EQ(Stored("states.music"), c.stored);
        EXPECT_EQ(theme->source->IsPlaying(), c.playing);
        EXPECT_EQ(theme->source->IsPaused(), c.paused);
        // Being stopped means that the node went back to its pool, and isCreated turns false at
        // that point.
        EXPECT_EQ(!theme->isCreated, c.stopped);
        // Rows that disable music have already returned the theme; in the others it still loops
        // and has to be stopped here.
        if (theme->isCreated)
            theme->Stop();
    }
}

// There are three states but only two results. A toggle from Paused resumes the music instead of
// switching it off, and only a toggle from Enabled disables it.
TEST_F(AudioServices, MusicToggleState) {
    using S = Music::State;
    const struct {
        S from;
        S to;
        const char* events;
    } cases[] = {
        {S::Paused, S::Enabled, "MusicResumed "},
        {S::Disabled, S::Enabled, "MusicEnabled "},
        {S::Enabled, S::Disabled, "MusicDisabled MusicStopped "},
    };
    for (const auto& c : cases) {
        Music::SetState(c.from);
        heard.clear();
        EXPECT_EQ(Music::ToggleState(), c.to);
        EXPECT_EQ(heard, c.events);
        // A toggle ends in Enabled or Disabled and never in Paused, so its result is always one
        // that gets saved.
        EXPECT_EQ(Stored("states.music"), static_cast<int>(c.to));
    }
}
