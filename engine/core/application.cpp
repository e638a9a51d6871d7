/*
 * Keeps the list of application listeners and passes focus, pause and quit to them in the order
 * they were added, and works out the folder for the user's files on first request. Both the list
 * and the path are function-local statics, built on first use.
 */
#include "engine/core/application.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Engine {

std::vector<ApplicationListener*>& Application::Listeners() {
    static std::vector<ApplicationListener*> listeners;
    return listeners;
}

void Application::AddListener(ApplicationListener& l) {
    auto& v = Listeners();
    // A listener added twice is still called once per event.
    if (std::find(v.begin(), v.end(), &l) == v.end())
        v.push_back(&l);
}

void Application::RemoveListener(ApplicationListener& l) {
    std::erase(Listeners(), &l);
}

void Application::RaiseFocus(bool hasFocus) {
    // Callbacks may add or remove listeners while this copy is walked; such changes count from the
    // next event on.
    auto copy = Listeners();
    for (auto* l : copy) l->OnApplicationFocus(hasFocus);
}

void Application::RaisePause(bool paused) {
    auto copy = Listeners();
    for (auto* l : copy) l->OnApplicationPause(paused);
}

void Application::RaiseQuit() {
    auto copy = Listeners();
    for (auto* l : copy) l->OnApplicationQuit();
}

namespace {
std::string& DataPath() {
    static std::string path;
    return path;
}
}  // namespace

const std::string& Application::PersistentDataPath() {
    std::string& p = DataPath();
    // Empty means not resolved yet. The result is kept, so later changes to the environment have
    // no effect.
    if (p.empty()) {
        // XDG: $XDG_DATA_HOME/tolvar, else ~/.local/share/tolvar.
        namespace fs = std::filesystem;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            p = (fs::path(xdg) / "tolvar").string();
        else if (const char* home = std::getenv("HOME"); home && *home)
            p = (fs::path(home) / ".local" / "share" / "tolvar").string();
        else
            p = (fs::temp_directory_path() / "tolvar").string();
    }
    return p;
}

void Application::SetPersistentDataPath(std::string path) {
    DataPath() = std::move(path);
}

}  // namespace Engine
