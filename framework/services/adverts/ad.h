#pragma once
// The player's on/off switch for adverts, persisted under "states.ad" (read at
// ApplicationLoaded). Nothing in the advert flow consults it; it is kept for the game to use.
#include <cstdint>

namespace Tolvar {

class Ad {
public:
    enum class State : int32_t { Enabled = 0, Disabled = 1 };

    // Subscribes OnApplicationLoaded (once).
    static void Initialize();
    static void OnApplicationLoaded();

    // Set, store and flush, then AdEnabled / AdDisabled.
    static void Enable();
    static void Disable();
    // Only the field.
    static void SetState(State state);
    static State GetState();
    // Enable() / Disable() when different.
    static State ChangeState(State state);
    static State ToggleState();

    static void ResetForTests();
};

}  // namespace Tolvar
