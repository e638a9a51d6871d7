#include "engine/physics/mesh_collider.h"

#include "engine/core/log.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/mesh_shape_cache.h"

namespace Engine {

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetSharedMesh(const Mesh* mesh) {
    // The same mesh edited (a new version): its tree may be refitted instead of built again.
    const bool edited = mesh && mesh == sharedMesh && triangles && triangles->mesh == mesh;
    sharedMesh = mesh;
    // The old shape (and the triangles it points into) lives until the world rebuilds this collider.
    if (edited)
        MarkShapeEdited();
    else
        MarkShapeDirty();
}

bool MeshCollider::RefitShape() {
    // Only a tree this collider alone uses (no other collider, no pin), of the same size.
    if (convex || !sharedMesh || !triangles || triangles->mesh != sharedMesh || triangles.use_count() != 1 ||
        !triangles->shape)
        return false;
    return MeshShapeCache::Refit(*triangles, *sharedMesh);
}

void MeshCollider::SetConvex(bool value) {
    convex = value;
    MarkShapeDirty();
}

btCollisionShape* MeshCollider::BuildShape(Vector3 scale, bool dynamicOwner, Vector3& offset) const {
    offset = Vector3::Zero();
    if (!sharedMesh || sharedMesh->vertices.empty()) {
        triangles.reset();
        return nullptr;
    }
    if (convex || dynamicOwner) {
        triangles.reset();
        auto* hull = new btConvexHullShape();
        for (const Vector3& v : sharedMesh->vertices) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(ToBt(scale));
        if (sharedMesh->vertices.size() > 255)
            Log::Warning("Convex mesh collider on '", Object().Name(), "' uses ", sharedMesh->vertices.size(),
                         " vertices; a simpler mesh collides faster");
        return hull;
    }
    if (!world) {
        triangles.reset();
        return nullptr;
    }
    // Looked up while the old reference still holds it: a collider rebuilt on the same mesh
    // keeps its shape even when it was the only user.
    triangles = MeshShapeCache::Get(*sharedMesh);
    if (!triangles || !triangles->shape)
        return nullptr;
    return new btScaledBvhTriangleMeshShape(triangles->shape.get(), ToBt(scale));
}

}  // namespace Engine
