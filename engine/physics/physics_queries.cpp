// Ray, shape-cast and overlap queries against the world's colliders.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_bridge.h"
#include "engine/physics/physics.h"

namespace Engine {

namespace {

// Finds the Collider behind a Bullet hit. A standalone object points straight at its Collider,
// while for a rigidbody the Collider is read from the compound child that was hit. A null result
// is turned into a rejected hit by Accepts.
Collider* ColliderOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    if (o->getUserIndex() == ObjectCollider)
        return static_cast<Collider*>(o->getUserPointer());
    // A body without child shapes carries a placeholder shape instead of its compound, so the type
    // has to be checked before the cast below.
    if (o->getUserIndex() != ObjectBody || o->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
        return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    const int n = compound->getNumChildShapes();
    if (n == 0)
        return nullptr;
    // Bullet marks a hit on a compound child with shape part -1 and puts the child index in the
    // triangle field. Part -1 with index 2 among 3 children picks child 2; part 0 with triangle 57
    // gives -1 and goes to the fallback.
    int index = (info && info->m_shapePart == -1) ? info->m_triangleIndex : -1;
    if (index < 0 || index >= n) {
        // A hit inside a triangle mesh child reports the triangle, not the child: take the first mesh.
        index = 0;
        for (int i = 0; i < n; ++i)
            if (compound->getChildShape(i)->isConcave()) {
                index = i;
                break;
            }
    }
    return static_cast<Collider*>(compound->getChildShape(index)->getUserPointer());
}

bool Accepts(const Collider* c, uint32_t mask, bool triggers) {
    if (!c)
        return false;
    if (c->IsTrigger() && !triggers)
        return false;
    // The range check comes before the shift because shifting a 32-bit value by a negative count,
    // or by 32 or more, is undefined. Layer 3 tests the bit with value 8, so mask 8 accepts it and
    // mask 7 does not.
    const int layer = c->Layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// Narrows the ray to the nearest accepted collider. Returning the unchanged fraction for a
// rejected one lets the ray pass through it, so a filtered trigger cannot hide what lies behind.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    ClosestRay(uint32_t mask, bool triggers) : mask(mask), triggers(triggers) {}
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal;
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_collisionObject, r.m_localShapeInfo);
        if (!Accepts(c, mask, triggers))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // The base class's hasHit() tests this pointer; without it Raycast would report a miss.
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // With a part of 0 or more the index is a real triangle. At -1 the same field holds a
        // compound child index, which must not be handed out as a triangle.
        triangle = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart >= 0
                       ? r.m_localShapeInfo->m_triangleIndex
                       : -1;
        return r.m_hitFraction;
    }
};

// Gathers hits along the whole ray. The closest fraction is never lowered, so Bullet goes on
// reporting farther colliders. They can arrive in any order, which is why RaycastAll sorts
// afterwards.
struct AllRay final : btCollisionWorld::RayResultCallback {
    AllRay(uint32_t mask, bool triggers, std::vector<RaycastHit>& out, btVector3 from, btVector3 to)
        : mask(mask), triggers(triggers), out(out), from(from), to(to) {}
    uint32_t mask;
    bool triggers;
    std::vector<RaycastHit>& out;
    btVector3 from, to;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_collisionObject, r.m_localShapeInfo);
        if (!Accepts(c, mask, triggers))
            return m_closestHitFraction;
        // One hit per collider: the nearest.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const float distance = (to - from).length() * r.m_hitFraction;
        for (RaycastHit& h : out)
            if (h.collider == c) {
                if (distance < h.distance) {
                    h.distance = distance;
                    h.point = FromBt(from.lerp(to, r.m_hitFraction));
                    h.normal = FromBt(n.normalized());
                }
                return m_closestHitFraction;
            }
        RaycastHit h;
        h.collider = c;
        h.rigidbody = c->AttachedRigidbody();
        h.distance = distance;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.normal = FromBt(n.normalized());
        out.push_back(h);
        return m_closestHitFraction;
    }
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(uint32_t mask, bool triggers) : mask(mask), triggers(triggers) {}
    uint32_t mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 point, normal;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_hitCollisionObject,
                                 reinterpret_cast<btCollisionWorld::LocalShapeInfo*>(r.m_localShapeInfo));
        if (!Accepts(c, mask, triggers))
            return m_closestHitFraction;
        // The convex callback's hasHit() checks whether this fraction is below 1, so lowering it
        // both records the hit and trims the rest of the sweep.
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(uint32_t mask, bool triggers, std::vector<Collider*>& out)
        : mask(mask), triggers(triggers), out(out) {}
    uint32_t mask;
    bool triggers;
    std::vector<Collider*>& out;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report contact points for shapes that are near but still apart. A
        // positive distance is such a gap; 0 or less means touching or penetrating.
        if (cp.getDistance() > 0)
            return 0;
        // The probe may be on either side of the pair, so both are tried, and a side without a
        // collider drops out in Accepts. One pair can give several points, hence the duplicate
        // search.
        for (const btCollisionObjectWrapper* w : {w0, w1}) {
            Collider* c = LeafCollider(w);
            if (!Accepts(c, mask, triggers))
                continue;
            if (std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
        }
        return 0;
    }
};

// Infinity or NaN would spoil the end point and the interpolation along the ray, so such lengths
// become 100000 units.
float Reach(float maxDistance) {
    return std::isfinite(maxDistance) ? maxDistance : 1e5f;
}

void FillHit(RaycastHit& hit, Collider* c, Vector3 point, Vector3 normal, float distance, int triangle) {
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.triangleIndex = triangle;
}

bool Sweep(PhysicsWorldImpl& w, const btConvexShape& shape, Vector3 origin, const Quaternion& rotation,
           Vector3 direction, float maxDistance, uint32_t mask, QueryTriggerInteraction t, RaycastHit& hit) {
    const Vector3 d = direction.Normalized();
    // A unit vector has squared length 1, so a value below 0.5 means the input could not be
    // normalized and there is no direction to sweep along. The caller's hit stays untouched.
    if (d.SqrMagnitude() < 0.5f)
        return false;
    const float reach = Reach(maxDistance);
    const btTransform from = ToBt(origin, rotation);
    const btTransform to = ToBt(origin + d * reach, rotation);
    ClosestSweep cb(mask, Physics::HitsTriggers(t));
    w.world.convexSweepTest(&shape, from, to, cb, 0.0f);
    if (!cb.hasHit() || !cb.collider)
        return false;
    FillHit(hit, cb.collider, FromBt(cb.point), FromBt(cb.normal.normalized()),
            reach * cb.m_closestHitFraction, -1);
    return true;
}

// The probe lives on the stack and is never added to the world, so no body reacts to it. Results
// are appended: a collider already in the list is not added twice, and the returned count covers
// just the new ones.
int Overlap(PhysicsWorldImpl& w, btCollisionShape& shape, Vector3 center, const Quaternion& rotation,
            std::vector<Collider*>& results, uint32_t mask, QueryTriggerInteraction t) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(center, rotation));
    const size_t before = results.size();
    OverlapCollector cb(mask, Physics::HitsTriggers(t), results);
    w.world.contactTest(&probe, cb);
    // Stable order whatever the broadphase visited first: by collider id.
    std::sort(results.begin() + static_cast<std::ptrdiff_t>(before), results.end(),
              [](const Collider* a, const Collider* b) { return a->PhysicsId() < b->PhysicsId(); });
    return static_cast<int>(results.size() - before);
}

}  // namespace

Transform* RaycastHit::GetTransform() const {
    if (!collider)
        return nullptr;
    return &collider->GetTransform();
}

// Syncs first so that transforms moved since the last step are tested at their present place. A
// false return leaves hit untouched. On success the distance is reach times the fraction, so 50
// times 0.1 gives 5.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t mask, QueryTriggerInteraction t) {
    SyncTransforms();
    const Vector3 d = direction.Normalized();
    if (d.SqrMagnitude() < 0.5f || maxDistance <= 0)
        return false;
    const float reach = Reach(maxDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * reach);
    ClosestRay cb(mask, Physics::HitsTriggers(t));
    impl->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider)
        return false;
    FillHit(hit, cb.collider, FromBt(from.lerp(to, cb.m_closestHitFraction)), FromBt(cb.normal.normalized()),
            reach * cb.m_closestHitFraction, cb.triangle);
    return true;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                             float maxDistance, uint32_t mask, QueryTriggerInteraction t) {
    SyncTransforms();
    const Vector3 d = direction.Normalized();
    if (d.SqrMagnitude() < 0.5f || maxDistance <= 0)
        return 0;
    const size_t before = hits.size();
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * Reach(maxDistance));
    AllRay cb(mask, Physics::HitsTriggers(t), hits, from, to);
    impl->world.rayTest(from, to, cb);
    // Sorts just the entries appended by this call, nearest first; what the caller already had in
    // the list stays in front.
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(before), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size() - before);
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, uint32_t mask, QueryTriggerInteraction t) {
    SyncTransforms();
    // A zero or negative radius becomes 0.0001, which makes the cast behave almost like a ray.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Sweep(*impl, sphere, origin, Quaternion::Identity(), direction, maxDistance, mask, t, hit);
}

bool PhysicsWorld::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                           const Quaternion& orientation, float maxDistance, uint32_t mask,
                           QueryTriggerInteraction t) {
    SyncTransforms();
    // Signs are dropped and flat sides thickened: half extents (-2, 0, 1) become (2, 0.0001, 1).
    btBoxShape box(ToBt({std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
                         std::max(std::fabs(halfExtents.z), 1e-4f)}));
    // Bullet's default margin can be larger than a side that was just clamped to 0.0001; with no
    // margin the box has the size given above.
    box.setMargin(0.0f);
    return Sweep(*impl, box, center, orientation, direction, maxDistance, mask, t, hit);
}

int PhysicsWorld::OverlapSphere(Vector3 position, float radius, std::vector<Collider*>& results,
                                uint32_t mask, QueryTriggerInteraction t) {
    SyncTransforms();
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlap(*impl, sphere, position, Quaternion::Identity(), results, mask, t);
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                             const Quaternion& orientation, uint32_t mask, QueryTriggerInteraction t) {
    SyncTransforms();
    btBoxShape box(ToBt({std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
                         std::max(std::fabs(halfExtents.z), 1e-4f)}));
    box.setMargin(0.0f);
    return Overlap(*impl, box, center, orientation, results, mask, t);
}

}  // namespace Engine
