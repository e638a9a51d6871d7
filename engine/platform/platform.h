#pragma once
// The window, the GL context and the event pump: the only place that knows SDL.
// Three modes: a visible window, an offscreen GL context (pictures without a display) and
// headless (no window, no GL). Events are turned into Engine::Input, Screen and Application calls.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

enum class PlatformMode { Window, Offscreen, Headless };

struct PlatformOptions {
    std::string title = "Tolvar";
    int width = 540;  // window size in points; the drawable may be larger on high-DPI screens
    int height = 960;
    bool headless = false;       // no window, no GL
    bool offscreen = false;      // GL context without a visible window
    bool deterministic = false;  // fixed frame time of 1/60 s
    bool vsync = true;
};

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // True when a display server is reachable or SDL's offscreen driver was chosen.
    static bool DisplayAvailable();
    // Headless when asked or when there is nothing to draw on; offscreen when asked or when a
    // picture is wanted without a display; a window otherwise.
    static PlatformMode ChooseMode(const PlatformOptions& options, bool wantPictures = false);

    // Opens the window/context for the mode. False with Error() set when that fails.
    bool Create(const PlatformOptions& options, PlatformMode mode);
    void Destroy();
    const std::string& Error() const { return error; }

    PlatformMode Mode() const { return mode; }
    bool HasGL() const { return glContext != nullptr; }
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }

    // Starts a frame: Input::BeginFrame, then every pending event. Returns the unscaled frame
    // time in seconds (1/60 in deterministic mode or headless, else measured and clamped).
    float BeginFrame();
    void PollEvents();
    void SwapBuffers();
    // A quit event arrived (or Application::Quit was called).
    bool QuitRequested() const;
    void RequestQuit() { quit = true; }

    // Pointer coordinate conversion from window points to drawable pixels, origin bottom-left.
    static void WindowToPixels(float wx, float wy, int windowW, int windowH, int drawW, int drawH, float& px,
                               float& py);

private:
    void HandleEvent(const void* sdlEvent);
    void RefreshSize();

    PlatformMode mode = PlatformMode::Headless;
    PlatformOptions options;
    std::string error;
    void* window = nullptr;     // SDL_Window*
    void* glContext = nullptr;  // SDL_GLContext
    bool sdlVideo = false;
    bool quit = false;
    bool pointerDown = false;
    int64_t activeFinger = -1;
    int windowWidth = 0, windowHeight = 0;
    int drawableWidth = 0, drawableHeight = 0;
    uint64_t lastCounter = 0;
};

}  // namespace Engine
