/*
 * Loads the mixer once, then copies the time scale into its pitch parameter on every update.
 */
#include "game/managers/audio_manager.h"

#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"

namespace Tolvar::Application::Managers {

void AudioManager::Initialize() {
    once.Run([] {
        Load();
        // Subscribes even when no mixer was loaded; OnUpdate checks for null.
        Subscribe();
    });
}

void AudioManager::Load() {
    // The loader must be registered before the Load below, and is added only if none handles
    // mixers yet.
    if (!Engine::Resources::HasLoader(typeid(Engine::AudioMixer), ".json"))
        Engine::RegisterAudioResourceLoaders();
    mixer = Engine::Resources::Load<Engine::AudioMixer>(audioMixerFilePath);
    if (!mixer) {
        Engine::Log::Warning("AudioManager: no mixer at ", audioMixerFilePath,
                             "; sounds keep their pitch in slow motion");
        return;
    }
    float unused = 0.0f;
    // Read only to find out whether the parameter exists; the value is dropped.
    if (!mixer->GetFloat(pitchKeyName, unused))
        Engine::Log::Error("AudioManager: the mixer ", audioMixerFilePath, " exposes no parameter '",
                           pitchKeyName, "'");
}

void AudioManager::Subscribe() {
    ::Tolvar::Events::Update += &OnUpdate;
}

void AudioManager::OnUpdate() {
    if (mixer)
        mixer->SetFloat(pitchKeyName, Engine::Time::TimeScale());
}

void AudioManager::ResetForTests() {
    ::Tolvar::Events::Update -= &OnUpdate;
    // A fresh once lets the next Initialize load and subscribe again.
    once = InitOnce{};
    mixer = nullptr;
}

}  // namespace Tolvar::Application::Managers
