/*
 * Connects the resource store to the audio decoders: each loader passes on a file's bytes or text
 * together with its path, which the decoders name in their errors.
 */
#include "engine/audio/audio_loaders.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/resources/resources.h"

namespace Engine {

void RegisterAudioResourceLoaders() {
    Resources::RegisterLoader<AudioClip>(
        {".wav", ".ogg"},
        [](const ResourceFile& file) -> std::unique_ptr<Asset> { return DecodeAudioClip(file.bytes, file.filePath); },
        {}, "AudioClip");
    Resources::WarnWhenMissing(typeid(AudioClip));
    Resources::RegisterLoader<AudioMixer>(
        {".json"},
        [](const ResourceFile& file) -> std::unique_ptr<Asset> {
            return AudioMixer::FromJson(file.Text(), file.filePath);
        },
        {}, "AudioMixer");
}

}  // namespace Engine
