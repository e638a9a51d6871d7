#pragma once
// Module-internal: the triangle-mesh collision shapes (bounding-volume trees) of non-convex mesh
// colliders, one per mesh and version for the whole process, shared by every collider of every
// world. A shape lives while a collider uses it; a pinned mesh's shape lives until the pin goes
// (it is let go at the next shape lookup after that), so a collider made again on a pinned mesh
// builds nothing. A destroyed mesh leaves the cache at once.
#include <cstdint>
#include <memory>

#include "engine/core/mesh.h"

namespace Engine {

struct SharedTriangleMesh;

class MeshShapeCache {
public:
    // The shape of the mesh's current version, built if there is none; nullptr for a mesh
    // without triangles.
    static std::shared_ptr<SharedTriangleMesh> Get(const Mesh& mesh);
    // Copies the mesh's current vertices and indices into `shape` and refits its tree, when the
    // counts are unchanged (false otherwise, nothing touched). Allocates nothing.
    static bool Refit(SharedTriangleMesh& shape, const Mesh& mesh);
    static int AliveShapes();
    static uint64_t BuiltShapes();
};

}  // namespace Engine
