/*
 * Turns SDL's window, GL context and event queue into the engine's own calls. Create sets up what
 * the chosen mode needs, and Destroy takes down only what exists, so it also cleans up after a
 * Create that failed halfway. BeginFrame drains the event queue and yields a time step.
 * HandleEvent passes input and lifecycle events on to Input and Application, converting positions
 * with the sizes RefreshSize keeps current. Headless mode starts no SDL video, and sdlVideo is the
 * flag for that.
 */
#include "engine/platform/platform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define TOLVAR_PIN_LIBRARIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVAR_PIN_LIBRARIES 1
#endif
#endif
#ifdef TOLVAR_PIN_LIBRARIES
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/log.h"

namespace Engine {

namespace {
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
bool OffscreenDriverChosen() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return v && std::strcmp(v, "offscreen") == 0;
}

// Sanitizer builds only: the GL driver unloads itself when SDL shuts video down, taking the
// globals that still point at its allocations, so LeakSanitizer would report them as leaks
// from an unknown module. Keeping every loaded library mapped lets it see those roots (and
// name the library of anything the driver really leaks).
void KeepLoadedLibrariesMapped() {
#ifdef TOLVAR_PIN_LIBRARIES
    // RTLD_NOLOAD loads nothing new: it finds the library already in memory, and RTLD_NODELETE
    // marks it to stay. The main program is listed with an empty name and is skipped. Returning 0
    // keeps the iteration going.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}
}  // namespace

Platform::Platform() = default;
Platform::~Platform() {
    Destroy();
}

bool Platform::DisplayAvailable() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || OffscreenDriverChosen();
}

// The first match wins: headless beats offscreen, and both beat the environment. With DISPLAY=:0
// and SDL_VIDEODRIVER=offscreen the window test fails, and the driver choice alone then gives
// Offscreen, even when wantPictures is false.
PlatformMode Platform::ChooseMode(const PlatformOptions& o, bool wantPictures) {
    if (o.headless)
        return PlatformMode::Headless;
    if (o.offscreen)
        return PlatformMode::Offscreen;
    const bool realDisplay = EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
    if (realDisplay && !OffscreenDriverChosen())
        return PlatformMode::Window;
    // No display: pictures can still be made on the offscreen driver; otherwise run headless.
    if (wantPictures || OffscreenDriverChosen())
        return PlatformMode::Offscreen;
    return PlatformMode::Headless;
}

bool Platform::Create(const PlatformOptions& opts, PlatformMode chosen) {
    Destroy();
    options = opts;
    mode = chosen;
    quit = false;
    Application::SetHeadless(mode == PlatformMode::Headless);
    if (mode == PlatformMode::Headless) {
        drawableWidth = windowWidth = opts.width;
        drawableHeight = windowHeight = opts.height;
        Screen::SetSize(drawableWidth, drawableHeight);
        lastCounter = 0;
        return true;
    }
    const bool realDisplay = EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
    // SDL picks its video driver during init, so the hint has to come first. With a real display
    // the normal driver is kept and a hidden window supplies the context.
    if (mode == PlatformMode::Offscreen && !realDisplay)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video init failed: ") + SDL_GetError();
        return false;
    }
    // Set before the steps that can still fail, so the Destroy calls below also shut SDL video
    // down.
    sdlVideo = true;
    // These attributes shape the window's pixel format and the context, so they must be set before
    // either is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= mode == PlatformMode::Offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Window* w = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     opts.width, opts.height, flags);
    if (!w) {
        error = std::string("SDL window creation failed: ") + SDL_GetError();
        Destroy();
        return false;
    }
    window = w;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = std::string("GL 3.3 core context creation failed: ") + SDL_GetError();
        Destroy();
        return false;
    }
    glContext = ctx;
    SDL_GL_MakeCurrent(w, ctx);
    // Only a visible window running in real time waits for the display's refresh; a deterministic
    // run is not held back by it.
    SDL_GL_SetSwapInterval(opts.vsync && mode == PlatformMode::Window && !opts.deterministic ? 1 : 0);
    RefreshSize();
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::SetDpi(ddpi);
    // Starts the clock after the slow setup, so the first BeginFrame does not count it as frame
    // time.
    lastCounter = SDL_GetPerformanceCounter();
    Log::Info("platform: ", mode == PlatformMode::Window ? "window " : "offscreen ", drawableWidth, "x",
              drawableHeight, " on driver ", SDL_GetCurrentVideoDriver());
    return true;
}

// Releases in reverse order of creation: context, window, then SDL video. Each handle is cleared
// afterwards, so a second call, such as the destructor's after a failed Create, does nothing.
void Platform::Destroy() {
    if (sdlVideo)
        KeepLoadedLibrariesMapped();
    if (glContext)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
    glContext = nullptr;
    if (window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    window = nullptr;
    if (sdlVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlVideo = false;
}

void Platform::RefreshSize() {
    if (!window)
        return;
    auto* w = static_cast<SDL_Window*>(window);
    SDL_GetWindowSize(w, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(w, &drawableWidth, &drawableHeight);
    // Mouse positions are scaled by these sizes, so a drawable reported as empty falls back to the
    // window size, a scale of 1.
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        drawableWidth = windowWidth;
        drawableHeight = windowHeight;
    }
    Screen::SetSize(drawableWidth, drawableHeight);
}

// Scales each axis by drawable over window and flips y, since window points count down from the
// top. For a 540x960 window with a 1080x1920 drawable, point (100, 200) gives x = 200 and y = 1920
// - 400 = 1520. A window size of zero uses a scale of 1 instead of dividing by it.
void Platform::WindowToPixels(float wx, float wy, int windowW, int windowH, int drawW, int drawH, float& px,
                              float& py) {
    const float sx = windowW > 0 ? static_cast<float>(drawW) / windowW : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(drawH) / windowH : 1.0f;
    px = wx * sx;
    py = static_cast<float>(drawH) - wy * sy;
}

float Platform::BeginFrame() {
    Input::BeginFrame();
    PollEvents();
    if (options.deterministic || mode == PlatformMode::Headless || !sdlVideo)
        return 1.0f / 60.0f;
    const uint64_t now = SDL_GetPerformanceCounter();
    // The counter difference is taken in integers and divided in double; a float could not hold
    // large tick counts exactly.
    float dt = static_cast<float>(static_cast<double>(now - lastCounter) / SDL_GetPerformanceFrequency());
    lastCounter = now;
    // Two reads can land on the same tick; a nominal frame then stands in, so the step is always
    // above zero.
    if (dt <= 0.0f)
        dt = 1.0f / 60.0f;
    if (dt > 0.25f)
        dt = 0.25f;  // after a stall (debugger, background) step as if one slow frame
    return dt;
}

void Platform::PollEvents() {
    if (!sdlVideo)
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(&e);
}

void Platform::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    float px = 0, py = 0;
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            Application::RaiseQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Application::RaisePause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::RaisePause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::RaiseFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::RaiseFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::RaisePause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Application::RaisePause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshSize();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is ignored, so holding the key counts as one press. Escape and Android's
            // back key mean the same.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                Input::FeedBack();
            if (!e.key.repeat && e.key.keysym.sym == SDLK_F3)
                Input::FeedStatsKey();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            WindowToPixels(e.button.x, e.button.y, windowWidth, windowHeight, drawableWidth, drawableHeight,
                           px, py);
            pointerDown = true;
            Input::FeedPointerDown({px, py});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            WindowToPixels(e.motion.x, e.motion.y, windowWidth, windowHeight, drawableWidth, drawableHeight,
                           px, py);
            Input::FeedPointerMove({px, py});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a press taken above is dropped, so the mouse does not feed Input
            // an up without a down.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pointerDown)
                break;
            WindowToPixels(e.button.x, e.button.y, windowWidth, windowHeight, drawableWidth, drawableHeight,
                           px, py);
            pointerDown = false;
            Input::FeedPointerUp({px, py});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            // A flipped wheel reports the opposite sign; negating it makes the same turn zoom the
            // same way in both settings.
            Input::FeedZoom(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_MULTIGESTURE:  // dDist: change of the fingers' spread, normalised to the diagonal
            Input::FeedZoom(e.mgesture.dDist * 10.0f);
            break;
        // Fingers come normalised 0..1 with y down; only the first finger drives the pointer.
        case SDL_FINGERDOWN:
            // -1 means no finger holds the pointer. Until the holder lifts, other fingers are
            // ignored, so the pointer does not jump between them.
            if (activeFinger >= 0)
                break;
            activeFinger = static_cast<int64_t>(e.tfinger.fingerId);
            // On a 1080x1920 drawable a touch at (0.25, 0.25) becomes (270, 1440).
            Input::FeedPointerDown({e.tfinger.x * drawableWidth, (1.0f - e.tfinger.y) * drawableHeight});
            break;
        case SDL_FINGERMOTION:
            if (static_cast<int64_t>(e.tfinger.fingerId) != activeFinger)
                break;
            Input::FeedPointerMove({e.tfinger.x * drawableWidth, (1.0f - e.tfinger.y) * drawableHeight});
            break;
        case SDL_FINGERUP:
            if (static_cast<int64_t>(e.tfinger.fingerId) != activeFinger)
                break;
            activeFinger = -1;
            Input::FeedPointerUp({e.tfinger.x * drawableWidth, (1.0f - e.tfinger.y) * drawableHeight});
            break;
        default:
            break;
    }
}

void Platform::SwapBuffers() {
    // The offscreen mode's window is hidden, so there is nothing to present.
    if (window && mode == PlatformMode::Window)
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

bool Platform::QuitRequested() const {
    return quit || Application::QuitRequested();
}

}  // namespace Engine
