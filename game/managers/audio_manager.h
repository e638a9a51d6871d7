#pragma once
// Bends every sound with the game's time: each frame the mixer's exposed "pitch" follows the
// global time scale, so slow motion slows and lowers all that is routed through the mixer.
#include "framework/director/init_once.h"

namespace Engine {
class AudioMixer;
}

namespace Tolvar::Application::Managers {

class AudioManager {
public:
    static constexpr const char* audioMixerFilePath = "Audio/Mixer";
    static constexpr const char* pitchKeyName = "pitch";

    // nullptr when the resources hold no mixer (logged; nothing is bent then).
    static inline Engine::AudioMixer* mixer = nullptr;

    // Loads the mixer (a malformed file fails naming it and the field) and subscribes to Update.
    static void Initialize();
    static void Subscribe();
    static void Load();

    static void OnUpdate();

    static void ResetForTests();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
