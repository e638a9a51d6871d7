#pragma once
// Stored values of an Engine AudioSource in templates ("values" of an "AudioSource" component):
//   {"clip": "Audio/Sounds/horn", "volume": 1, "pitch": 1, "loop": false, "mute": false,
//    "playOnAwake": true, "spatialBlend": 0, "minDistance": 1, "maxDistance": 500,
//    "output": "Sounds"}
// Every member is optional and defaults to the source's own default. "output" names a group of
// the mixer "Audio/Mixer".
#include <string>

#include "framework/serialization/base_serializer.h"

namespace Tolvar::Audio {

class AudioSourceSerializer : public SerializerOf<AudioSourceSerializer> {
public:
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    std::string output;

    using S = AudioSourceSerializer;
    static constexpr auto Fields() {
        return std::tuple{MakeField("clip", &S::clip),
                          MakeField("volume", &S::volume),
                          MakeField("pitch", &S::pitch),
                          MakeField("loop", &S::loop),
                          MakeField("mute", &S::mute),
                          MakeField("playOnAwake", &S::playOnAwake),
                          MakeField("spatialBlend", &S::spatialBlend),
                          MakeField("minDistance", &S::minDistance),
                          MakeField("maxDistance", &S::maxDistance),
                          MakeField("output", &S::output)};
    }

    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar::Audio
