#pragma once
// The renderers that draw models into textures for the interface: the cars of the collection
// (ModelsRenderer, from the template "Prefabs/Renderers/models.renderer") and the chests popup's
// chests (ChestRenderer, "Prefabs/Renderers/chest.renderer", one per texture drawn into, since the
// three chests are drawn every frame). Made at the first picture asked for once the application
// has started (the car descriptions are ready then, and the start-up takes nothing from the block
// pools), at a place far below the world where no other camera looks.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/vector.h"
#include "framework/director/init_once.h"

namespace Engine {
class RenderTexture;
}

namespace Tolvar::Application::Entities {
class ChestRenderer;
class ModelsRenderer;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Managers {

class ModelsRendererManager {
public:
    static constexpr const char* modelsRendererTemplatePath = "Renderers/models.renderer";
    static constexpr const char* chestRendererTemplatePath = "Renderers/chest.renderer";
    static constexpr Engine::Vector3 place{0, -400, 0};
    // The chests stand in a row behind the cars' camera, each out of the others' sight.
    static constexpr Engine::Vector3 chestsPlace{0, -400, 150};
    static constexpr float chestsSpacing = 30;

    static inline Entities::ModelsRenderer* modelsRenderer = nullptr;
    static inline Entities::ChestRenderer* chestRenderer = nullptr;  // the first chest's
    static inline bool isApplicationStarted = false;

    static void Initialize();
    static void OnApplicationStarted() { isApplicationStarted = true; }
    // The renderer, made now if it is not yet (nullptr before the start).
    static Entities::ModelsRenderer* GetModelsRenderer();
    // Car `carIndex` with its stored upgrades into `texture` (nothing before the start).
    static void RenderCar(Engine::RenderTexture* texture, int32_t carIndex);
    // The chest posed so (Euler angles, scale, lid opened by capRotation degrees) into `texture`
    // at this frame's drawing (nothing before the start).
    static void RenderChest(Engine::RenderTexture* texture, Engine::Vector3 rotation, Engine::Vector3 scale,
                            float capRotation);
    // The chest renderer drawing into `texture`, made now if there is none yet.
    static Entities::ChestRenderer* GetChestRenderer(Engine::RenderTexture* texture);
    // `texture` is going: its renderer stops drawing into it and waits for the next new texture.
    static void ReleaseChestTexture(Engine::RenderTexture* texture);
    // `renderer` is gone (its scene torn down).
    static void ForgetChestRenderer(Entities::ChestRenderer* renderer);

private:
    static inline InitOnce once;
    static inline std::vector<std::pair<Engine::RenderTexture*, Entities::ChestRenderer*>> chestRenderers;
};

}  // namespace Tolvar::Application::Managers
