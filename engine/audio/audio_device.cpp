/*
 * Owns the process's one OpenAL device and context, kept in a single state object that the static
 * methods share. Open tries the default output, then a loopback device, and otherwise settles on
 * Silent, after which further calls return false at once until ForceSilent(false) clears it. Each
 * successful open raises the epoch, by which holders of OpenAL ids can tell whether those belong
 * to the present device.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace Engine {
namespace {

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    AudioBackend backend = AudioBackend::None;
    std::string name;
    bool forceSilent = false;
    // Starts at 0 and becomes 1 with the first open, so an id still stamped 0 does not match that
    // device. Close leaves it unchanged.
    unsigned epoch = 0;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// OpenAL Soft reads its driver list once, at its first call, so the choice of the null output
// has to be made before that: when the machine shows no sound hardware or sound server.
bool LooksSoundless() {
    // With an error_code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (std::getenv("PULSE_SERVER")) return false;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
            return false;
    }
    // rfind at position 0 tests only the start of the name, so pcmC0D0p counts and controlC0 does
    // not. A missing /dev/snd simply gives an empty loop.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return false;
    return true;
}

bool TryOpenLoopback(DeviceState& s) {
    // A device that renders only on request: no backend needed at all.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return false;
    s.device = open(nullptr);
    if (!s.device) return false;
    // A loopback context must be told its render format: here stereo, 16-bit, 44100 Hz. The 0 ends
    // the list.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, 44100, 0};
    s.context = alcCreateContext(s.device, attributes);
    // Both pointers are cleared on failure because a non-null device is what Open and IsOpen take
    // as open.
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.device = nullptr;
        s.context = nullptr;
        return false;
    }
    s.name = "loopback";
    alDistanceModel(AL_NONE);
    ++s.epoch;
    return true;
}

bool TryOpen(DeviceState& s) {
    s.device = alcOpenDevice(nullptr);
    if (!s.device) return false;
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.device = nullptr;
        s.context = nullptr;
        return false;
    }
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    s.name = name ? name : "";
    // Attenuation and panning are computed by the sources themselves.
    alDistanceModel(AL_NONE);
    ++s.epoch;
    return true;
}

}  // namespace

bool AudioDevice::Open() {
    DeviceState& s = State();
    if (s.device) return true;
    if (s.forceSilent || s.backend == AudioBackend::Silent) return false;
    // Once per process is enough, since the library does not read the variable again. A value
    // already set in the environment wins.
    static bool driversChosen = false;
    if (!driversChosen) {
        driversChosen = true;
        if (!std::getenv("ALSOFT_DRIVERS") && LooksSoundless()) setenv("ALSOFT_DRIVERS", "null", 1);
    }
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Only the exact value "null" is reported as Null; a list such as "pulse,null" counts as
    // Device.
    const bool null = drivers && std::string(drivers) == "null";
    if (TryOpen(s)) {
        s.backend = null ? AudioBackend::Null : AudioBackend::Device;
        Log::Info("Audio: opened ", s.name, null ? " (null output)" : "");
        return true;
    }
    // The library was already set up for a device that is not there: a loopback device still
    // gives working sources.
    if (TryOpenLoopback(s)) {
        s.backend = AudioBackend::Null;
        Log::Info("Audio: no sound device, using a loopback device");
        return true;
    }
    s.backend = AudioBackend::Silent;
    s.name = "silent";
    Log::Warning("Audio: no output could be opened; sounds are simulated silently");
    return false;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (!s.device) return;
    // A context must not be current when it is destroyed, and it has to go before its device.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.device = nullptr;
    s.context = nullptr;
    // None, unlike Silent, lets the next Open try again.
    s.backend = AudioBackend::None;
}

bool AudioDevice::IsOpen() { return State().device != nullptr; }
AudioBackend AudioDevice::Backend() { return State().backend; }
const std::string& AudioDevice::DeviceName() { return State().name; }
unsigned AudioDevice::Epoch() { return State().epoch; }

void AudioDevice::ForceSilent(bool silent) {
    DeviceState& s = State();
    s.forceSilent = silent;
    if (silent) {
        Close();
        // Set after Close, which would otherwise leave None here when a device was open.
        s.backend = AudioBackend::Silent;
        s.name = "silent";
    } else if (s.backend == AudioBackend::Silent) {
        // This also lifts a Silent left by a failed Open, so opening is tried again.
        s.backend = AudioBackend::None;
    }
}

}  // namespace Engine
