#pragma once
// The game shaders' global parameters: "_WorldBend" (how far the world drops away below the
// horizon with distance; the look every scheme shares) and "_RectFogColor". Reset when the
// application finishes.
#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "framework/director/init_once.h"

namespace Tolvar::Application::Managers {

class EffectsManager {
public:
    static constexpr const char* worldBendName = "_WorldBend";
    static constexpr const char* rectFogColorName = "_RectFogColor";

    static void Initialize();
    // "_WorldBend" = (bend.x, bend.y, bend.z, 0).
    static void SetWorldBend(Engine::Vector3 bend);
    static void ResetWorldBend();
    static void ResetAll();
    static void SetRectFogColor(Engine::Color color);

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
