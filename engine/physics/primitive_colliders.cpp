/*
 * Turns local centres and sizes into Bullet shapes at the object's scale. Setters only store a
 * value and mark the shape dirty; BuildShape later returns a newly allocated shape centred on its
 * own origin and reports the scaled centre through offset.
 */
#include "engine/physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_bridge.h"

namespace Engine {

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxOf(float a, float b) {
    return a > b ? a : b;
}
}  // namespace

void BoxCollider::SetCenter(Vector3 v) {
    center = v;
    MarkShapeDirty();
}
void BoxCollider::SetSize(Vector3 v) {
    size = v;
    MarkShapeDirty();
}
btCollisionShape* BoxCollider::BuildShape(Vector3 scale, bool, Vector3& offset) const {
    const Vector3 s = Abs(scale);
    // The centre keeps the sign of the scale while sizes drop it: centre x = 1 at scale -2 gives
    // offset -2, but a positive extent.
    offset = Vector3::Scale(center, scale);
    const Vector3 half = Vector3::Scale(Abs(size), s) * 0.5f;
    // The lower limit stops a flat box from having a zero extent.
    auto* box = new btBoxShape(ToBt({MaxOf(half.x, 1e-3f), MaxOf(half.y, 1e-3f), MaxOf(half.z, 1e-3f)}));
    // Thin boxes (road slabs) keep a margin no larger than a fraction of their thickness.
    box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return box;
}

void SphereCollider::SetCenter(Vector3 v) {
    center = v;
    MarkShapeDirty();
}
void SphereCollider::SetRadius(float v) {
    radius = v;
    MarkShapeDirty();
}
btCollisionShape* SphereCollider::BuildShape(Vector3 scale, bool, Vector3& offset) const {
    const Vector3 s = Abs(scale);
    offset = Vector3::Scale(center, scale);
    // A sphere cannot stretch unevenly, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    return new btSphereShape(MaxOf(std::fabs(radius) * std::max({s.x, s.y, s.z}), 1e-3f));
}

void CapsuleCollider::SetCenter(Vector3 v) {
    center = v;
    MarkShapeDirty();
}
void CapsuleCollider::SetRadius(float v) {
    radius = v;
    MarkShapeDirty();
}
void CapsuleCollider::SetHeight(float v) {
    height = v;
    MarkShapeDirty();
}
void CapsuleCollider::SetDirection(int v) {
    // BuildShape indexes the scale with this value, so it must stay within 0 to 2.
    direction = std::clamp(v, 0, 2);
    MarkShapeDirty();
}
btCollisionShape* CapsuleCollider::BuildShape(Vector3 scale, bool, Vector3& offset) const {
    const Vector3 s = Abs(scale);
    offset = Vector3::Scale(center, scale);
    const float axisScale = s[direction];
    const float radialScale = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    const float r = MaxOf(std::fabs(radius) * radialScale, 1e-3f);
    // Bullet's capsule height leaves out the caps: height 3 with radius 0.5 gives 2. A capsule too
    // short for its caps becomes a sphere.
    const float cylinder = MaxOf(std::fabs(height) * axisScale - 2.0f * r, 0.0f);
    switch (direction) {
        case 0:
            return new btCapsuleShapeX(r, cylinder);
        case 2:
            return new btCapsuleShapeZ(r, cylinder);
        default:
            return new btCapsuleShape(r, cylinder);
    }
}

}  // namespace Engine
