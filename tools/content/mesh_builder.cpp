/*
 * Collects coloured triangles into a single submesh and derives each normal and texture coordinate
 * from the triangle's own corners. Quad and both Append overloads end in Triangle, so its sliver
 * test and winding rule hold for every face added through them.
 */
#include "tools/content/mesh_builder.h"

#include <cmath>

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// Triangle and Append use subMeshes[0] without checking, so that submesh must exist from the
// start.
MeshBuilder::MeshBuilder() {
    mesh.subMeshes.emplace_back();
}

namespace {
// Planar projection on the face's dominant axis, in metres, so tiling materials line up.
Vector2 PlanarUv(Vector3 p, Vector3 n) {
    // The largest normal component picks the plane, ties going to y and then x. A floor with
    // normal (0, 1, 0) maps by x and z, a wall with normal (1, 0, 0) by z and y.
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az)
        return {p.x, p.z};
    if (ax >= az)
        return {p.z, p.y};
    return {p.x, p.y};
}
}  // namespace

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
    const Vector3 cross = Vector3::Cross(b - a, c - a);
    // Slivers (zero-height kerbs, cone tips) carry no area and only confuse colliders.
    if (cross.Magnitude() < 1e-7f)
        return;
    const Vector3 n = cross.Normalized();
    auto& indices = mesh.subMeshes[0];
    for (Vector3 p : {a, b, c}) {
        indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(PlanarUv(p, n));
        mesh.colors.push_back(color);
    }
}

// Split along the a-c diagonal. Each half computes its own normal, so corners that are not in one
// plane show a crease there.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void MeshBuilder::Append(const MeshBuilder& other, const Engine::Matrix4x4& m) {
    Append(other.mesh, m);
}

void MeshBuilder::Append(const Engine::Mesh& src, const Engine::Matrix4x4& m) {
    const Vector3 o = m.MultiplyPoint3x4({0, 0, 0});
    const Vector3 ex = m.MultiplyPoint3x4({1, 0, 0}) - o, ey = m.MultiplyPoint3x4({0, 1, 0}) - o,
                  ez = m.MultiplyPoint3x4({0, 0, 1}) - o;
    // The sign of the triple product of the transformed axes tells whether handedness flips.
    // Scaling by (-1, 1, 1) gives -1, and b and c are then swapped below to keep the normal
    // outward.
    const bool mirrored = Vector3::Dot(Vector3::Cross(ex, ey), ez) < 0.0f;
    // Only the first submesh is read, and src must have a colour for each vertex. It must not be
    // this builder's own mesh, because Triangle grows the arrays being read.
    const auto& idx = src.subMeshes[0];
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 a = m.MultiplyPoint3x4(src.vertices[idx[i]]);
        const Vector3 b = m.MultiplyPoint3x4(src.vertices[idx[i + 1]]);
        const Vector3 c = m.MultiplyPoint3x4(src.vertices[idx[i + 2]]);
        const Color color = src.colors[idx[i]];
        if (mirrored)
            Triangle(a, c, b, color);
        else
            Triangle(a, b, c, color);
    }
}

}  // namespace Tolvar::Tools
