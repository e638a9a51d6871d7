#pragma once
// A sound held in memory as 16-bit PCM (mono or stereo), decoded from WAV (8/16-bit PCM) or Ogg
// Vorbis. The device copy (an OpenAL buffer) is made on first play.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace Engine {

class AudioClip : public Asset {
public:
    AudioClip() = default;
    AudioClip(int frequency, int channels, std::vector<int16_t> samples);
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    // Sample frames (one value per channel each).
    int64_t FrameCount() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    // Seconds.
    float Length() const { return frequency > 0 ? static_cast<float>(FrameCount()) / frequency : 0.0f; }
    // Interleaved.
    const std::vector<int16_t>& Samples() const { return samples; }

    // The OpenAL buffer; 0 when no device is open.
    unsigned DeviceBuffer() const;

private:
    int frequency = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    mutable unsigned buffer = 0;
    mutable unsigned bufferEpoch = 0;
};

// Decoders. Both throw ResourceError naming `fileName` and what is wrong ("fmt chunk: ...").
// The format is recognised from the content (RIFF/WAVE or OggS), not from the name.
std::unique_ptr<AudioClip> DecodeAudioClip(std::span<const uint8_t> bytes, const std::string& fileName);
std::unique_ptr<AudioClip> LoadAudioClipFile(const std::string& path);

// A 16-bit PCM WAV file of the clip (tools and tests write sounds with it).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace Engine
