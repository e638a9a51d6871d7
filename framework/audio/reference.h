#pragma once
// What to play: a clip with its volume, pitch, delay and routing. Settings assets hold these as
// JSON records:
//   { "clip": "Audio/Sounds/coin", "volume": 0.8, "pitch": 1, "delay": 0, "spatial": false,
//     "randomPitch": true, "minRandomPitch": 0.9, "maxRandomPitch": 1.1, "output": "Sounds" }
// "clip" is a resource path; "output" names a group of the mixer "Audio/Mixer" (by name or by
// a path from its master, "Master/Sounds"). Both are looked up on first play and kept; code
// may also set `clip` and `output` directly.
#include <string>
#include <tuple>

#include "framework/helpers/fields.h"

namespace Engine {
class AudioClip;
class AudioMixerGroup;
}  // namespace Engine

namespace Tolvar::Audio {

struct Reference {
    static constexpr const char* outputMixerPath = "Audio/Mixer";

    // Looked up from the stored paths on first use (so const references resolve too).
    mutable Engine::AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    float delay = 0.0f;
    bool spatial = false;
    bool randomPitch = false;
    float minRandomPitch = 1.0f;
    float maxRandomPitch = 1.0f;
    mutable Engine::AudioMixerGroup* output = nullptr;

    // Stored forms of `clip` and `output`.
    std::string clipPath;
    std::string outputPath;

    float GetTargetVolume() const { return volume; }
    // A uniform draw in [minRandomPitch, maxRandomPitch] when randomPitch, else pitch.
    float GetTargetPitch() const;

    // The clip (nullptr when there is none); a stored path that names no clip is logged once.
    Engine::AudioClip* GetClip() const;
    // The mixer group (nullptr: the source plays unrouted); an unknown group is logged once.
    Engine::AudioMixerGroup* GetOutput() const;

    static constexpr auto Fields() {
        return std::tuple{MakeField("clip", &Reference::clipPath),
                          MakeField("volume", &Reference::volume),
                          MakeField("pitch", &Reference::pitch),
                          MakeField("delay", &Reference::delay),
                          MakeField("spatial", &Reference::spatial),
                          MakeField("randomPitch", &Reference::randomPitch),
                          MakeField("minRandomPitch", &Reference::minRandomPitch),
                          MakeField("maxRandomPitch", &Reference::maxRandomPitch),
                          MakeField("output", &Reference::outputPath)};
    }

private:
    mutable bool clipLooked = false;
    mutable bool outputLooked = false;
};

}  // namespace Tolvar::Audio
