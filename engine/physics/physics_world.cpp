/*
 * Drives one scene's rigid-body simulation on top of Bullet, and holds the shape, material and
 * filter helpers it needs. Components enter through the Add methods, which mostly list them in the
 * shared PhysicsWorldImpl and set dirty flags; the next Sync acts on those flags. FixedStep then
 * damps velocities, runs the wheels, makes one Bullet step, and passes results back to transforms
 * and listeners, while EarlyUpdate only redraws interpolated bodies between steps. Transform
 * version numbers tell this code's own writes from placements by game code, so every write to a
 * transform must record the new version.
 */
#include "engine/physics/physics_world.h"

#include <type_traits>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/mesh_shape_cache.h"
#include "engine/physics/physics.h"

namespace Engine {

namespace {

// Bullet's heap blocks come from size-class free lists: blocks freed when pairs and manifolds
// come and go are reused, so a warm world stops calling malloc. Only misses are counted.
std::atomic<uint64_t> bulletAllocations{0};
// The header in front of each block stores its size class, because PooledFree is given no size and
// must find the right list.
constexpr size_t kHeader = 16;  // keeps Bullet's 16-byte alignment
constexpr int kClasses = 16;    // 32 bytes .. 1 MB; larger blocks go straight to malloc
// Each head starts a singly linked list threaded through the first bytes of the free blocks
// themselves, so the lists need no memory of their own. One lock guards all classes.
struct FreeLists {
    std::mutex lock;
    void* heads[kClasses] = {};
};
FreeLists& Lists() {
    static FreeLists* lists = new FreeLists();  // never destroyed: Bullet frees during static teardown
    return *lists;
}
// Picks the smallest doubling capacity that fits: 100 bytes passes 32 and 64 and lands in class 2,
// which holds 128. Anything above 1 MB gives -1.
int SizeClass(size_t size) {
    size_t capacity = 32;
    for (int c = 0; c < kClasses; ++c, capacity <<= 1)
        if (size <= capacity)
            return c;
    return -1;
}
void* PooledAlloc(size_t size) {
    const int c = SizeClass(size);
    if (c >= 0) {
        FreeLists& f = Lists();
        std::lock_guard<std::mutex> hold(f.lock);
        if (void* block = f.heads[c]) {
            // A free block's first bytes hold the pointer to the next one, so this pops the head.
            // The header still carries the class from the first allocation and needs no rewrite.
            f.heads[c] = *static_cast<void**>(block);
            return block;
        }
    }
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    // Allocates the whole class capacity, not just the requested size, since a later request of up
    // to that capacity may reuse the block. A request for 100 bytes takes 128 + 16 = 144.
    auto* base = static_cast<unsigned char*>(std::malloc((c >= 0 ? (size_t{32} << c) : size) + kHeader));
    if (!base)
        return nullptr;
    *reinterpret_cast<int*>(base) = c;
    return base + kHeader;
}
void PooledFree(void* p) {
    if (!p)
        return;
    unsigned char* base = static_cast<unsigned char*>(p) - kHeader;
    const int c = *reinterpret_cast<int*>(base);
    // Only blocks without a class go back to the heap here; all others stay in their list for
    // reuse.
    if (c < 0) {
        std::free(base);
        return;
    }
    FreeLists& f = Lists();
    std::lock_guard<std::mutex> hold(f.lock);
    *static_cast<void**>(p) = f.heads[c];
    f.heads[c] = p;
}
// Installed before the first world makes any Bullet object; blocks Bullet made earlier (its own
// statics) would be freed here wrongly, so the switch happens once, before anything else.
struct AllocatorInstaller {
    AllocatorInstaller() { btAlignedAllocSetCustom(PooledAlloc, PooledFree); }
};

// Child shapes of compounds meet only when their colliders' layers collide.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    // A shape that names no collider has no layer to judge by, so its pair is let through.
    const Collider* ca = ShapeCollider(a);
    const Collider* cb = ShapeCollider(b);
    return !ca || !cb || CollidersMayTouch(*ca, *cb);
}

float CombineBounce(const Collider* a, const Collider* b) {
    // A missing collider or material falls back to a default PhysicMaterial, which must stay in
    // scope until Combine has read it.
    const PhysicMaterial* ma = a ? a->SharedMaterial() : nullptr;
    const PhysicMaterial* mb = b ? b->SharedMaterial() : nullptr;
    const PhysicMaterial def;
    if (!ma)
        ma = &def;
    if (!mb)
        mb = &def;
    return PhysicMaterial::Combine(ma->bounciness, ma->bounceCombine, mb->bounciness, mb->bounceCombine);
}

// Tags each new contact point with our collider ids and the surfaces' combined materials.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
    Collider* c0 = LeafCollider(w0);
    Collider* c1 = LeafCollider(w1);
    // Collider ids are indices into the world's slots; -1 marks a side without a collider.
    cp.m_index0 = c0 ? c0->id : -1;
    cp.m_index1 = c1 ? c1->id : -1;
    cp.m_combinedFriction = CombineFriction(c0, c1);
    cp.m_combinedRestitution = CombineBounce(c0, c1);
    return true;
}

void InstallCallbacks() {
    // Bullet keeps these callbacks in globals shared by all worlds, so each new world simply sets
    // the same functions again.
    gContactAddedCallback = OnContactAdded;
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
}

}  // namespace

// Placeholder shape for bodies that have no collider shape yet. All bodies share the one instance,
// so it must not be deleted along with a body.
btEmptyShape& EmptyShape() {
    static btEmptyShape shape;
    return shape;
}

Collider* ShapeCollider(const btCollisionShape* s) {
    return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr;
}

// A Bullet contact takes a single friction coefficient, so each material's dynamic and static
// values are averaged first: 0.6 and 0.8 count as 0.7. The two averages are then combined by the
// materials' modes.
float CombineFriction(const Collider* a, const Collider* b) {
    const PhysicMaterial* ma = a ? a->SharedMaterial() : nullptr;
    const PhysicMaterial* mb = b ? b->SharedMaterial() : nullptr;
    const PhysicMaterial def;
    if (!ma)
        ma = &def;
    if (!mb)
        mb = &def;
    const float fa = (ma->dynamicFriction + ma->staticFriction) * 0.5f;
    const float fb = (mb->dynamicFriction + mb->staticFriction) * 0.5f;
    return PhysicMaterial::Combine(fa, ma->frictionCombine, fb, mb->frictionCombine);
}

// Places a body with no motion in between (Bullet would take a kinematic jump for a velocity).
void Place(btRigidBody& b, const btTransform& pose) {
    b.setCenterOfMassTransform(pose);
    b.setInterpolationWorldTransform(pose);
    // A dynamic body keeps its velocity when placed; only a kinematic one is brought to rest.
    if (b.isKinematicObject()) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
}

float ShapeVolume(const btCollisionShape* s) {
    btVector3 lo, hi;
    s->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    return std::max(d.x() * d.y() * d.z(), 1e-6f);
}

// Starts at the innermost shape Bullet tested, which may carry no collider itself, and climbs
// through the parents until one does.
Collider* LeafCollider(const btCollisionObjectWrapper* w) {
    for (; w; w = w->m_parent)
        if (Collider* c = ShapeCollider(w->getCollisionShape()))
            return c;
    return nullptr;
}

bool LayersCollide(const Collider& a, const Collider& b) {
    const int la = a.Layer(), lb = b.Layer();
    // Layers outside 0 to 31 have no bit in the mask, and shifting by them would be undefined, so
    // such colliders meet everything.
    if (la < 0 || la >= 32 || lb < 0 || lb >= 32)
        return true;
    // Tests b's bit in a's mask, for example bit value 8 for layer 3. The answer is the same for
    // both argument orders only while the matrix is symmetric.
    return (Physics::GetLayerCollisionMask(la) & (1u << lb)) != 0;
}

bool CollidersMayTouch(const Collider& a, const Collider& b) {
    // Colliders of one body never touch each other. Two ownerless colliders do not count as
    // sharing a body, hence the null test.
    if (a.owner && a.owner == b.owner)
        return false;
    return LayersCollide(a, b);
}

Rigidbody* OwnerOf(const btCollisionObject* o) {
    // The user index says which type the user pointer has, so it must be checked before the cast.
    // A collider without a body yields nullptr, which the filter reads as static.
    if (o->getUserIndex() == ObjectBody)
        return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == ObjectCollider)
        return static_cast<Collider*>(o->getUserPointer())->owner;
    return nullptr;
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Set only when the object stands for a single collider. For a body's compound it stays null,
    // as the body may hold several colliders on different layers.
    const Collider* c0 =
        o0->getUserIndex() == ObjectCollider ? static_cast<Collider*>(o0->getUserPointer()) : nullptr;
    const Collider* c1 =
        o1->getUserIndex() == ObjectCollider ? static_cast<Collider*>(o1->getUserPointer()) : nullptr;
    const Rigidbody* r0 = OwnerOf(o0);
    const Rigidbody* r1 = OwnerOf(o1);
    if (!r0 && !r1)
        return false;  // static against static
    if (r0 && r0 == r1)
        return false;
    if ((r0 && !r0->DetectCollisions()) || (r1 && !r1->DetectCollisions()))
        return false;
    // A pair is kept only if one side is a dynamic body or a trigger, so kinematic against static
    // or kinematic is dropped here.
    const bool dynamic0 = !c0 && r0 && !r0->IsKinematic();
    const bool dynamic1 = !c1 && r1 && !r1->IsKinematic();
    const bool trigger0 = c0 && c0->IsTrigger();
    const bool trigger1 = c1 && c1->IsTrigger();
    if (!dynamic0 && !dynamic1 && !trigger0 && !trigger1)
        return false;
    // Layers can be settled now only when both sides are single colliders. Pairs with a compound
    // pass, and ChildPairAllowed judges them child by child.
    if (c0 && c1)
        return CollidersMayTouch(*c0, *c1);
    return true;
}

AllocatorHook::AllocatorHook() {
    // A function-local static is initialised once, however many hooks are constructed and from
    // whichever thread.
    static AllocatorInstaller installed;
}

uint64_t PhysicsWorld::BulletAllocationCount() {
    return bulletAllocations.load(std::memory_order_relaxed);
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o) : owner(o) {
    InstallCallbacks();
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(Physics::Gravity()));
    // Split impulse resolves penetration apart from the real velocities, so pushing overlapping
    // bodies apart does not leave them with extra speed.
    world.getSolverInfo().m_splitImpulse = 1;
    world.getSolverInfo().m_numIterations = 10;
    // Only active objects get new bounds each step; static colliders keep theirs until the sync
    // moves them (and then updates them itself), so they are never looked at again.
    world.setForceUpdateAllAabbs(false);
    slots.reserve(256);
    colliders.reserve(256);
    bodies.reserve(64);
    raw.reserve(1024);
    pairs.reserve(256);
    currentPairs.reserve(256);
    events.reserve(128);
    pendingExits.reserve(64);
    scratchContacts.reserve(64);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Joints go first because their constraints refer to the bodies, then colliders leave, and the
    // bodies are deleted last. The components outlive this world, so their back pointers are
    // cleared.
    for (Joint* j : joints) {
        DestroyJointConstraint(*j);
        j->world = nullptr;
    }
    for (Collider* c : colliders) {
        Detach(*c);
        c->world = nullptr;
        c->id = -1;
    }
    for (Rigidbody* rb : bodies) {
        if (rb->inWorld)
            world.removeRigidBody(rb->body);
        rb->inWorld = false;
        // Saves the motion in the component; AddRigidbody hands it to the next Bullet body.
        rb->velocity = FromBt(rb->body->getLinearVelocity());
        rb->angularVelocity = FromBt(rb->body->getAngularVelocity());
        delete rb->body;
        delete rb->compound;
        delete rb->motion;
        rb->body = nullptr;
        rb->compound = nullptr;
        rb->motion = nullptr;
        rb->world = nullptr;
    }
}

// Scale is left out because a Bullet pose here is only position and rotation; the colliders'
// BuildShape works scale into the shape instead.
btTransform PhysicsWorldImpl::ObjectPose(const Transform& t) const {
    return ToBt(t.Position(), t.Rotation());
}

// Bullet wants a body's origin at its centre of mass and its axes along the principal inertia
// axes, so this frame, relative to the object, differs from the object's own.
btTransform PhysicsWorldImpl::BodyFrame(const Rigidbody& rb) const {
    return ToBt(rb.builtCenterOfMass, rb.builtInertiaRotation);
}

btTransform PhysicsWorldImpl::ColliderPoseIn(const Collider& c, const btTransform& frameWorld) const {
    const Transform& t = c.GetTransform();
    const Quaternion rot = t.Rotation();
    // The offset is turned by the object's rotation but not scaled, since BuildShape already did
    // that. Without rotation, an object at x = 5 with offset 1 seen from a frame at x = 4 gives x
    // = 2.
    const btTransform pose = ToBt(t.Position() + rot * c.shapeOffset, rot);
    return frameWorld.inverseTimes(pose);
}

// ---- PhysicsWorld ----

namespace {
Scene& CurrentSceneOrThrow() {
    Scene* s = Scene::Current();
    if (!s)
        throw std::logic_error("PhysicsWorld needs a scene: create the Scene first or pass it in");
    return *s;
}
}  // namespace

PhysicsWorld::PhysicsWorld() : PhysicsWorld(CurrentSceneOrThrow()) {}

PhysicsWorld::PhysicsWorld(Scene& s) : scene(&s), impl(std::make_unique<PhysicsWorldImpl>(*this)) {
    // Components that went live before the world existed join now.
    auto joinLive = [&](auto* kind, auto add) {
        // The null pointer argument serves only to carry the component type into the lambda.
        std::vector<std::remove_pointer_t<decltype(kind)>*> live;
        s.FindComponents(live);
        for (auto* c : live)
            if (c->IsActiveAndEnabled() && !c->world) {
                c->world = this;
                (this->*add)(*c);
            }
    };
    joinLive(static_cast<Rigidbody*>(nullptr), &PhysicsWorld::AddRigidbody);
    joinLive(static_cast<Collider*>(nullptr), &PhysicsWorld::AddCollider);
    joinLive(static_cast<Joint*>(nullptr), &PhysicsWorld::AddJoint);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* FindPhysicsWorld(const Component& c) {
    return c.Object().GetScene().FindSystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBt(impl->world.getGravity());
}

void PhysicsWorld::SetGravity(Vector3 value) {
    impl->world.setGravity(ToBt(value));
    // Bullet itself passes the new value only to bodies that are awake, hence the extra pass over
    // all of them.
    for (Rigidbody* rb : impl->bodies) impl->UpdateBodyFlags(*rb);
}

void PhysicsWorld::MarkStructureDirty() {
    impl->structureDirty = true;
}

void PhysicsWorld::RefilterAllPairs() {
    // Pairs already in the broadphase keep their old verdict: re-adding every object asks again.
    for (Collider* c : impl->colliders)
        if (c->object)
            c->shapeDirty = true;
    for (Rigidbody* rb : impl->bodies) rb->massDirty = true;
    // Nothing is re-added yet: these flags wait for the next Sync.
    impl->structureDirty = true;
}

void PhysicsWorld::SyncTransforms() {
    // No step follows, so the last step's dt stands in for the current one.
    impl->Sync(impl->lastDt, false);
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl->bodies.size());
}
int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl->colliders.size());
}
int64_t PhysicsWorld::StepCount() const {
    return impl->steps;
}

int PhysicsWorld::CachedMeshShapes() const {
    return MeshShapeCache::AliveShapes();
}

uint64_t PhysicsWorld::BuiltMeshShapes() {
    return MeshShapeCache::BuiltShapes();
}

void PhysicsWorld::AddCollider(Collider& c) {
    PhysicsWorldImpl& w = *impl;
    // An id of 0 or more means the collider is registered already, so a second call changes
    // nothing.
    if (c.id >= 0)
        return;
    // Ids are reused, the last freed first: after 3 and then 7 are freed, the next collider gets
    // 7. An id therefore names a collider only while it is registered.
    if (!w.freeIds.empty()) {
        c.id = w.freeIds.back();
        w.freeIds.pop_back();
        w.slots[static_cast<size_t>(c.id)] = &c;
    } else {
        c.id = static_cast<int32_t>(w.slots.size());
        w.slots.push_back(&c);
    }
    c.shapeDirty = true;
    w.colliders.push_back(&c);
    w.structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    PhysicsWorldImpl& w = *impl;
    if (c.id < 0)
        return;
    // Exits are queued first, while the id and slot still identify the collider.
    w.QueueExitsFor(c);
    w.Detach(c);
    w.slots[static_cast<size_t>(c.id)] = nullptr;
    w.freeIds.push_back(c.id);
    c.id = -1;
    std::erase(w.colliders, &c);
    w.structureDirty = true;
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    PhysicsWorldImpl& w = *impl;
    if (rb.body)
        return;
    rb.compound = new btCompoundShape(true, 4);
    rb.motion = new BodyMotionState();
    // The body starts with the shared empty shape and outside the Bullet world; massDirty and
    // structureDirty leave the rest to Sync.
    rb.body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(rb.mass, rb.motion, &EmptyShape()));
    rb.body->setUserPointer(&rb);
    rb.body->setUserIndex(ObjectBody);
    rb.body->setLinearVelocity(ToBt(rb.velocity));
    rb.body->setAngularVelocity(ToBt(rb.angularVelocity));
    rb.massDirty = true;
    w.bodies.push_back(&rb);
    w.structureDirty = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    PhysicsWorldImpl& w = *impl;
    if (!rb.body)
        return;
    // Constraints refer to the body and must go before it is deleted. Walking backwards keeps the
    // index valid if destroying one removes it from this list.
    for (size_t i = rb.joints.size(); i-- > 0;) {
        Joint* j = rb.joints[i];
        w.DestroyJointConstraint(*j);
        j->rebuild = true;
    }
    // Its colliders become static (or join a body above) at the next sync.
    while (!rb.children.empty()) w.Detach(*rb.children.back());
    while (!rb.triggers.empty()) w.Detach(*rb.triggers.back());
    while (!rb.wheels.empty()) w.Detach(*rb.wheels.back());
    // Catches colliders that still name this body as owner but were in none of the three lists.
    // Those loops end only because Detach takes a collider out of its list.
    for (Collider* c : w.colliders)
        if (c->owner == &rb)
            w.Detach(*c);
    for (Collider* c : w.colliders) c->shapeDirty = c->shapeDirty || c->shape == nullptr;
    if (rb.inWorld)
        w.world.removeRigidBody(rb.body);
    rb.inWorld = false;
    // The velocities must be read before the body is deleted; a later AddRigidbody starts from
    // them.
    rb.velocity = FromBt(rb.body->getLinearVelocity());
    rb.angularVelocity = FromBt(rb.body->getAngularVelocity());
    // The body points to the compound and the motion state, so it is deleted before them.
    delete rb.body;
    delete rb.compound;
    delete rb.motion;
    rb.body = nullptr;
    rb.compound = nullptr;
    rb.motion = nullptr;
    std::erase(w.bodies, &rb);
    w.structureDirty = true;
}

void PhysicsWorldImpl::ForgetBody(Rigidbody& rb) {
    for (Joint* j : joints)
        if (j->connectedBody == &rb) {
            // RemoveRigidbody leaves this pointer in place for a later rebuild; here it is
            // dropped, and the anchor has to be resolved again without the body.
            j->connectedBody = nullptr;
            j->connectedAnchorResolved = false;
            j->rebuild = true;
            structureDirty = true;
        }
}

void PhysicsWorld::AddJoint(Joint& j) {
    if (std::find(impl->joints.begin(), impl->joints.end(), &j) != impl->joints.end())
        return;
    impl->joints.push_back(&j);
    j.rebuild = true;
    impl->structureDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    impl->DestroyJointConstraint(j);
    std::erase(impl->joints, &j);
}

void PhysicsWorld::OnObjectDestroyed(SceneObject&) {}

void PhysicsWorld::EarlyUpdate() {
    const float step = Time::FixedDeltaTime();
    if (step <= 0)
        return;
    // Time passed since the last fixed step, held within one step. With a step of 0.02 and 0.005
    // elapsed, alpha is 0.25.
    const float ahead =
        Mathf::Clamp(static_cast<float>(Time::TimeSinceStart() - Time::FixedTime()), 0.0f, step);
    const float alpha = ahead / step;
    for (Rigidbody* rb : impl->bodies) {
        if (!rb->inWorld || rb->isKinematic || rb->interpolation == RigidbodyInterpolation::None ||
            !rb->hasStepPose)
            continue;
        Transform& t = rb->GetTransform();
        if (t.Version() != rb->syncedVersion)
            continue;  // game code placed it since the step: its pose wins
        // Interpolate blends the last two step poses and so draws slightly in the past; the other
        // mode runs ahead of the newest pose using the current velocity.
        if (rb->interpolation == RigidbodyInterpolation::Interpolate) {
            t.SetPositionAndRotation(Vector3::LerpUnclamped(rb->previousPosition, rb->currentPosition, alpha),
                                     Quaternion::Slerp(rb->previousRotation, rb->currentRotation, alpha));
        } else {
            const Vector3 w = FromBt(rb->body->getAngularVelocity());
            // Speed in radians per second times seconds, turned into degrees for AngleAxis: 2
            // rad/s over 0.01 s is about 1.15 degrees.
            const float turn = w.Magnitude() * ahead * Mathf::Rad2Deg;
            t.SetPositionAndRotation(rb->currentPosition + FromBt(rb->body->getLinearVelocity()) * ahead,
                                     Quaternion::AngleAxis(turn, w) * rb->currentRotation);
        }
        // Records this write as our own; otherwise the next version check would take it for a
        // placement by game code. The children's colliders moved along and need the same.
        rb->syncedVersion = t.Version();
        for (Collider* c : rb->children) c->syncedVersion = c->GetTransform().Version();
    }
}

void PhysicsWorld::FixedStep(float dt) {
    PhysicsWorldImpl& w = *impl;
    if (dt <= 0)
        return;
    w.lastDt = dt;
    // Interpolation draws bodies between their step poses; the step itself (the wheels' rays
    // and the points their forces act at above all) starts from the poses the bodies have.
    for (Rigidbody* rb : w.bodies) {
        if (!rb->inWorld || rb->isKinematic || rb->interpolation == RigidbodyInterpolation::None ||
            !rb->hasStepPose)
            continue;
        Transform& t = rb->GetTransform();
        if (t.Version() != rb->syncedVersion)
            continue;  // placed by game code since: that placement wins
        t.SetPositionAndRotation(rb->currentPosition, rb->currentRotation);
        rb->syncedVersion = t.Version();
        for (Collider* c : rb->children) c->syncedVersion = c->GetTransform().Version();
    }
    if (!w.pendingExits.empty()) {
        // Swapping leaves pendingExits empty before any handler runs, so exits queued during
        // delivery wait for the next step and do not alter the list being walked.
        w.events.clear();
        std::swap(w.events, w.pendingExits);
        w.Deliver(w.events);
    }
    w.Sync(dt, true);
    for (Rigidbody* rb : w.bodies) {
        if (!rb->inWorld || rb->isKinematic)
            continue;
        btRigidBody& b = *rb->body;
        // Sleeping bodies skip damping and wheels alike.
        if (!b.isActive())
            continue;
        // Share of the velocity kept this step: drag 0.5 with dt 0.02 keeps 0.99. The floor at
        // zero makes very strong drag stop the body, not reverse it.
        const float keep = std::max(0.0f, 1.0f - rb->drag * dt);
        const float keepAngular = std::max(0.0f, 1.0f - rb->angularDrag * dt);
        b.setLinearVelocity(b.getLinearVelocity() * keep);
        btVector3 av = b.getAngularVelocity() * keepAngular;
        const float m = av.length();
        // Scales the whole vector, so the spin axis stays: a speed of 10 with a limit of 7 is
        // multiplied by 0.7.
        if (m > rb->maxAngularVelocity && m > 0)
            av *= rb->maxAngularVelocity / m;
        b.setAngularVelocity(av);
        w.UpdateWheels(*rb, dt);
    }
    // Taken after damping and wheels and right before the step, for every body, kinematic ones
    // included.
    for (Rigidbody* rb : w.bodies) {
        rb->stepStartVelocity = FromBt(rb->body->getLinearVelocity());
        rb->stepStartAngular = FromBt(rb->body->getAngularVelocity());
        rb->stepStartCenter = FromBt(rb->body->getCenterOfMassPosition());
    }
    // Zero substeps makes Bullet run exactly one step of dt, with no time accumulator or
    // interpolation of its own.
    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;
    w.SweepFastBodies();
    w.WriteBack();
    w.CheckJointBreaks();
    w.GatherContacts();
    // Handlers run last, so the transforms they read already hold this step's poses.
    w.Deliver(w.events);
}

}  // namespace Engine
