/*
 * Copies the stored values onto an AudioSource, loading the clip by path and resolving the output
 * name to a group of the shared mixer.
 */
#include "framework/audio/audio_source_serializer.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "framework/audio/reference.h"
#include "framework/serialization/serializers/serializer_assets.h"

namespace Tolvar::Audio {

void AudioSourceSerializer::Deserialize(Engine::Component& component) {
    auto& source = static_cast<Engine::AudioSource&>(component);
    source.SetClip(LoadAsset<Engine::AudioClip>(clip));
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetLoop(loop);
    source.SetMute(mute);
    source.SetPlayOnAwake(playOnAwake);
    source.SetSpatialBlend(spatialBlend);
    source.SetMinDistance(minDistance);
    source.SetMaxDistance(maxDistance);
    Engine::AudioMixerGroup* group = nullptr;
    // An empty name means no group and skips loading the mixer. A mixer that fails to load and an
    // unknown group name both end in the same warning, and the source still gets a null group.
    if (!output.empty()) {
        if (auto* mixer = LoadAsset<Engine::AudioMixer>(Reference::outputMixerPath))
            group = mixer->FindGroup(output);
        if (!group)
            Engine::Log::Warning("AudioSource values: no mixer group '", output, "'");
    }
    source.SetOutputGroup(group);
}

}  // namespace Tolvar::Audio
