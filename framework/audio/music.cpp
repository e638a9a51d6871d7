/*
 * Holds the global music state and gates playback on it. Each public entry point runs Initialize
 * first, which registers audio and subscribes to the application-loaded event once; that event
 * then loads the stored state. Play hands out pooled nodes only while Enabled, and the switching
 * methods set the state, act on the handed-out nodes where needed and raise their event last.
 */
#include "framework/audio/music.h"

#include "engine/core/log.h"
#include "framework/audio/audio_nodes.h"
#include "framework/audio/audio_pools.h"
#include "framework/audio/audio_registration.h"
#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"

namespace Tolvar {

using Managers::StorageManager;
using Managers::StorageKeys::musicState;
using MusicNode = Audio::Entities::Music;

void Music::Initialize() {
    once.Run([] {
        Audio::RegisterAudio();
        Subscribe();
    });
}

void Music::Subscribe() {
    Events::ApplicationLoaded += &OnApplicationLoaded;
}

void Music::Load() {
    Initialize();
    const int32_t stored = StorageManager::GetInt(musicState);
    if (stored == 0 || stored == 1) {
        state = static_cast<State>(stored);
    } else {
        // Paused is never saved, so anything but 0 or 1 was not written by this program.
        const int32_t fallback = StorageManager::DefaultInt(musicState);
        Engine::Log::Warning("Storage key ", musicState.key, " holds ", stored, " (0 or 1 expected); using ",
                             fallback);
        state = static_cast<State>(fallback);
    }
    // Overrides the state in memory only; the stored choice is kept for a later run where music is
    // available.
    if (!IsAvailable())
        state = State::Disabled;
}

void Music::OnApplicationLoaded() {
    Load();
}

Audio::Entities::Node* Music::Play(const Audio::Reference& reference, float pitch, float volume, bool loop) {
    Initialize();
    // Tested before a node is taken, so a refused request leaves the pool untouched.
    if (state != State::Enabled)
        return nullptr;
    return Audio::Detail::HandOut<MusicNode>()->Play(reference, pitch, volume, loop);
}

Audio::Entities::Node* Music::Play(const Audio::Reference& reference, float pitch) {
    return Play(reference, pitch, reference.GetTargetVolume(), false);
}

Audio::Entities::Node* Music::Play(const Audio::Reference& reference, bool loop) {
    return Play(reference, reference.GetTargetPitch(), reference.GetTargetVolume(), loop);
}

void Music::Enable() {
    Initialize();
    state = State::Enabled;
    SaveState();
    Events::MusicEnabled.Call();
}

void Music::Disable() {
    Initialize();
    state = State::Disabled;
    SaveState();
    Events::MusicDisabled.Call();
}

void Music::Pause() {
    Initialize();
    // Set before the nodes pause, so Play already refuses new music; without a save, the stored
    // switch keeps its value.
    state = State::Paused;
    Audio::Detail::ForEachHandedOut<MusicNode>([](MusicNode& node) { node.Pause(); });
    Events::MusicPaused.Call();
}

void Music::Resume() {
    Initialize();
    state = State::Enabled;
    SaveState();
    Audio::Detail::ForEachHandedOut<MusicNode>([](MusicNode& node) { node.Resume(); });
    Events::MusicResumed.Call();
}

void Music::Stop() {
    Initialize();
    Audio::Detail::ForEachHandedOut<MusicNode>([](MusicNode& node) { node.Stop(); });
    Events::MusicStopped.Call();
}

// Asking for the current state does nothing: no save and no event.
Music::State Music::ChangeState(State value) {
    Initialize();
    if (value == state)
        return state;
    switch (value) {
        case State::Paused:
            Pause();
            break;
        case State::Disabled:
            // Disabling comes first, so a handler of MusicStopped that tries to play gets nullptr.
            Disable();
            Stop();
            break;
        case State::Enabled:
            // Disabling through here has already stopped the nodes, so Enable has none to resume;
            // from Paused they are still handed out and need Resume.
            if (state == State::Disabled)
                Enable();
            else
                Resume();
            break;
    }
    return state;
}

// A paused state counts as on hold, not on: the first toggle resumes, and only the next one
// disables.
Music::State Music::ToggleState() {
    Initialize();
    switch (state) {
        case State::Paused:
            Resume();
            break;
        case State::Disabled:
            Enable();
            break;
        case State::Enabled:
            Disable();
            Stop();
            break;
    }
    return state;
}

void Music::SetState(State value) {
    Initialize();
    // Changes the field alone: nothing is saved, no event is raised and playing nodes are left as
    // they are.
    state = value;
}

Music::State Music::GetState() {
    Initialize();
    return state;
}

void Music::SaveState() {
    // With Paused (2) the stored value is 0, which keeps storage within the 0 or 1 that Load
    // accepts.
    Initialize();
    // A pause is temporary: the player's switch is still on.
    const State saved = state == State::Paused ? State::Enabled : state;
    StorageManager::SetInt(musicState.key, static_cast<int32_t>(saved));
    StorageManager::Save();
}

bool Music::IsAvailable() {
    Initialize();
    return isAvailable.AskOr(true);
}

void Music::BindIsAvailable(AvailabilityQuery query) {
    Initialize();
    // A null function is dropped here, so it cannot take over as the last bound answer.
    if (query)
        isAvailable.Add(query);
}

void Music::ResetForTests() {
    // Needed because the fresh InitOnce lets Initialize subscribe again; without it the handler
    // would be bound twice.
    Events::ApplicationLoaded -= &OnApplicationLoaded;
    once = InitOnce{};
    state = State::Enabled;
    isAvailable.Clear();
}

}  // namespace Tolvar
