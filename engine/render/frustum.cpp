/*
 * Tests boxes against the six planes of a view volume, after widening them for a world bend that
 * shifts points by their squared horizontal distance from an origin. The planes come from a
 * view-projection matrix and face inwards. Both tests are conservative: a box near a corner may be
 * kept though it is outside, because each plane is judged alone.
 */
#include "engine/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Frustum Frustum::FromViewProjection(const Matrix4x4& vp, Vector4 worldBend, Vector3 origin) {
    Frustum f;
    auto row = [&](int r) { return Vector4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A clip point is inside when x, y and z lie between -w and w; each sum or difference of rows
    // is one of those six conditions.
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const Vector4& p = raw[i];
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        f.planes[i] = len > 0 ? Vector4{p.x / len, p.y / len, p.z / len, p.w / len} : p;
    }
    f.bend = {worldBend.x, worldBend.y, worldBend.z};
    f.bendOrigin = origin;
    return f;
}

Aabb Frustum::Bent(const Aabb& box) const {
    if (bend.x == 0 && bend.y == 0 && bend.z == 0)
        return box;
    // Nearest and farthest squared horizontal distances of the box from the bend origin.
    const float x0 = box.min.x - bendOrigin.x, x1 = box.max.x - bendOrigin.x;
    const float z0 = box.min.z - bendOrigin.z, z1 = box.max.z - bendOrigin.z;
    // The nearest distance on an axis is 0 when the box spans the origin. With bend y -0.01, x 10
    // to 20 and z -5 to 5, the squares are 100 and 425, so the bottom drops 4.25 and the top 1.
    const float nx = x0 > 0 ? x0 : (x1 < 0 ? -x1 : 0.0f), nz = z0 > 0 ? z0 : (z1 < 0 ? -z1 : 0.0f);
    const float fx = std::max(std::fabs(x0), std::fabs(x1)), fz = std::max(std::fabs(z0), std::fabs(z1));
    const float near2 = nx * nx + nz * nz, far2 = fx * fx + fz * fz;
    const Vector3 a = bend * near2, b = bend * far2;
    return {box.min + Vector3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
            box.max + Vector3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
}

Overlap Frustum::Test(const Aabb& raw) const {
    const Aabb box = Bent(raw);
    const Vector3 c = (box.min + box.max) * 0.5f, e = (box.max - box.min) * 0.5f;
    bool inside = true;
    for (const Vector4& p : planes) {
        const float distance = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
        // The box's half size along the plane normal. A centre farther than this behind one plane
        // puts the whole box outside.
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        if (distance < -reach)
            return Overlap::Outside;
        if (distance < reach)
            inside = false;
    }
    return inside ? Overlap::Inside : Overlap::Intersects;
}

bool Frustum::SweptVisible(const Aabb& box, Vector3 sweep) const {
    const Aabb moved{box.min + sweep, box.max + sweep};
    const Aabb hull = Aabb::Union(box, moved);
    const Aabb bentHull = Bent(hull);
    // The bend is taken over the whole sweep and given to both ends, as it may be larger between
    // them.
    const Vector3 lo = bentHull.min - hull.min, hi = bentHull.max - hull.max;
    const Aabb ends[2] = {{box.min + lo, box.max + hi}, {moved.min + lo, moved.max + hi}};
    for (const Vector4& p : planes) {
        // Both ends must be behind the same plane; a box that crosses the view from left to right
        // is kept.
        bool outside = true;
        for (const Aabb& b : ends) {
            const Vector3 c = (b.min + b.max) * 0.5f, e = (b.max - b.min) * 0.5f;
            const float distance = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
            const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
            outside = outside && distance < -reach;
        }
        if (outside)
            return false;
    }
    return true;
}

// Takes a centre and half extents. A quarter turn about z changes extents 2, 1 into 1, 2; absolute
// values stop negative entries from shrinking the box.
Aabb TransformBox(const Matrix4x4& m, Vector3 c, Vector3 e) {
    const Vector3 center = m.MultiplyPoint3x4(c);
    // Each world axis reaches as far as the absolute matrix carries the local extents.
    Vector3 reach;
    for (int r = 0; r < 3; ++r) {
        const float v =
            std::fabs(m.At(r, 0)) * e.x + std::fabs(m.At(r, 1)) * e.y + std::fabs(m.At(r, 2)) * e.z;
        (r == 0 ? reach.x : r == 1 ? reach.y : reach.z) = v;
    }
    return {center - reach, center + reach};
}

}  // namespace Engine
