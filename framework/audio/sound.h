#pragma once
// The sound switch and the hand-out of sound nodes. The switch is persisted under
// "states.sound" and read at ApplicationLoaded (default from the settings file). While it is
// Disabled nothing plays and nothing is taken from the pools.
#include <cstdint>

#include "framework/audio/reference.h"
#include "framework/director/init_once.h"

namespace Tolvar {

namespace Audio::Entities {
class Node;
}

class Sound {
public:
    enum class State : int32_t { Enabled = 0, Disabled = 1 };

    static inline State state = State::Enabled;
    // Where the clips are; all of them load when the application has loaded.
    static constexpr const char* clipsFolder = "Audio";

    static void Initialize();
    static void Subscribe();
    // Reads "states.sound".
    static void Load();

    // nullptr when sound is not Enabled or the reference has no clip. Spatial references take a
    // SoundSpatial node, the others a Sound node.
    static Audio::Entities::Node* Play(const Audio::Reference& reference, float pitch, float volume,
                                       bool loop);
    static Audio::Entities::Node* Play(const Audio::Reference& reference, float pitch);
    static Audio::Entities::Node* Play(const Audio::Reference& reference, bool loop = false);

    static void Enable();
    static void Disable();
    // Stops every handed-out Sound node; positioned (SoundSpatial) ones keep playing.
    static void Stop();
    static State ChangeState(State value);
    static State ToggleState();
    static void SetState(State value);
    static State GetState();
    static bool IsEnabled() { return GetState() == State::Enabled; }
    // Stores the state and writes the store to the device.
    static void SaveState();

    static void OnApplicationLoaded();

    // Tests: not initialised, Enabled, handlers removed.
    static void ResetForTests();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar
