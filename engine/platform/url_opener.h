#pragma once
// Opens a web address in the desktop's browser. Only http and https addresses are handed on,
// and only while a real display is in use: headless and offscreen runs (tests among them) log
// the address instead, so no browser ever starts behind an automated run.
#include <string>
#include <string_view>

namespace Engine {

class UrlOpener {
public:
    // True when the address went to the browser.
    static bool Open(std::string_view url);
    // The last address asked for (opened or not), for tests and logs.
    static const std::string& LastRequested();
};

}  // namespace Engine
