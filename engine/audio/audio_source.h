#pragma once
// A sound emitter on a scene object. Playback time is kept by the source itself (advanced by the
// audio system with unscaled frame time times the effective pitch), so a source reports the same
// time and playing state with a real device, the null device or none at all.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace Engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClip* Clip() const { return clip; }
    // Changing the clip stops the current playback.
    void SetClip(AudioClip* value);
    float Volume() const { return volume; }
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    bool Mute() const { return mute; }
    void SetMute(bool value) { mute = value; }
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    // 0 = flat 2D, 1 = fully positioned in 3D.
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value);
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float value) { minDistance = value > 0.0f ? value : 0.0f; }
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value) { maxDistance = value; }
    AudioMixerGroup* OutputGroup() const { return output; }
    void SetOutputGroup(AudioMixerGroup* group) { output = group; }

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays a clip over whatever plays (up to a few at once), without changing the source's clip.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    // The main clip playing (not paused), or any one-shot still sounding.
    bool IsPlaying() const;
    bool IsPaused() const { return main.active && paused; }
    // Seconds into the main clip.
    float Time() const { return static_cast<float>(main.time); }
    void SetTime(float seconds);

    // What the device is given, for checks: pitch times the mixer chain's pitch; volume times
    // the chain's volume, the listener's volume and distance attenuation (0 when muted).
    float EffectivePitch() const;
    float EffectiveGain() const;

    // Engine hooks.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the audio system each frame: advances time and hands state to the device.
    void Advance(float unscaledDeltaTime, const Vector3& listenerLocal);

private:
    struct Voice {
        AudioClip* clip = nullptr;
        double time = 0.0;
        float volumeScale = 1.0f;
        bool active = false;
        unsigned source = 0;  // OpenAL source, 0 when none
        unsigned epoch = 0;
    };
    static constexpr int OneShotVoices = 4;

    void StartVoice(Voice& voice, bool looping);
    void StopVoice(Voice& voice);
    void ReleaseVoice(Voice& voice);
    void PushToDevice(Voice& voice, const Vector3& listenerLocal, float attenuation);
    void Register();
    void Unregister();

    AudioClip* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioMixerGroup* output = nullptr;

    Voice main;
    Voice oneShots[OneShotVoices];
    bool paused = false;
    float attenuation = 1.0f;
    int registryIndex = -1;
};

}  // namespace Engine
