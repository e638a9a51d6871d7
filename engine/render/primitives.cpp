/*
 * Builds simple solid and flat meshes from code, replacing whatever the target mesh held. Every
 * builder follows the same path: Begin empties the mesh and opens one submesh, Quad and Triangle
 * append faces to it, and Finish brings the bounds up to date and marks the mesh changed. Faces
 * never share vertices, so each keeps its own flat normal and edges stay hard. The order in which
 * corners are passed decides which way a face looks, both for its winding and for its normal.
 */
#include "engine/render/primitives.h"

#include <cmath>

namespace Engine::Primitives {

namespace {
// Triangle and Quad append to subMeshes.back(), so one submesh has to exist before the first face.
void Begin(Mesh& m) {
    m.Clear();
    m.subMeshes.emplace_back();
}

// One flat triangle, given clockwise as seen from the side it faces.
void Triangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Color color) {
    const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (Vector3 p : {a, b, c}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        // Texture coordinates are the position seen straight down the y axis, so two vertices
        // directly above each other get the same pair.
        m.uv.push_back({p.x, p.z});
        m.colors.push_back(color);
    }
    m.subMeshes.back().insert(m.subMeshes.back().end(), {base, base + 1, base + 2});
}

// A quad from corners bottom-left, top-left, top-right, bottom-right as seen from its front.
void Quad(Mesh& m, Vector3 bl, Vector3 tl, Vector3 tr, Vector3 br, Color color) {
    const Vector3 n = Vector3::Cross(tl - bl, tr - bl).Normalized();
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const Vector3 corners[4] = {bl, tl, tr, br};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(n);
        m.uv.push_back(uvs[i]);
        m.colors.push_back(color);
    }
    // Both triangles share the diagonal from bottom-left to top-right: with base 4 the indices are
    // 4, 5, 6 and 4, 6, 7.
    m.subMeshes.back().insert(m.subMeshes.back().end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Finish(Mesh& m) {
    m.RecalculateBounds();
    m.MarkChanged();
}
}  // namespace

void Box(Mesh& m, Vector3 size, Color color) {
    Begin(m);
    const Vector3 h = size * 0.5f;
    // Each face: its normal and the direction that is "up" when looking at it from outside.
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Vector3 ups[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, 1, 0}};
    for (int f = 0; f < 6; ++f) {
        // u points right as seen from outside, which makes the corners below clockwise. For size
        // (2, 4, 6) the +x face has c (1, 0, 0), uu (0, 0, 3) and vv (0, 2, 0), so its bottom-left
        // corner is (1, -2, -3).
        const Vector3 n = normals[f], v = ups[f], u = Vector3::Cross(n, v);
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 uu = Vector3::Scale(u, h), vv = Vector3::Scale(v, h);
        Quad(m, c - uu - vv, c - uu + vv, c + uu + vv, c + uu - vv, color);
    }
    Finish(m);
}

void Plane(Mesh& m, float width, float depth, int cellsX, int cellsZ, Color color) {
    Begin(m);
    // Counts below 1 become 1, which keeps the divisions below defined and gives at least one
    // quad.
    cellsX = cellsX < 1 ? 1 : cellsX;
    cellsZ = cellsZ < 1 ? 1 : cellsZ;
    const float dx = width / cellsX, dz = depth / cellsZ;
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            const float x0 = -width * 0.5f + x * dx, z0 = -depth * 0.5f + z * dz;
            Quad(m, {x0, 0, z0}, {x0, 0, z0 + dz}, {x0 + dx, 0, z0 + dz}, {x0 + dx, 0, z0}, color);
        }
    Finish(m);
}

void Sphere(Mesh& m, float r, int segments, int rings, Color color) {
    Begin(m);
    // Ring 0 is the south pole and ring == rings the north pole; with 6 rings, ring 3 lies on the
    // equator.
    auto point = [&](int s, int ring) {
        const float lat = Mathf::PI * (static_cast<float>(ring) / rings - 0.5f);
        const float lon = 2.0f * Mathf::PI * static_cast<float>(s) / segments;
        return Vector3{std::cos(lat) * std::cos(lon) * r, std::sin(lat) * r,
                       std::cos(lat) * std::sin(lon) * r};
    };
    // With 8 segments and 6 rings the two pole bands give 8 triangles each and the four between
    // them 16 each, 80 in all.
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            const Vector3 a = point(s, ring), b = point(s + 1, ring), c = point(s + 1, ring + 1),
                          d = point(s, ring + 1);
            // Seen from outside, longitude grows to the right: a bottom-left, b bottom-right,
            // c top-right, d top-left. The pole rings keep only their non-degenerate half.
            if (ring < rings - 1)
                Triangle(m, a, d, c, color);
            if (ring > 0)
                Triangle(m, a, c, b, color);
        }
    Finish(m);
}

void Cone(Mesh& m, float br, float tr, float height, int segments, Color color) {
    Begin(m);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * Mathf::PI * s / segments, a1 = 2.0f * Mathf::PI * (s + 1) / segments;
        const Vector3 b0{std::cos(a0) * br, 0, std::sin(a0) * br},
            b1{std::cos(a1) * br, 0, std::sin(a1) * br};
        const Vector3 t0{std::cos(a0) * tr, height, std::sin(a0) * tr},
            t1{std::cos(a1) * tr, height, std::sin(a1) * tr};
        if (tr > 0) {
            Quad(m, b0, t0, t1, b1, color);
            // The top cap takes t1 before t0 to face up, while the bottom cap below takes b0
            // before b1 to face down.
            Triangle(m, {0, height, 0}, t1, t0, color);
        } else {
            Triangle(m, b0, {0, height, 0}, b1, color);
        }
        Triangle(m, {0, 0, 0}, b0, b1, color);
    }
    Finish(m);
}

}  // namespace Engine::Primitives
