// Until 3D text lands, no renderer has extra geometry.
#include "engine/render/text_mesh_hook.h"

namespace Engine {
bool AppendTextMeshGeometry(const Renderer&, std::vector<GlBackend::Vertex>&, std::vector<uint32_t>&) { return false; }
void RegisterTextMeshKind() {}
}  // namespace Engine
