/*
 * Edits and merges CPU-side mesh data. Vertex attributes live in parallel arrays indexed by
 * vertex, and each sub-mesh is a list of indices into them, three per triangle. Clear,
 * RecalculateNormals and CombineMeshes bump the version themselves, while RecalculateBounds leaves
 * that to its caller.
 */
#include "engine/core/mesh.h"

namespace Engine {

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    subMeshes.clear();
    bounds = {};
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starts at a real vertex; growing from a default box could pull in a point the mesh does not
    // have.
    bounds = {vertices[0], {}};
    for (const Vector3& v : vertices) bounds.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (const auto& indices : subMeshes)
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]],
                          c = vertices[indices[i + 2]];
            // Left unnormalized on purpose of weighting: its length is twice the triangle's area,
            // so larger faces pull a shared vertex's normal harder.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
        }
    for (Vector3& n : normals) n = n.Normalized();
    MarkChanged();
}

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& instances, bool merge) {
    // Merged geometry goes to the last sub-mesh, so at least one must exist. If the mesh already
    // has some, the new triangles join the last of them.
    if (merge && subMeshes.empty())
        subMeshes.emplace_back();
    for (const CombineInstance& ci : instances) {
        if (!ci.mesh)
            continue;
        const Mesh& m = *ci.mesh;
        // Taken before this instance's vertices are added. With 10 vertices present, the
        // instance's index 2 becomes 12.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        // Normals go through the inverse transpose so non-uniform scale keeps them right.
        const Matrix4x4 normalMatrix = ci.transform.Inverse().Transposed();
        // All vertices are copied even when a single sub-mesh is selected, so indices need just
        // the base offset. Missing normals, uv or colors get defaults to keep the arrays the same
        // length as the vertices added.
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            vertices.push_back(ci.transform.MultiplyPoint3x4(m.vertices[i]));
            normals.push_back(i < m.normals.size() ? normalMatrix.MultiplyVector(m.normals[i]).Normalized()
                                                   : Vector3::Up());
            uv.push_back(i < m.uv.size() ? m.uv[i] : Vector2{});
            colors.push_back(i < m.colors.size() ? m.colors[i] : Color::White());
        }
        for (size_t s = 0; s < m.subMeshes.size(); ++s) {
            if (ci.subMeshIndex >= 0 && static_cast<size_t>(ci.subMeshIndex) != s)
                continue;
            if (!merge)
                subMeshes.emplace_back();
            auto& dst = subMeshes.back();
            for (uint32_t idx : m.subMeshes[s]) dst.push_back(base + idx);
        }
    }
    RecalculateBounds();
    MarkChanged();
}

}  // namespace Engine
