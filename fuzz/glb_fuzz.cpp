// .glb meshes: a file either loads or throws ResourceError naming it; nothing else.
#include <cstdint>
#include <span>

#include "engine/core/log.h"
#include "engine/resources/glb.h"
#include "engine/resources/resource_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Engine::Log::SetLevel(Engine::LogLevel::Off), true);
    (void)quiet;
    try {
        for (const auto& mesh : Engine::LoadGlbMeshes(std::span<const uint8_t>(data, size), "fuzz.glb")) {
            // Every index must name a vertex: the renderer and the physics trust them.
            for (const auto& subMesh : mesh->subMeshes)
                for (uint32_t index : subMesh)
                    if (index >= mesh->vertices.size())
                        __builtin_trap();
        }
    } catch (const Engine::ResourceError&) {
    }
    return 0;
}
