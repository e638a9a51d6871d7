#pragma once
// The one sound device. Opening tries the system's default output, then OpenAL Soft's null
// backend (machines without a sound card), and otherwise stays silent: sources still keep time
// and report whether they play, so gameplay that waits for a sound behaves the same.
#include <string>

namespace Engine {

enum class AudioBackend { None, Device, Null, Silent };

class AudioDevice {
public:
    // Idempotent; true when some OpenAL device (real or null) is open.
    static bool Open();
    static void Close();
    static bool IsOpen();
    // No OpenAL at all: every source is simulated.
    static bool IsSilent() { return !IsOpen(); }
    static AudioBackend Backend();
    static const std::string& DeviceName();
    // Never open a device (tests of the simulated path, tools). Closes an open one.
    static void ForceSilent(bool silent);
    // Changes whenever a device is opened, so buffers from an earlier device are never reused.
    static unsigned Epoch();
};

}  // namespace Engine
