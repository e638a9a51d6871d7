#pragma once
// The renderers that draw models into textures for the interface: the cars of the collection
// (ModelsRenderer, from the template "Prefabs/Renderers/models.renderer") and, once the chests
// join, the chest. Made at the first picture asked for once the application has started (the car
// descriptions are ready then, and the start-up takes nothing from the block pools), at a place
// far below the world where no other camera looks.
#include <cstdint>

#include "engine/core/vector.h"
#include "framework/director/init_once.h"

namespace Engine {
class RenderTexture;
}

namespace Tolvar::Application::Entities {
class ModelsRenderer;
}

namespace Tolvar::Application::Managers {

class ModelsRendererManager {
public:
    static constexpr const char* modelsRendererTemplatePath = "Renderers/models.renderer";
    static constexpr Engine::Vector3 place{0, -400, 0};

    static inline Entities::ModelsRenderer* modelsRenderer = nullptr;
    static inline bool isApplicationStarted = false;

    static void Initialize();
    static void OnApplicationStarted() { isApplicationStarted = true; }
    // The renderer, made now if it is not yet (nullptr before the start).
    static Entities::ModelsRenderer* GetModelsRenderer();
    // Car `carIndex` with its stored upgrades into `texture` (nothing before the start).
    static void RenderCar(Engine::RenderTexture* texture, int32_t carIndex);

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
