/*
 * Keeps fonts in one process-wide map from name to owned Font. Lookups hand out non-owning
 * pointers or references, which die when their entry is replaced or the map is cleared. The
 * default font is found on disk at the first request and stored like any other, so later requests
 * stop at the map lookup.
 */
#include "engine/text/fonts.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace Engine {

namespace {
// Built on the first call. std::less<> lets find() take a string_view without making a
// std::string.
std::map<std::string, std::unique_ptr<Font>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    return fonts;
}
}  // namespace

Font& Fonts::Add(const std::string& name, std::unique_ptr<Font> font) {
    if (!font)
        throw std::invalid_argument("Fonts::Add: no font given for " + name);
    // Reusing a name destroys the font held there, along with the references handed out for it.
    auto& slot = Registry()[name];
    slot = std::move(font);
    return *slot;
}

Font* Fonts::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

Font& Fonts::Default() {
    if (Font* f = Find("default"))
        return *f;
    std::string tried;
    const char* dir = std::getenv("TOLVAR_FONT_DIR");
    const char* root = std::getenv("TOLVAR_RESOURCE_ROOT");
    const std::string candidates[] = {
        dir ? std::string(dir) + "/DejaVuSans.ttf" : std::string(),
        root ? std::string(root) + "/Fonts/DejaVuSans.ttf" : std::string(),
        "Fonts/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const std::string& path : candidates) {
        // An unset environment variable leaves its candidate empty.
        if (path.empty())
            continue;
        tried += (tried.empty() ? "" : ", ") + path;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec))
            return Add("default", Font::Load(path, defaultPixelSize));
    }
    throw std::runtime_error("No default font found (tried " + tried + ")");
}

void Fonts::Clear() {
    Registry().clear();
}

}  // namespace Engine
