/*
 * Hands out renderers that draw models into textures, creating them on demand after the
 * application has started. Cars share one renderer, while each chest texture is paired with its
 * own in a list that is searched on every request. Releasing a texture leaves its renderer in the
 * list with a null target, ready for another texture; a renderer that is gone has to be removed
 * through ForgetChestRenderer, or the list would keep a dangling pointer.
 */
#include "game/managers/models_renderer_manager.h"

#include "engine/core/transform.h"
#include "framework/events/events.h"
#include "framework/managers/prefabs_manager.h"
#include "game/entities/chests/chest_renderer.h"
#include "game/entities/skins/models_renderer.h"

namespace Tolvar::Application::Managers {

void ModelsRendererManager::Initialize() {
    once.Run([] { ::Tolvar::Events::ApplicationStarted += &OnApplicationStarted; });
}

Entities::ModelsRenderer* ModelsRendererManager::GetModelsRenderer() {
    if (!modelsRenderer && isApplicationStarted) {
        using ::Tolvar::Managers::PrefabsManager;
        modelsRenderer = PrefabsManager::Instantiate<Entities::ModelsRenderer>(modelsRendererTemplatePath);
        modelsRenderer->GetTransform().SetPosition(place);
        modelsRenderer->Create();
    }
    return modelsRenderer;
}

void ModelsRendererManager::RenderCar(Engine::RenderTexture* texture, int32_t carIndex) {
    if (Entities::ModelsRenderer* renderer = GetModelsRenderer())
        renderer->RenderCar(texture, carIndex);
}

Entities::ChestRenderer* ModelsRendererManager::GetChestRenderer(Engine::RenderTexture* texture) {
    if (!texture || !isApplicationStarted)
        return nullptr;
    // An exact match is sought through the whole list first, so a texture that already has a
    // renderer never takes a second, free one.
    for (auto& [target, renderer] : chestRenderers)
        if (target == texture)
            return renderer;
    for (auto& [target, renderer] : chestRenderers)
        if (!target) {
            // The binding is a reference, so this writes the new texture into the list entry
            // itself.
            target = texture;
            return renderer;
        }
    using ::Tolvar::Managers::PrefabsManager;
    auto* renderer = PrefabsManager::Instantiate<Entities::ChestRenderer>(chestRendererTemplatePath);
    if (!renderer)
        return nullptr;
    // The size is read before the new entry is added: the first chest stands at x 0, the second at
    // 30 and the third at 60.
    const float along = chestsSpacing * static_cast<float>(chestRenderers.size());
    renderer->GetTransform().SetPosition(chestsPlace + Engine::Vector3{along, 0, 0});
    renderer->Create();
    chestRenderers.push_back({texture, renderer});
    if (!chestRenderer)
        chestRenderer = renderer;
    return renderer;
}

void ModelsRendererManager::ReleaseChestTexture(Engine::RenderTexture* texture) {
    // Free entries have a null target, so without the test of texture a null argument would match
    // them.
    for (auto& [target, renderer] : chestRenderers)
        if (texture && target == texture) {
            renderer->StopDrawing();
            target = nullptr;
        }
}

void ModelsRendererManager::ForgetChestRenderer(Entities::ChestRenderer* renderer) {
    // The entry goes first, so that front() below can only be a remaining renderer. The pointer is
    // compared and not dereferenced, as its object may already be gone.
    std::erase_if(chestRenderers, [renderer](const auto& entry) { return entry.second == renderer; });
    if (chestRenderer == renderer)
        chestRenderer = chestRenderers.empty() ? nullptr : chestRenderers.front().second;
}

void ModelsRendererManager::RenderChest(Engine::RenderTexture* texture, Engine::Vector3 rotation,
                                        Engine::Vector3 scale, float capRotation) {
    if (Entities::ChestRenderer* renderer = GetChestRenderer(texture))
        renderer->RenderChestToTexture(texture, rotation, scale, capRotation);
}

}  // namespace Tolvar::Application::Managers
