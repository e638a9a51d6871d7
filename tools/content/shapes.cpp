/*
 * Adds coloured solids to the caller's MeshBuilder as quads and triangles. AddBox goes through
 * AddTaperedBox with two equal rectangles, and AddFrustum through AddLathe with a four-point
 * profile, so a change to either helper reaches both. AddIcosphere refines an indexed mesh first,
 * then displaces its vertices with SeededRandom and emits the triangles last.
 */
#include "tools/content/shapes.h"

#include <array>
#include <cmath>
#include <map>

#include "engine/core/quaternion.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// The state moves on by a fixed step and the mixing works on a copy, so the sequence depends on
// the seed and the number of calls alone. Overflow in the sum and products is plain unsigned
// wrap-around.
uint64_t SeededRandom::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float SeededRandom::Range(float lo, float hi) {
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly. A draw of 2^63 becomes
    // 2^52 / 2^53 = 0.5, the middle of the range.
    const double unit = static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53);
    return lo + static_cast<float>(unit) * (hi - lo);
}

void AddBox(MeshBuilder& b, Vector3 c, Vector3 s, Color color) {
    AddTaperedBox(b, {c.x, c.y - s.y * 0.5f, c.z}, {s.x, s.z}, {s.x, s.z}, s.y, {0, 0}, color);
}

void AddTaperedBox(MeshBuilder& b, Vector3 bc, Vector2 bs, Vector2 ts, float h, Vector2 off, Color color) {
    const float bx = bs.x * 0.5f, bz = bs.y * 0.5f, tx = ts.x * 0.5f, tz = ts.y * 0.5f;
    // Bottom corners 0..3 and top corners 4..7, counter-clockwise seen from above in x/z.
    const std::array<Vector3, 8> p = {bc + Vector3{-bx, 0, -bz},
                                      bc + Vector3{bx, 0, -bz},
                                      bc + Vector3{bx, 0, bz},
                                      bc + Vector3{-bx, 0, bz},
                                      bc + Vector3{off.x - tx, h, off.y - tz},
                                      bc + Vector3{off.x + tx, h, off.y - tz},
                                      bc + Vector3{off.x + tx, h, off.y + tz},
                                      bc + Vector3{off.x - tx, h, off.y + tz}};
    // Neighbouring faces run along their shared edge in opposite directions: the bottom goes p[0]
    // to p[1], the back p[1] to p[0]. Reordering one quad's corners would turn that face inward.
    b.Quad(p[0], p[1], p[2], p[3], color);  // bottom
    b.Quad(p[4], p[7], p[6], p[5], color);  // top
    b.Quad(p[0], p[4], p[5], p[1], color);  // back (-z)
    b.Quad(p[1], p[5], p[6], p[2], color);  // right (+x)
    b.Quad(p[2], p[6], p[7], p[3], color);  // front (+z)
    b.Quad(p[3], p[7], p[4], p[0], color);  // left (-x)
}

void AddLathe(MeshBuilder& b, const std::vector<Vector2>& profile, int segments,
              const std::vector<Color>& colors, const Engine::Matrix4x4& m) {
    const size_t n = profile.size();
    auto at = [&](Vector2 p, int j) {
        // The modulo sends the last column back to angle 0, so the seam meets the first column
        // exactly instead of by a rounded sine of a full turn.
        const float t =
            2.0f * Engine::Mathf::PI * static_cast<float>(j % segments) / static_cast<float>(segments);
        return m.MultiplyPoint3x4({p.x * std::cos(t), p.y, p.x * std::sin(t)});
    };
    for (size_t i = 0; i < n; ++i) {
        const Vector2 p0 = profile[i], p1 = profile[(i + 1) % n];
        // Edges beyond the list reuse its last colour, so `colors` needs at least one entry. A
        // frustum has four edges and three colours: its closing edge, on the axis, takes the cap
        // colour again.
        const Color color = colors[std::min(i, colors.size() - 1)];
        for (int j = 0; j < segments; ++j) b.Quad(at(p0, j), at(p1, j), at(p1, j + 1), at(p0, j + 1), color);
    }
}

void AddFrustum(MeshBuilder& b, Vector3 base, float r0, float r1, float h, int segments, Color side,
                Color caps) {
    AddLathe(b, {{0, 0}, {r0, 0}, {r1, h}, {0, h}}, segments, {caps, side, caps},
             Engine::Matrix4x4::Translate(base));
}

void AddIcosphere(MeshBuilder& b, Vector3 center, Vector3 radii, int subdivisions, float jitter,
                  uint64_t seed, Color color) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3> verts = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3& v : verts) v = v.Normalized();
    std::vector<std::array<uint32_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        // Two faces share an edge and visit it in opposite order, so the sorted pair finds the
        // same midpoint. With a vertex per face instead, the jitter below would pull the copies
        // apart and open cracks. One pass turns 20 faces into 80 and 12 vertices into 42.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
        auto middle = [&](uint32_t a, uint32_t c) {
            const auto key = std::minmax(a, c);
            auto it = mid.find(key);
            if (it != mid.end())
                return it->second;
            verts.push_back(((verts[a] + verts[c]) * 0.5f).Normalized());
            return mid[key] = static_cast<uint32_t>(verts.size() - 1);
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (const auto& f : faces) {
            const uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    SeededRandom random(seed);
    for (Vector3& v : verts) {
        // The factor scales the unit vector before the radii do, so a jitter of 0.1 gives 0.9 to
        // 1.1 of the radius along each axis. Faces hold indices, so they follow the moved
        // vertices.
        const float k = 1.0f + random.Range(-jitter, jitter);
        v = center + Vector3::Scale(v * k, radii);
    }
    for (const auto& f : faces) b.Triangle(verts[f[0]], verts[f[1]], verts[f[2]], color);
}

}  // namespace Tolvar::Tools
