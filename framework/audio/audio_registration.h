#pragma once
// What the audio framework needs registered before templates are read: the engine's audio
// loaders (clips, the mixer) and component kinds, the audio node kinds and the AudioSource
// serializer. Idempotent; the Sound and Music services call it when they initialise, so it
// has run before the pools read their templates.
namespace Tolvar::Audio {

void RegisterAudio();

}  // namespace Tolvar::Audio
