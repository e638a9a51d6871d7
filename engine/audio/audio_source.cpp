/*
 * Plays one main clip and a few overlapping one-shots, each in a Voice that pairs a playback clock
 * with an optional OpenAL source. Starting a voice marks it active before the device is touched,
 * and Advance moves the clocks and ends voices, so playback runs its course without a device too.
 * An OpenAL id is used only while its epoch matches the device's. Enabling puts the source in
 * AudioSystem's list, and disabling stops it and takes it out.
 */
#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/mathf.h"

namespace Engine {

// Repeats the work of OnDestroy without harm: by then registryIndex is -1 and the voices hold no
// source.
AudioSource::~AudioSource() {
    Unregister();
    ReleaseVoice(main);
    for (Voice& v : oneShots) ReleaseVoice(v);
}

void AudioSource::SetClip(AudioClip* value) {
    // Setting the same clip again does not interrupt playback.
    if (value == clip) return;
    StopVoice(main);
    paused = false;
    clip = value;
}
void AudioSource::SetVolume(float value) { volume = Mathf::Clamp01(value); }
void AudioSource::SetPitch(float value) { pitch = Mathf::Clamp(value, -3.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float value) { spatialBlend = Mathf::Clamp01(value); }

float AudioSource::EffectivePitch() const {
    const float p = pitch * (output ? output->EffectivePitch() : 1.0f);
    // Negative pitch is accepted by SetPitch but counts as 0 here, so the clock stands still
    // instead of running backwards.
    return p > 0.0f ? p : 0.0f;
}

float AudioSource::EffectiveGain() const {
    if (mute) return 0.0f;
    const float chain = output ? output->EffectiveVolume() : 1.0f;
    // spatialBlend decides how much distance matters: an attenuation of 0.25 at blend 0.5 gives a
    // factor of 0.625. The attenuation is the one from the last Advance.
    return volume * chain * AudioListener::Volume() * Mathf::Lerp(1.0f, attenuation, spatialBlend);
}

void AudioSource::Play() {
    if (!clip) return;
    paused = false;
    main.clip = clip;
    StartVoice(main, loop);
}

// Pausing concerns the main voice only; one-shots play on.
void AudioSource::Pause() {
    if (!main.active || paused) return;
    paused = true;
    if (main.source && main.epoch == AudioDevice::Epoch()) alSourcePause(main.source);
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    if (main.active && main.source && main.epoch == AudioDevice::Epoch()) alSourcePlay(main.source);
}

void AudioSource::Stop() {
    StopVoice(main);
    for (Voice& v : oneShots) StopVoice(v);
    paused = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    Voice* chosen = &oneShots[0];
    for (Voice& v : oneShots) {
        // The first free voice ends the search, so a sounding one is replaced only when all are
        // active.
        if (!v.active) {
            chosen = &v;
            break;
        }
        if (v.time > chosen->time) chosen = &v;  // replace the one nearest its end
    }
    chosen->clip = oneShot;
    chosen->volumeScale = volumeScale;
    StartVoice(*chosen, false);
}

bool AudioSource::IsPlaying() const {
    if (main.active && !paused) return true;
    for (const Voice& v : oneShots)
        if (v.active) return true;
    return false;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->Length() : 0.0f;
    // Without a clip the length is 0, and so is the time. Play starts again from 0, so a seek has
    // to come after it.
    main.time = Mathf::Clamp(seconds, 0.0f, length);
    if (main.active && main.source && main.epoch == AudioDevice::Epoch())
        alSourcef(main.source, AL_SEC_OFFSET, static_cast<ALfloat>(main.time));
}

void AudioSource::OnEnable() {
    Register();
    // OnDisable has stopped the main voice, so with playOnAwake each new enabling starts the clip
    // from the beginning.
    if (playOnAwake && clip && !main.active) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unregister();
}

void AudioSource::OnDestroy() {
    Unregister();
    ReleaseVoice(main);
    for (Voice& v : oneShots) ReleaseVoice(v);
}

void AudioSource::StartVoice(Voice& voice, bool looping) {
    // Set before any early return below, so a voice without a device source is still timed and
    // reported as playing.
    voice.active = true;
    voice.time = 0.0;
    if (!AudioDevice::IsOpen() && !AudioDevice::Open()) return;
    if (!voice.source || voice.epoch != AudioDevice::Epoch()) {
        ALuint id = 0;
        // Clears any older error, so that the check below concerns alGenSources alone.
        alGetError();
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) {
            voice.source = 0;
            return;
        }
        voice.source = id;
        voice.epoch = AudioDevice::Epoch();
    }
    const ALuint s = voice.source;
    // OpenAL refuses a new buffer on a source that is playing or paused, so a reused one is
    // stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(voice.clip->DeviceBuffer()));
    alSourcei(s, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(s, AL_GAIN, EffectiveGain() * voice.volumeScale);
    alSourcef(s, AL_PITCH, std::fmax(EffectivePitch(), 0.01f));
    alSourcePlay(s);
}

void AudioSource::StopVoice(Voice& voice) {
    if (!voice.active) return;
    voice.active = false;
    voice.time = 0.0;
    if (voice.source && voice.epoch == AudioDevice::Epoch()) alSourceStop(voice.source);
}

void AudioSource::ReleaseVoice(Voice& voice) {
    voice.active = false;
    // Closing a device does not change the epoch, so IsOpen is needed as well before the id is
    // handed to OpenAL.
    if (voice.source && voice.epoch == AudioDevice::Epoch() && AudioDevice::IsOpen()) {
        const ALuint id = voice.source;
        alSourceStop(id);
        // Detaching the buffer ends this source's use of it; OpenAL will not delete a buffer that
        // is still attached.
        alSourcei(id, AL_BUFFER, 0);
        alDeleteSources(1, &id);
    }
    voice.source = 0;
}

void AudioSource::PushToDevice(Voice& voice, const Vector3& listenerLocal, float gainScale) {
    // Without a valid source there is nothing to update; the voice goes on by its clock alone.
    if (!voice.source || voice.epoch != AudioDevice::Epoch()) return;
    const ALuint s = voice.source;
    // Listener space is left-handed (z forward); OpenAL's listener looks down -z.
    const Vector3 p = listenerLocal * spatialBlend;
    alSource3f(s, AL_POSITION, p.x, p.y, -p.z);
    alSourcef(s, AL_GAIN, EffectiveGain() * gainScale);
    alSourcef(s, AL_PITCH, std::fmax(EffectivePitch(), 0.01f));
    // Sent each time so that SetLoop takes effect during playback. One-shots keep the non-looping
    // state from StartVoice.
    if (&voice == &main) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::Advance(float dt, const Vector3& listenerLocal) {
    // Inverse distance, clamped between the min and max distances.
    if (spatialBlend > 0.0f && minDistance > 0.0f) {
        // With a minimum of 1, distance 4 gives 0.25 and anything nearer than 1 gives 1. Past the
        // maximum the gain stops falling but does not reach 0. The fmax keeps the range valid when
        // the maximum is below the minimum.
        const float d = Mathf::Clamp(listenerLocal.Magnitude(), minDistance, std::fmax(maxDistance, minDistance));
        attenuation = minDistance / d;
    } else {
        attenuation = 1.0f;
    }
    if (AudioListener::Paused()) return;
    const double step = static_cast<double>(dt) * EffectivePitch();
    if (main.active && !paused) {
        main.time += step;
        const double length = main.clip ? main.clip->Length() : 0.0;
        if (main.time >= length) {
            if (loop && length > 0.0) {
                // Keeps the overshoot: 2.5 seconds into a 2-second clip becomes 0.5. A clip of
                // zero length is stopped instead, as fmod by 0 gives no number.
                main.time = std::fmod(main.time, length);
            } else {
                StopVoice(main);
            }
        }
        if (main.active) PushToDevice(main, listenerLocal, 1.0f);
    }
    for (Voice& v : oneShots) {
        if (!v.active) continue;
        v.time += step;
        if (v.time >= (v.clip ? v.clip->Length() : 0.0f)) {
            StopVoice(v);
            continue;
        }
        PushToDevice(v, listenerLocal, v.volumeScale);
    }
}

void AudioSource::Register() {
    if (registryIndex >= 0) return;
    auto& list = AudioSystem::Sources();
    registryIndex = static_cast<int>(list.size());
    list.push_back(this);
}

// Removes in constant time by moving the last entry into the gap: taking A out of A, B, C leaves
// C, B. The list's order therefore changes.
void AudioSource::Unregister() {
    if (registryIndex < 0) return;
    auto& list = AudioSystem::Sources();
    AudioSource* last = list.back();
    list[registryIndex] = last;
    last->registryIndex = registryIndex;
    list.pop_back();
    // Must come last: when this source is itself the last entry, the line above has just written
    // its old index back.
    registryIndex = -1;
}

}  // namespace Engine
