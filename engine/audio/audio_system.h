#pragma once
// Runs every enabled audio source once per frame, after late update (poses are final then):
// advances their time, stops finished clips, and hands positions, gain and pitch to the device.
#include <vector>

#include "engine/core/scene.h"

namespace Engine {

class AudioSource;

class AudioSystem : public FrameSystem {
public:
    // Opens the device (or falls back to silence).
    AudioSystem();
    void AfterLateUpdate() override;
    // One frame with this unscaled frame time, for callers outside the frame loop.
    static void Step(float unscaledDeltaTime);

    // Enabled sources; maintained by the sources themselves.
    static std::vector<AudioSource*>& Sources();
};

// Makes AudioSource and AudioListener known by name (for data-driven construction).
void RegisterAudioComponents();

}  // namespace Engine
