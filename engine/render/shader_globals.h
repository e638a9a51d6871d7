#pragma once
// Global shader values set by name and read by every draw: "_WorldBend" (xyz: offset per
// squared horizontal distance from the camera, so (0, -k, 0) curves the world down and away),
// "_RectFogColor" (rgb tint blended into the fog colour by its alpha), and any other name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace Engine {

class Shader {
public:
    static void SetGlobalVector(std::string_view name, Vector4 value);
    static void SetGlobalColor(std::string_view name, Color c) {
        SetGlobalVector(name, {c.r, c.g, c.b, c.a});
    }
    static void SetGlobalFloat(std::string_view name, float v) { SetGlobalVector(name, {v, 0, 0, 0}); }
    static Vector4 GetGlobalVector(std::string_view name);
    static bool HasGlobal(std::string_view name);
    static void ResetGlobals();

private:
    struct Entry {
        std::string name;
        Vector4 value;
    };
    static std::vector<Entry>& Globals();
};

}  // namespace Engine
