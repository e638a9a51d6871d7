#pragma once
// Colour of a renderer as the entities see it: a per-renderer "_BaseColor" override (so tinting
// one object leaves others that share its material alone), else the material's own colour.
#include "engine/core/color.h"

namespace Engine {
class Renderer;
}

namespace Tolvar::Entities::Look {

Engine::Color RendererColor(const Engine::Renderer& renderer);
void SetRendererColor(Engine::Renderer& renderer, Engine::Color color);

}  // namespace Tolvar::Entities::Look
