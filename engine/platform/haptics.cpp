/*
 * Finds the first haptic device that can rumble and keeps it in one process-wide slot, which
 * Available and Rumble fill on first use and Close empties again.
 */
#include "engine/platform/haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

namespace {

struct Device {
    bool tried = false;
    SDL_Haptic* haptic = nullptr;
};

Device& Current() {
    static Device device;
    return device;
}

SDL_Haptic* Open() {
    Device& d = Current();
    if (d.tried)
        return d.haptic;
    // Set before the search, so a failed one is remembered too: later calls return null at once
    // until Close resets the slot.
    d.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
        return nullptr;
    for (int i = 0; i < SDL_NumHaptics() && !d.haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h)
            continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            d.haptic = h;
            Log::Info("haptics: rumble on ", SDL_HapticName(i) ? SDL_HapticName(i) : "device");
        } else {
            SDL_HapticClose(h);
        }
    }
    if (!d.haptic)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return d.haptic;
}

}  // namespace

bool Haptics::Available() {
    return Open() != nullptr;
}

void Haptics::Rumble(float strength, uint32_t milliseconds) {
    if (SDL_Haptic* h = Open())
        SDL_HapticRumblePlay(h, std::clamp(strength, 0.0f, 1.0f), milliseconds);
}

void Haptics::Close() {
    Device& d = Current();
    if (d.haptic) {
        // The device goes before the subsystem it belongs to. This quit matches the init in Open,
        // which has already quit the subsystem itself when it found nothing.
        SDL_HapticClose(d.haptic);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    d = Device{};
}

}  // namespace Engine
