#pragma once
// Mesh data on the CPU: the renderer uploads it (by version), physics reads it for mesh colliders.
#include <cstdint>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/matrix.h"

namespace Engine {

class Mesh : public Asset {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // One index list (triangles) per sub-mesh; each sub-mesh is drawn with its own material.
    std::vector<std::vector<uint32_t>> subMeshes;

    Bounds bounds;

    void Clear();
    void RecalculateBounds();
    // Flat-shading friendly: averages face normals per vertex.
    void RecalculateNormals();
    // Bump after editing the arrays, so GPU and collider caches rebuild.
    void MarkChanged() { ++version; }
    uint32_t Version() const { return version; }
    size_t TriangleCount() const;

    struct CombineInstance {
        const Mesh* mesh = nullptr;
        Matrix4x4 transform;
        int subMeshIndex = -1;  // -1: every sub-mesh
    };
    // Appends the instances' geometry, transformed, into this mesh. With mergeSubMeshes every
    // instance lands in one sub-mesh; otherwise each instance's sub-meshes are kept apart.
    void CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes = true);

private:
    uint32_t version = 1;
};

}  // namespace Engine
