#pragma once
// The music switch and the hand-out of music nodes. Enabled and Disabled are persisted under
// "states.music" and read at ApplicationLoaded (default from the settings file); Paused (an
// advert, the application in the background) is never saved. A device that reports music as
// unavailable starts Disabled.
#include <cstdint>
#include <vector>

#include "framework/audio/reference.h"
#include "framework/director/init_once.h"
#include "framework/services/bridge/slot.h"

namespace Tolvar {

namespace Audio::Entities {
class Node;
}

class Music {
public:
    enum class State : int32_t { Enabled = 0, Disabled = 1, Paused = 2 };
    // The native bridge's answer to "may the game play music" (a query slot: the last bound
    // function answers; true when nothing is bound).
    using AvailabilityQuery = bool (*)();
    static inline QuerySlot<bool()> isAvailable;

    static inline State state = State::Enabled;

    static void Initialize();
    static void Subscribe();
    // Reads "states.music"; Disabled when music is not available.
    static void Load();

    // nullptr unless music is Enabled, or when the reference has no clip.
    static Audio::Entities::Node* Play(const Audio::Reference& reference, float pitch, float volume,
                                       bool loop);
    static Audio::Entities::Node* Play(const Audio::Reference& reference, float pitch);
    static Audio::Entities::Node* Play(const Audio::Reference& reference, bool loop = false);

    static void Enable();
    static void Disable();
    // Paused without saving; every handed-out music node pauses.
    static void Pause();
    // Enabled (saved); every handed-out music node resumes.
    static void Resume();
    static void Stop();
    static State ChangeState(State value);
    static State ToggleState();
    static void SetState(State value);
    static State GetState();
    static void SaveState();

    static bool IsAvailable();
    static void BindIsAvailable(AvailabilityQuery query);

    static void OnApplicationLoaded();

    static void ResetForTests();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar
