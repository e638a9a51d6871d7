#pragma once
// Base of every collider. A collider belongs to the nearest live Rigidbody on its object or a
// parent (its attachedRigidbody); without one it is static. Triggers report overlaps instead of
// pushing back. The transform's scale is baked into the shape whenever it changes.
#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/matrix.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics_types.h"

class btCollisionShape;
class btCollisionObject;
class btTransform;

namespace Engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsWorldImpl;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    // Distance at which contacts start to count.
    float ContactOffset() const { return contactOffset; }
    void SetContactOffset(float value);
    const PhysicMaterial* SharedMaterial() const { return sharedMaterial; }
    void SetSharedMaterial(const PhysicMaterial* material);

    Rigidbody* AttachedRigidbody() const;
    // World-space axis-aligned bounds of the shape (empty when not in a world).
    Bounds GetBounds() const;
    // The point on the collider nearest to `position` (the position itself when inside).
    Vector3 ClosestPoint(Vector3 position) const;
    // Layer the collider takes part in: its own object's layer.
    int Layer() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Module-internal from here on.
    // Builds the collision shape for the given world scale; `offset` receives the shape's
    // position in the object's (unscaled) space. nullptr: the collider has no shape (wheels).
    virtual btCollisionShape* BuildShape(Vector3 scale, bool dynamicOwner, Vector3& offset) const = 0;
    // Brings the built shape up to its edited source in place (same size and layout), so the
    // world keeps its collision object; false when the shape has to be built again.
    virtual bool RefitShape() { return false; }
    void MarkShapeDirty();
    // Only the source's geometry changed: refitted in place when the shape allows, else rebuilt.
    void MarkShapeEdited();
    // Stable number while registered with a world (-1 otherwise); orders query results.
    int32_t PhysicsId() const { return id; }

public:
    // Module-internal state below: the physics world reads and writes it; game code must not.
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    friend class Rigidbody;
    bool WorldPose(btTransform& out) const;

    bool isTrigger = false;
    float contactOffset = 0.01f;
    const PhysicMaterial* sharedMaterial = nullptr;

    PhysicsWorld* world = nullptr;
    int32_t id = -1;  // slot in the world's collider table while registered
    Rigidbody* owner = nullptr;
    btCollisionShape* shape = nullptr;    // owned leaf shape; its user pointer is this collider
    btCollisionObject* object = nullptr;  // own object when static or a trigger; else part of the body
    Vector3 shapeOffset;                  // scaled centre in object space
    Vector3 builtScale{1, 1, 1};
    uint32_t syncedVersion = 0;
    bool shapeDirty = true;
    bool shapeEdited = false;
    bool inCompound = false;
};

}  // namespace Engine
