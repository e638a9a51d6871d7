/*
 * Listens to application and advert events and moves music between Enabled and Paused. The music
 * state itself is the only memory of a pause: each pausing handler acts on Enabled alone and each
 * resuming handler on Paused alone, so music in another state is left as it is. Initialize must
 * run before the events are raised for any of this to happen.
 */
#include "framework/managers/audio_manager.h"

#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/events/events.h"

namespace Tolvar::Managers {

void AudioManager::Initialize() {
    // The guard keeps repeated calls from subscribing again; Subscribe has no guard of its own.
    once.Run([] { Subscribe(); });
}

void AudioManager::Subscribe() {
    Events::ApplicationStarted += &OnApplicationStarted;
    Events::ApplicationPaused += &OnApplicationPaused;
    Events::ApplicationResumed += &OnApplicationResumed;
    Events::AdShowed += &OnAdShowed;
    Events::AdHidden += &OnAdHidden;
}

void AudioManager::OnApplicationStarted() {
    // Only switches that are on are announced; nothing is raised for one that is off.
    if (Music::GetState() == Music::State::Enabled)
        Events::MusicEnabled.Call();
    if (Sound::GetState() == Sound::State::Enabled)
        Events::SoundEnabled.Call();
}

void AudioManager::OnApplicationPaused(bool audio) {
    // Sound is not touched here, and without `audio` the music plays on.
    if (audio && Music::GetState() == Music::State::Enabled)
        Music::ChangeState(Music::State::Paused);
}

void AudioManager::OnApplicationResumed() {
    if (Music::GetState() == Music::State::Paused)
        Music::ChangeState(Music::State::Enabled);
}

void AudioManager::OnAdShowed() {
    if (Music::GetState() == Music::State::Enabled)
        Music::ChangeState(Music::State::Paused);
}

void AudioManager::OnAdHidden() {
    if (Music::GetState() == Music::State::Paused)
        Music::ChangeState(Music::State::Enabled);
}

void AudioManager::ResetForTests() {
    Events::ApplicationStarted -= &OnApplicationStarted;
    Events::ApplicationPaused -= &OnApplicationPaused;
    Events::ApplicationResumed -= &OnApplicationResumed;
    Events::AdShowed -= &OnAdShowed;
    Events::AdHidden -= &OnAdHidden;
    // Re-armed so that the next Initialize subscribes the handlers just removed.
    once = InitOnce{};
}

}  // namespace Tolvar::Managers
