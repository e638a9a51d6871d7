/*
 * Keeps the on/off switch for sound effects and hands out nodes to callers that want a reference
 * played. The shorter Play overloads fill in what the caller left out and end in the four-argument
 * one, which tests the switch before it takes a node. The switch is read from storage on
 * ApplicationLoaded; Enable and Disable write it back and raise an event, whereas SetState changes
 * it in memory alone.
 */
#include "framework/audio/sound.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "framework/audio/audio_nodes.h"
#include "framework/audio/audio_pools.h"
#include "framework/audio/audio_registration.h"
#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"

namespace Tolvar {

using Managers::StorageManager;
using Managers::StorageKeys::soundState;

void Sound::Initialize() {
    once.Run([] {
        Audio::RegisterAudio();
        Subscribe();
    });
}

void Sound::Subscribe() {
    Events::ApplicationLoaded += &OnApplicationLoaded;
}

void Sound::Load() {
    Initialize();
    const int32_t stored = StorageManager::GetInt(soundState);
    // Any other number cast to State would be neither enumerator: with 7, Play would refuse as if
    // disabled, while ToggleState would treat it as on and switch it off.
    if (stored == 0 || stored == 1) {
        state = static_cast<State>(stored);
        return;
    }
    // A value this program never writes: keep the new player's default.
    const int32_t fallback = StorageManager::DefaultInt(soundState);
    Engine::Log::Warning("Storage key ", soundState.key, " holds ", stored, " (0 or 1 expected); using ",
                         fallback);
    state = static_cast<State>(fallback);
}

void Sound::OnApplicationLoaded() {
    Load();
    // Every clip decoded and handed to the device now, so no first play mid-drive reads, decodes
    // or allocates (the clips are small; the music too is decoded whole).
    for (Engine::AudioClip* clip : Engine::Resources::LoadAll<Engine::AudioClip>(clipsFolder))
        clip->DeviceBuffer();
}

Audio::Entities::Node* Sound::Play(const Audio::Reference& reference, float pitch, float volume, bool loop) {
    Initialize();
    if (state != State::Enabled)
        return nullptr;
    // The cast gives both branches the one type Node*. No clip is tested for here; that is left to
    // the node's own Play.
    Audio::Entities::Node* node =
        reference.spatial
            ? static_cast<Audio::Entities::Node*>(Audio::Detail::HandOut<Audio::Entities::SoundSpatial>())
            : Audio::Detail::HandOut<Audio::Entities::Sound>();
    return node->Play(reference, pitch, volume, loop);
}

Audio::Entities::Node* Sound::Play(const Audio::Reference& reference, float pitch) {
    return Play(reference, pitch, reference.GetTargetVolume(), false);
}

// Each call may draw a new random pitch, unlike the overload that takes one. Pass a real float or
// bool as second argument: an int or double converts equally well to both and does not compile.
Audio::Entities::Node* Sound::Play(const Audio::Reference& reference, bool loop) {
    return Play(reference, reference.GetTargetPitch(), reference.GetTargetVolume(), loop);
}

void Sound::Enable() {
    Initialize();
    state = State::Enabled;
    SaveState();
    Events::SoundEnabled.Call();
}

// Blocks new plays only; sounds already running go on until Stop, which ChangeState and
// ToggleState call afterwards.
void Sound::Disable() {
    Initialize();
    state = State::Disabled;
    SaveState();
    Events::SoundDisabled.Call();
}

void Sound::Stop() {
    Initialize();
    Audio::Detail::ForEachHandedOut<Audio::Entities::Sound>(
        [](Audio::Entities::Sound& node) { node.Stop(); });
}

Sound::State Sound::ChangeState(State value) {
    Initialize();
    // An unchanged value saves nothing and raises no event.
    if (value == state)
        return state;
    if (value == State::Disabled) {
        // Disabling first means that a Play made while the nodes are being stopped already gets
        // nullptr.
        Disable();
        Stop();
    } else {
        Enable();
    }
    return state;
}

Sound::State Sound::ToggleState() {
    Initialize();
    if (state == State::Disabled) {
        Enable();
    } else {
        Disable();
        Stop();
    }
    return state;
}

void Sound::SetState(State value) {
    Initialize();
    state = value;
}

Sound::State Sound::GetState() {
    Initialize();
    return state;
}

void Sound::SaveState() {
    Initialize();
    StorageManager::SetInt(soundState.key, static_cast<int32_t>(state));
    StorageManager::Save();
}

void Sound::ResetForTests() {
    // The handler has to go before the flag is renewed, since the next Initialize adds it again.
    Events::ApplicationLoaded -= &OnApplicationLoaded;
    once = InitOnce{};
    state = State::Enabled;
}

}  // namespace Tolvar
