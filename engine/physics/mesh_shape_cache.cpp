/*
 * Builds Bullet triangle-mesh shapes from meshes and keeps a process-wide list of them, searched
 * by mesh address. A lookup first lets go of released pins and dead entries, then returns the
 * matching shape or builds and records a new one. Refitting writes new data into a shape the
 * caller already has and leaves the list alone. The list itself holds weak pointers, plus a strong
 * one while a mesh is pinned, so otherwise the callers' shared pointers decide how long a shape
 * lives.
 */
#include "engine/physics/mesh_shape_cache.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/bullet_bridge.h"

namespace Engine {

namespace {

struct Entry {
    // Not owned: it is the lookup key, and Get also dereferences it to ask about the pin, so an
    // entry must not outlive its mesh.
    const Asset* mesh = nullptr;
    std::weak_ptr<SharedTriangleMesh> shape;
    std::shared_ptr<SharedTriangleMesh> held;  // while the mesh is pinned
};

struct Cache {
    std::vector<Entry> entries;
    uint64_t built = 0;
    // The listener is registered with this object's address, so the cache must stay where it is;
    // the static in C() sees to that.
    Cache() { Asset::AddReleaseListener(&Cache::OnReleased, this); }
    ~Cache() { Asset::RemoveReleaseListener(&Cache::OnReleased, this); }
    static void OnReleased(const Asset& asset, void* self) {
        auto& entries = static_cast<Cache*>(self)->entries;
        // Matching is by address, so an entry left behind could be taken for a later mesh
        // allocated at the same place.
        std::erase_if(entries, [&](const Entry& e) { return e.mesh == &asset; });
    }
};

Cache& C() {
    static Cache cache;
    return cache;
}

std::shared_ptr<SharedTriangleMesh> Build(const Mesh& mesh, size_t triangleCount) {
    auto entry = std::make_shared<SharedTriangleMesh>();
    entry->mesh = &mesh;
    entry->version = mesh.Version();
    entry->vertexCount = mesh.vertices.size();
    entry->vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& v : mesh.vertices) {
        entry->vertices.push_back(v.x);
        entry->vertices.push_back(v.y);
        entry->vertices.push_back(v.z);
    }
    entry->indices.reserve(triangleCount * 3);
    // All submeshes go into one index list. One or two indices left over at the end of a submesh
    // are ignored: with 7 indices, i takes 0 and 3 and the last index is unused.
    for (const auto& sub : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            if (sub[i] >= mesh.vertices.size() || sub[i + 1] >= mesh.vertices.size() ||
                sub[i + 2] >= mesh.vertices.size()) {
                Log::Error("Mesh '", mesh.Name(),
                           "' has a triangle index past its vertices; triangle skipped");
                continue;
            }
            entry->indices.push_back(static_cast<int>(sub[i]));
            entry->indices.push_back(static_cast<int>(sub[i + 1]));
            entry->indices.push_back(static_cast<int>(sub[i + 2]));
        }
    if (entry->indices.empty())
        return nullptr;
    // Bullet reads through these pointers and makes no copy, so both vectors must keep their size
    // and storage from here on. Refit therefore only overwrites elements.
    entry->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(entry->indices.size() / 3), entry->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(entry->vertexCount), entry->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    entry->shape = std::make_unique<btBvhTriangleMeshShape>(entry->arrays.get(), true, true);
    return entry;
}

}  // namespace

std::shared_ptr<SharedTriangleMesh> MeshShapeCache::Get(const Mesh& mesh) {
    Cache& c = C();
    // Shapes nobody uses and no pin holds are gone; pins released since the last lookup let go.
    for (Entry& e : c.entries)
        if (e.held && !e.mesh->IsPinned())
            e.held.reset();
    // Runs after the pins are dropped, so a shape whose last owner was `held` expires and goes in
    // this same call.
    std::erase_if(c.entries, [](const Entry& e) { return e.shape.expired(); });

    const size_t triangleCount = mesh.TriangleCount();
    auto it =
        std::find_if(c.entries.begin(), c.entries.end(), [&](const Entry& e) { return e.mesh == &mesh; });
    if (it != c.entries.end()) {
        std::shared_ptr<SharedTriangleMesh> shape = it->shape.lock();
        if (shape && shape->version == mesh.Version() && shape->vertexCount == mesh.vertices.size() &&
            shape->indices.size() == triangleCount * 3) {
            // Covers a mesh that was pinned only after its shape had been built.
            if (mesh.IsPinned())
                it->held = shape;
            return shape;
        }
        c.entries.erase(it);  // an older version: colliders that still use it keep their own copy
    }
    if (triangleCount == 0)
        return nullptr;
    std::shared_ptr<SharedTriangleMesh> shape = Build(mesh, triangleCount);
    if (!shape)
        return nullptr;
    ++c.built;
    // Without a pin the entry is weak, and the returned pointer alone keeps the shape alive.
    c.entries.push_back({&mesh, shape, mesh.IsPinned() ? shape : nullptr});
    return shape;
}

bool MeshShapeCache::Refit(SharedTriangleMesh& shape, const Mesh& mesh) {
    if (mesh.vertices.size() != shape.vertexCount || mesh.TriangleCount() * 3 != shape.indices.size())
        return false;
    size_t k = 0;
    for (const auto& sub : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            if (sub[i] >= mesh.vertices.size() || sub[i + 1] >= mesh.vertices.size() ||
                sub[i + 2] >= mesh.vertices.size())
                return false;  // the build skips such triangles; let it
            for (int j = 0; j < 3; ++j)
                shape.indices[k++] = static_cast<int>(sub[i + static_cast<size_t>(j)]);
        }
    // The box starts inside out, so the first vertex sets both corners. It then grows over all
    // vertices, including those no triangle uses.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector3& v = mesh.vertices[i];
        shape.vertices[3 * i] = v.x;
        shape.vertices[3 * i + 1] = v.y;
        shape.vertices[3 * i + 2] = v.z;
        lo.setMin(btVector3(v.x, v.y, v.z));
        hi.setMax(btVector3(v.x, v.y, v.z));
    }
    // Taking over the version lets the next Get accept this shape instead of building another.
    shape.version = mesh.Version();
    shape.shape->refitTree(lo, hi);
    return true;
}

int MeshShapeCache::AliveShapes() {
    int n = 0;
    // Expired entries stay listed until the next Get, so they are left out of the count here.
    for (const Entry& e : C().entries) n += !e.shape.expired();
    return n;
}

uint64_t MeshShapeCache::BuiltShapes() {
    return C().built;
}

}  // namespace Engine
