#pragma once
// Resource loaders of the audio module: AudioClip from .wav and .ogg, AudioMixer from .json
// (e.g. "Audio/Mixer"). Call once at start-up, after the resource store exists.
namespace Engine {
void RegisterAudioResourceLoaders();
}
