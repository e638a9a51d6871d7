/*
 * Registers the audio loaders once per resource store and the component kinds and serializer once
 * per process. The two have separate guards because they last for different times, so repeated
 * calls are cheap and restore only what is gone.
 */
#include "framework/audio/audio_registration.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_loaders.h"
#include "engine/audio/audio_system.h"
#include "engine/core/kind.h"
#include "engine/resources/resources.h"
#include "framework/audio/audio_nodes.h"
#include "framework/audio/audio_source_serializer.h"
#include "framework/serialization/serializers_manager.h"

namespace Tolvar::Audio {

namespace {
bool kindsRegistered = false;
}

void RegisterAudio() {
    // Loaders go when the resource store is reset, so they are checked every time.
    if (!Engine::Resources::HasLoader(typeid(Engine::AudioClip), ".wav"))
        Engine::RegisterAudioResourceLoaders();
    if (kindsRegistered)
        return;
    kindsRegistered = true;
    Engine::RegisterAudioComponents();
    Engine::ComponentKinds::Register<Entities::Node>();
    Engine::ComponentKinds::Register<Entities::Music>();
    Engine::ComponentKinds::Register<Entities::Sound>();
    Engine::ComponentKinds::Register<Entities::SoundSpatial>();
    SerializersManager::Register<AudioSourceSerializer>("AudioSourceSerializer");
}

}  // namespace Tolvar::Audio
