#include "framework/entities/look.h"

#include "engine/render/renderer.h"

namespace Tolvar::Entities::Look {

namespace {
constexpr const char* baseColor = "_BaseColor";
}

Engine::Color RendererColor(const Engine::Renderer& renderer) {
    const Engine::Material* material = renderer.SharedMaterial();
    const Engine::Color fallback = material ? material->GetColor(baseColor) : Engine::Color::White();
    return renderer.PropertyBlock().GetColor(baseColor, fallback);
}

void SetRendererColor(Engine::Renderer& renderer, Engine::Color color) {
    // One scratch block reused for every write: copying into it reuses its storage, so a colour
    // tween allocates nothing per frame once warm.
    static Engine::MaterialPropertyBlock scratch;
    renderer.GetPropertyBlock(scratch);
    scratch.SetColor(baseColor, color);
    renderer.SetPropertyBlock(scratch);
}

}  // namespace Tolvar::Entities::Look
