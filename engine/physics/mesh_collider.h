#pragma once
// A collider shaped like a mesh. Non-convex meshes become a static triangle-mesh shape built once
// per mesh and version and shared by every collider that uses it (road surfaces of pooled
// blocks); convex ones become a hull of the vertices. Non-convex meshes on a dynamic body are
// treated as their convex hull. A mesh edited in place (same vertex and index counts, as a slab
// following the view) and set again refits this collider's tree when no one else shares it.
#include <memory>

#include "engine/core/mesh.h"
#include "engine/physics/collider.h"

namespace Engine {

struct SharedTriangleMesh;

class MeshCollider final : public Collider {
public:
    ~MeshCollider() override;
    const Mesh* SharedMesh() const { return sharedMesh; }
    void SetSharedMesh(const Mesh* mesh);
    bool Convex() const { return convex; }
    void SetConvex(bool value);
    // Stored for data round trips; the shape is always built the same way.
    int CookingOptions() const { return cookingOptions; }
    void SetCookingOptions(int value) { cookingOptions = value; }

    btCollisionShape* BuildShape(Vector3 scale, bool dynamicOwner, Vector3& offset) const override;
    bool RefitShape() override;

private:
    const Mesh* sharedMesh = nullptr;
    bool convex = false;
    int cookingOptions = 30;
    mutable std::shared_ptr<SharedTriangleMesh> triangles;  // keeps the shared shape alive
};

}  // namespace Engine
