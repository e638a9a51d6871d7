#include "game/managers/models_renderer_manager.h"

#include "engine/core/transform.h"
#include "framework/events/events.h"
#include "framework/managers/prefabs_manager.h"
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

}  // namespace Tolvar::Application::Managers
