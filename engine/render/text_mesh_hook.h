#pragma once
// 3D text for the GL backend, which keeps no text code of its own: geometry appended in world
// space, and the material drawn when the renderer has none. Only for renderers of the Text kind.
#include <cstdint>
#include <vector>

#include "engine/render/gl_backend.h"

namespace Engine {

bool AppendTextMeshGeometry(const Renderer& renderer, std::vector<GlBackend::Vertex>& vertices,
                            std::vector<uint32_t>& indices);
void RegisterTextMeshKind();
// The material a text renderer without shared materials draws with.
const Material* TextMeshDefaultMaterial(const Renderer& renderer);

}  // namespace Engine
