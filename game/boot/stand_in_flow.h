#pragma once
// What stands in, until the screens and the player exist, for the parts of the flow they own:
// the preloader's first reset (the first frame after start-up), the touch that starts a level
// from the menu (a pointer press, or by itself after a moment when `autoStart`), the finish
// screen's way back through a reset (a moment after the level ends, the next one is laid), and
// the driver (the track runner). The executable installs it after the boot; nothing else does.
namespace Tolvar::Application {

struct StandInOptions {
    bool autoStart = false;      // start each level from the menu without a touch
    float menuSeconds = 1.0f;    // how long the menu shows before an automatic start
    float finishSeconds = 1.5f;  // how long the finish shows before the next reset
};

class StandInFlow {
public:
    static void Install(const StandInOptions& options);
    static const StandInOptions& Options() { return options; }
    // Resets done through the stand-in (the first one included).
    static int Resets() { return resets; }

private:
    static void OnApplicationStarted();
    static void OnUpdate();
    static inline StandInOptions options;
    static inline bool installed = false;
    static inline bool resetPending = false;
    static inline float stateSeconds = 0;
    static inline int resets = 0;
};

}  // namespace Tolvar::Application
