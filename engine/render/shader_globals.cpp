/*
 * Keeps named vectors in one list searched from the front; a name occurs at most once, because
 * setting it again overwrites its entry, and an unknown name reads as a default vector.
 */
#include "engine/render/shader_globals.h"

namespace Engine {

// Built on the first call, so a static initialiser elsewhere can set a global at any point.
std::vector<Shader::Entry>& Shader::Globals() {
    static std::vector<Entry> globals;
    return globals;
}

void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
    for (Entry& e : Globals())
        if (e.name == name) {
            e.value = value;
            return;
        }
    Globals().push_back({std::string(name), value});
}

Vector4 Shader::GetGlobalVector(std::string_view name) {
    for (const Entry& e : Globals())
        if (e.name == name)
            return e.value;
    return {};
}

bool Shader::HasGlobal(std::string_view name) {
    for (const Entry& e : Globals())
        if (e.name == name)
            return true;
    return false;
}

void Shader::ResetGlobals() {
    Globals().clear();
}

}  // namespace Engine
