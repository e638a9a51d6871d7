#pragma once
// Keeps one background theme playing through the music service (so only while music is
// Enabled): the main theme from the first reset on, the scenario theme once a scenario is
// accepted (the old theme fades out, the new one fades in over the music settings'
// musicFadeTime), and nothing between the request of a reset and its end (a 0.1 s fade out at
// RequestCustomReset, the main theme again at PostReset). Switching music on plays the main
// theme once the application has started; switching it off is the service's (it stops the
// nodes itself).
#include "framework/director/init_once.h"

namespace Tolvar::Audio::Entities {
class Node;
}

namespace Tolvar::Application::Managers {

class MusicManager {
public:
    using AudioNode = ::Tolvar::Audio::Entities::Node;

    static constexpr float resetFadeTime = 0.1f;

    // The theme in play, or nullptr.
    static inline AudioNode* currentMusic = nullptr;

    static void Initialize();
    static void Subscribe();

    // currentMusic = the main theme, looping.
    static void Play();
    static bool IsPlaying();

    static void OnMusicEnabled();
    static void OnPostReset();
    static void OnScenarioAccepted();
    static void OnRequestCustomReset();

    static void ResetForTests();

private:
    static void Link(bool on);
    // Fades `node` to silence over `time` and stops it, then runs `then` (if any).
    static void FadeOut(AudioNode* node, float time, void (*then)());
    static void PlayScenarioTheme();

    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
