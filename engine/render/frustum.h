#pragma once
// What a camera or the shadow map sees: six planes of a view-projection, and how a box meets
// them once the world-bend shader global has moved it. Internal to engine/render.
#include "engine/core/matrix.h"
#include "engine/render/aabb_tree.h"

namespace Engine {

struct Frustum {
    Vector4 planes[6];  // inside: a*x + b*y + c*z + d >= 0, (a, b, c) of unit length
    // The bend the shader applies (every vertex moves by bend.xyz * d^2, d its horizontal
    // distance from `bendOrigin`) and the point it bends around.
    Vector3 bend;
    Vector3 bendOrigin;

    static Frustum FromViewProjection(const Matrix4x4& viewProjection, Vector4 worldBend, Vector3 bendOrigin);
    // How the box, once bent, meets the frustum.
    Overlap Test(const Aabb& box) const;
    bool Visible(const Aabb& box) const { return Test(box) != Overlap::Outside; }
    // The box grown to hold every point of it after the bend: each point moves along `bend` by
    // its squared horizontal distance, which over the box ranges between the nearest and the
    // farthest horizontal distance from the bend origin.
    Aabb Bent(const Aabb& box) const;
    // Whether the box, moved along `sweep` by any fraction of it and then bent, can meet the
    // frustum (a shadow's reach from its caster). Outside only when both ends of the sweep are
    // outside one plane; each end takes the bend range of the whole sweep.
    bool SweptVisible(const Aabb& box, Vector3 sweep) const;
};

// The world box of a local box under a transform (exact for the box's corners).
Aabb TransformBox(const Matrix4x4& m, Vector3 localCenter, Vector3 localExtents);

}  // namespace Engine
