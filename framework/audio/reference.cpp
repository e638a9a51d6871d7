/*
 * Turns a sound record's stored paths into engine objects on demand and picks its pitch. The const
 * getters cache each result in mutable members beside a flag, so a failed lookup is tried and
 * logged only once.
 */
#include "framework/audio/reference.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"

namespace Tolvar::Audio {

float Reference::GetTargetPitch() const {
    return randomPitch ? Engine::EffectsRandom::Range(minRandomPitch, maxRandomPitch) : pitch;
}

Engine::AudioClip* Reference::GetClip() const {
    // A clip set directly in code wins over the path. An empty path returns before the flag is
    // set, so a path filled in later still resolves, while one changed after a failed lookup does
    // not.
    if (clip || clipLooked || clipPath.empty())
        return clip;
    clipLooked = true;
    clip = Engine::Resources::Load<Engine::AudioClip>(clipPath);
    if (!clip)
        Engine::Log::Warning("Audio reference: no audio clip at '", clipPath, "'");
    return clip;
}

Engine::AudioMixerGroup* Reference::GetOutput() const {
    if (output || outputLooked || outputPath.empty())
        return output;
    outputLooked = true;
    auto* mixer = Engine::Resources::Load<Engine::AudioMixer>(outputMixerPath);
    if (!mixer) {
        Engine::Log::Warning("Audio reference: output '", outputPath, "' needs the mixer ", outputMixerPath,
                             ", which is missing");
        return nullptr;
    }
    output = mixer->FindGroup(outputPath);
    if (!output)
        Engine::Log::Warning("Audio reference: the mixer ", outputMixerPath, " has no group '", outputPath,
                             "'");
    return output;
}

}  // namespace Tolvar::Audio
