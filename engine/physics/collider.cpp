/*
 * Ties a collider component to the physics world and answers spatial queries on its Bullet shape.
 * Enabling registers it and disabling takes it out, while setters that affect the shape just raise
 * a flag and tell the world, which does the rebuilding later. Queries read the shape and pose the
 * world has stored here, so they fall back to a neutral answer until a shape exists.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/core/scene.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics.h"

namespace Engine {

Collider::~Collider() {
    if (world) {
        world->RemoveCollider(*this);
        world->Impl().ForgetCollider(*this);
    }
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value)
        return;
    isTrigger = value;
    MarkShapeDirty();
}

void Collider::SetContactOffset(float value) {
    // The floor keeps the offset above zero, which OnEnable would take as unset and replace with
    // the default.
    contactOffset = value > 1e-5f ? value : 1e-5f;
    MarkShapeDirty();
}

void Collider::SetSharedMaterial(const PhysicMaterial* material) {
    sharedMaterial = material;
}

void Collider::MarkShapeDirty() {
    shapeDirty = true;
    if (world)
        world->MarkStructureDirty();
}

void Collider::MarkShapeEdited() {
    shapeEdited = true;
    if (world)
        world->MarkStructureDirty();
}

int Collider::Layer() const {
    return Object().Layer();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // While registered, the cached owner is the answer. Otherwise the walk starts at the
    // collider's own object and climbs, passing over disabled bodies.
    if (world && id >= 0)
        return owner;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Rigidbody* rb = t->Object().GetComponent<Rigidbody>())
            if (rb->IsActiveAndEnabled())
                return rb;
    return nullptr;
}

bool Collider::WorldPose(btTransform& out) const {
    if (object) {
        out = object->getWorldTransform();
        return true;
    }
    // Without its own collision object, the collider is one child of the owner's compound, so its
    // pose is the body's pose times the child's.
    if (!owner || !owner->compound || !shape)
        return false;
    const btCompoundShape* compound = owner->compound;
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i) == shape) {
            out = owner->body->getWorldTransform() * compound->getChildTransform(i);
            return true;
        }
    return false;
}

Bounds Collider::GetBounds() const {
    Bounds b;
    btTransform pose;
    if (!shape || !WorldPose(pose))
        return b;
    btVector3 lo, hi;
    shape->getAabb(pose, lo, hi);
    // Corners at 1 and 5 on an axis give centre 3 and extent 2.
    b.center = FromBt((lo + hi) * 0.5f);
    b.extents = FromBt((hi - lo) * 0.5f);
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    btTransform pose;
    if (!shape || !WorldPose(pose))
        return position;
    // GJK needs convex shapes, so other shapes have the point clamped to their world box.
    if (!shape->isConvex()) {
        btVector3 lo, hi;
        shape->getAabb(pose, lo, hi);
        const btVector3 p = ToBt(position);
        return FromBt(btVector3(btClamped(p.x(), lo.x(), hi.x()), btClamped(p.y(), lo.y(), hi.y()),
                                btClamped(p.z(), lo.z(), hi.z())));
    }
    // A sphere of radius zero stands for the query point.
    btSphereShape point(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(static_cast<const btConvexShape*>(shape), &point, &simplex, nullptr);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pose;
    input.m_transformB = btTransform(btQuaternion::getIdentity(), ToBt(position));
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    // No result or no positive distance means the point touches or lies inside the shape.
    if (!result.m_hasResult || result.m_distance <= 0.0f)
        return position;
    // The collector reports the point on B (the probe) and the normal from A to B.
    return FromBt(result.m_pointInWorld + result.m_normalOnBInWorld * result.m_distance);
}

void Collider::OnEnable() {
    world = FindPhysicsWorld(*this);
    contactOffset = contactOffset > 0 ? contactOffset : Physics::DefaultContactOffset();
    if (world)
        world->AddCollider(*this);
}

// Leaves world set, so OnDestroy and the destructor can still reach it.
void Collider::OnDisable() {
    if (world)
        world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (world)
        world->Impl().ForgetCollider(*this);
}

}  // namespace Engine
