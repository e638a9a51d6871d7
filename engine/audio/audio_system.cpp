/*
 * Places each source relative to the current listener once per frame and lets the source advance
 * itself from there. The frame loop and outside callers share one path through Step, which takes
 * unscaled time.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/kind.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace Engine {

AudioSystem::AudioSystem() { AudioDevice::Open(); }

std::vector<AudioSource*>& AudioSystem::Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

void AudioSystem::AfterLateUpdate() { Step(Time::UnscaledDeltaTime()); }

void AudioSystem::Step(float unscaledDeltaTime) {
    Vector3 listenerPosition;
    Quaternion inverseRotation;
    // With no current listener the default-constructed pose above stays in use, and the sources
    // still advance.
    if (AudioListener* l = AudioListener::Current()) {
        listenerPosition = l->GetTransform().Position();
        inverseRotation = Quaternion::Inverse(l->GetTransform().Rotation());
    }
    auto& sources = Sources();
    for (size_t i = 0; i < sources.size(); ++i) {
        AudioSource& s = *sources[i];
        // The offset is turned into the listener's frame: an unrotated listener at x = 1 has a
        // source at x = 4 at local x = 3.
        const Vector3 local = s.SpatialBlend() > 0.0f
                                  ? inverseRotation * (s.GetTransform().Position() - listenerPosition)
                                  : Vector3{};
        s.Advance(unscaledDeltaTime, local);
    }
}

void RegisterAudioComponents() {
    ComponentKinds::Register<AudioSource>();
    ComponentKinds::Register<AudioListener>();
}

}  // namespace Engine
