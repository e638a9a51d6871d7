/*
 * Remembers each requested address, then hands it to SDL only if it starts like a web address and
 * SDL runs on a driver that shows something.
 */
#include "engine/platform/url_opener.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace Engine {

namespace {

std::string& Last() {
    static std::string url;
    return url;
}

// The prefix must match exactly and in lower case, so an upper-case scheme is refused.
bool IsWebAddress(std::string_view url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

bool RealDisplay() {
    if (Application::IsHeadless() || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

bool UrlOpener::Open(std::string_view url) {
    // Stored before the checks, so LastRequested reports refused addresses too. The copy also
    // supplies the terminating null that SDL_OpenURL needs and a string_view may lack.
    Last() = std::string(url);
    if (!IsWebAddress(url)) {
        Log::Warning("url: '", url, "' is not an http or https address; not opened");
        return false;
    }
    if (!RealDisplay()) {
        Log::Info("url: would open ", url, " (no display in use)");
        return false;
    }
    if (SDL_OpenURL(Last().c_str()) != 0) {
        Log::Warning("url: could not open ", url, ": ", SDL_GetError());
        return false;
    }
    return true;
}

const std::string& UrlOpener::LastRequested() {
    return Last();
}

}  // namespace Engine
