#pragma once
// Geometry of renderers the GL backend has no built-in case for (3D text): appended in world
// space. Returns false when the renderer is not such a kind.
#include <cstdint>
#include <vector>

#include "engine/render/gl_backend.h"

namespace Engine {

bool AppendTextMeshGeometry(const Renderer& renderer, std::vector<GlBackend::Vertex>& vertices,
                            std::vector<uint32_t>& indices);
void RegisterTextMeshKind();
// The material a text renderer without shared materials draws with; nullptr for other kinds.
const Material* TextMeshDefaultMaterial(const Renderer& renderer);

}  // namespace Engine
