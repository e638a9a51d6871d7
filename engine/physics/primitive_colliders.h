/*
 * Declares three colliders that keep their dimensions unscaled and differ only in the shape they
 * build. A setter takes effect when the shape is next rebuilt, not at once.
 */
#pragma once
// Box, sphere and capsule colliders. Centre and sizes are in the object's local space.
#include "engine/physics/collider.h"

namespace Engine {

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    Vector3 Size() const { return size; }
    void SetSize(Vector3 value);
    // Receives the object's scale and fills offset with the scaled centre; dynamicOwner makes no
    // difference to this shape.
    btCollisionShape* BuildShape(Vector3 scale, bool dynamicOwner, Vector3& offset) const override;

private:
    Vector3 center;
    Vector3 size{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    btCollisionShape* BuildShape(Vector3 scale, bool dynamicOwner, Vector3& offset) const override;

private:
    Vector3 center;
    // Stored as given; the sign is dropped when the shape is built.
    float radius = 0.5f;
};

// Scale along the axis stretches the height, while the larger of the other two scales sets the
// radius.
class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    // Whole length including both caps.
    float Height() const { return height; }
    void SetHeight(float value);
    // The capsule's axis: 0 = x, 1 = y, 2 = z.
    int Direction() const { return direction; }
    void SetDirection(int value);
    btCollisionShape* BuildShape(Vector3 scale, bool dynamicOwner, Vector3& offset) const override;

private:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace Engine
