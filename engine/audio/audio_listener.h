#pragma once
// The ear of the scene: sources are heard from its transform (the main camera carries it).
// Only one is used, the most recently enabled.
#include "engine/core/component.h"

namespace Engine {

class AudioListener : public Component {
public:
    // The listener in use, or nullptr (sources are then heard from the origin).
    static AudioListener* Current();
    // Master volume of everything heard (0..1).
    static float Volume() { return volume; }
    static void SetVolume(float value) { volume = value < 0.0f ? 0.0f : value; }
    // Pauses every source's time and output while set.
    static bool Paused() { return paused; }
    static void SetPaused(bool value) { paused = value; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline float volume = 1.0f;
    static inline bool paused = false;
};

}  // namespace Engine
