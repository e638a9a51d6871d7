/*
 * Reacts to reset, scenario and music-switch events by starting, swapping or fading the background
 * theme. The currentMusic pointer is the shared state: handlers ask IsPlaying whether it still
 * names a live node, and fades compare against it when they end. A swap keeps the old node there
 * until its fade finishes, whereas a reset request clears it immediately.
 */
#include "game/managers/music_manager.h"

#include "framework/audio/audio_node.h"
#include "framework/audio/music.h"
#include "framework/director/director.h"
#include "framework/events/events.h"
#include "game/events/events.h"
#include "game/managers/settings_manager.h"

namespace Tolvar::Application::Managers {

void MusicManager::Initialize() {
    once.Run([] { Subscribe(); });
}

void MusicManager::Subscribe() {
    Link(true);
}

// Subscribing and unsubscribing share this one list, so a handler added here is also removed by
// ResetForTests.
void MusicManager::Link(bool on) {
    const auto link = [on](auto& event, auto handler) {
        if (on)
            event += handler;
        else
            event -= handler;
    };
    link(::Tolvar::Events::MusicEnabled, &OnMusicEnabled);
    link(::Tolvar::Events::PostReset, &OnPostReset);
    link(Events::ScenarioAccepted, &OnScenarioAccepted);
    link(Events::RequestCustomReset, &OnRequestCustomReset);
}

bool MusicManager::IsPlaying() {
    // The node can end while the pointer is still held, so a non-null pointer alone does not mean
    // that music plays.
    return currentMusic && currentMusic->isCreated;
}

void MusicManager::Play() {
    currentMusic = ::Tolvar::Music::Play(SettingsManager::music().mainTheme, true);
}

void MusicManager::OnMusicEnabled() {
    if (::Tolvar::Directors::Director::IsApplicationStarted())
        Play();
}

void MusicManager::OnPostReset() {
    if (!IsPlaying())
        Play();
}

void MusicManager::OnScenarioAccepted() {
    if (!IsPlaying()) {
        PlayScenarioTheme();
        return;
    }
    FadeOut(currentMusic, SettingsManager::music().musicFadeTime, &PlayScenarioTheme);
}

void MusicManager::PlayScenarioTheme() {
    const Settings::Music& music = SettingsManager::music();
    currentMusic = ::Tolvar::Music::Play(music.scenarioTheme, true);
    if (!currentMusic)
        return;
    // The volume is zeroed before the tween is set, so the fade in rises from silence to the
    // theme's own volume.
    currentMusic->SetVolume(0);
    currentMusic->Volume(music.musicFadeTime, music.scenarioTheme.volume);
    currentMusic->Sequence();
}

void MusicManager::OnRequestCustomReset() {
    if (!IsPlaying())
        return;
    // The theme lets go at once and fades out by itself, so a reset that ends within the fade
    // still starts the main theme.
    AudioNode* fading = currentMusic;
    currentMusic = nullptr;
    FadeOut(fading, resetFadeTime, nullptr);
}

void MusicManager::FadeOut(AudioNode* node, float time, void (*then)()) {
    // A fade already under way (a scenario's swap) gives way to this one.
    node->StopTweens(false, false);
    node->Volume(time, 0);
    node->Finish([node, then] {
        if (node->isCreated)
            node->Stop();
        // Another theme may have started during the fade, as after a quick reset, and must not be
        // cleared by the old node's end. This comes before then(), which may store a new theme in
        // currentMusic.
        if (currentMusic == node)
            currentMusic = nullptr;
        if (then)
            then();
    });
    node->Sequence();
}

void MusicManager::ResetForTests() {
    Link(false);
    currentMusic = nullptr;
    // A fresh guard lets the next Initialize subscribe again.
    once = InitOnce{};
}

}  // namespace Tolvar::Application::Managers
