#pragma once
// Module-internal: conversions to Bullet and the world's private state. Only physics sources
// include this file (Bullet stays out of every public header).
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace Engine {

inline btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vector3 p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Kinematic bodies hand Bullet the pose they should reach this step.
struct BodyMotionState final : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override {}
};

// One triangle shape per mesh and version, shared by every collider that uses the mesh
// (MeshShapeCache hands them out).
struct SharedTriangleMesh {
    const Mesh* mesh = nullptr;
    uint32_t version = 0;
    size_t vertexCount = 0;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// What a Bullet object stands for: user index says which pointer kind its user pointer holds.
enum ObjectKind : int { ObjectCollider = 1, ObjectBody = 2 };

struct PairRecord {
    uint64_t key = 0;  // low id << 32 | high id
    int32_t a = -1, b = -1;
    uint32_t firstContact = 0;
    uint32_t contactCount = 0;
    bool touching = false;  // some point within the contact offset
};

struct RawContact {
    uint64_t key;
    uint32_t sequence;
    int32_t id0, id1;  // collider ids on the manifold's body 0 and body 1 side
    btVector3 pointOn0;
    btVector3 pointOn1;
    btVector3 normalOn1;  // from body 1 towards body 0
    float distance;
    float impulse;
    bool touching;  // within the contact offset; farther points only keep a known pair alive
};

struct PhysicsEvent {
    enum Type : uint8_t { TriggerEnter, TriggerExit, CollisionEnter } type;
    Collider* a;
    Collider* b;
    uint32_t firstContact;
    uint32_t contactCount;
};

// One grounded wheel's contact while the wheel impulses are solved.
struct WheelSolve {
    WheelCollider* wheel = nullptr;
    btVector3 contact, apply, up, forward, side;
    btRigidBody* ground = nullptr;  // the body under the wheel, if any
    bool groundDynamic = false;
    float load = 0;
    float lateralCap = 0, longitudinalCap = 0, brakeCap = 0;
    float lateralAccum = 0, brakeAccum = 0, drive = 0;
    float lateralSlip = 0, forwardSpeed = 0;
};

struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct AllocatorHook {
    AllocatorHook();
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl();

    AllocatorHook allocatorHook;  // first, so every Bullet block of the world is counted
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;

    std::vector<Collider*> slots;  // collider by id
    std::vector<int32_t> freeIds;
    std::vector<Collider*> colliders;  // live, in registration order
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    bool structureDirty = true;
    int64_t steps = 0;
    float lastDt = 0.02f;

    std::vector<RawContact> raw;
    std::vector<PairRecord> pairs;  // pairs of the last step, sorted by key
    std::vector<PairRecord> currentPairs;
    std::vector<PhysicsEvent> events;        // being delivered
    std::vector<PhysicsEvent> pendingExits;  // from colliders that left between steps
    std::vector<ContactPoint> scratchContacts;

    // Sync.
    void Sync(float dt, bool stepping);
    void ResolveStructure();
    void Attach(Collider& c, Rigidbody* owner);
    bool RefitInPlace(Collider& c);
    void Detach(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void ApplyCenterOfMass(Rigidbody& rb);
    void SyncBodyIn(Rigidbody& rb, float dt, bool stepping);
    void SyncChildren(Rigidbody& rb);
    void SyncStaticCollider(Collider& c);
    void UpdateBodyFlags(Rigidbody& rb);
    void WriteBack();
    void BuildJoint(Joint& j);
    void DestroyJointConstraint(Joint& j);
    void UpdateJointFrames(Joint& j);
    void CheckJointBreaks();
    void SweepFastBodies();
    // Wheels.
    void UpdateWheels(Rigidbody& rb, float dt);
    void ShareSprungMass(Rigidbody& rb);
    // Contacts.
    void GatherContacts();
    void Deliver(std::vector<PhysicsEvent>& list);
    void DeliverOne(const PhysicsEvent& e, Collider& self, Collider& other, bool selfIsZero);
    void QueueExitsFor(Collider& c);
    void ForgetCollider(Collider& c);
    void ForgetBody(Rigidbody& rb);
    std::vector<WheelSolve> wheelScratch;

    // Pose helpers.
    btTransform ObjectPose(const Transform& t) const;  // position + rotation, no scale
    btTransform BodyFrame(const Rigidbody& rb) const;  // centre of mass frame in object space
    btTransform ColliderPoseIn(const Collider& c, const btTransform& frameWorld) const;
    Collider* ColliderById(int32_t id) const {
        return (id >= 0 && id < static_cast<int32_t>(slots.size())) ? slots[static_cast<size_t>(id)]
                                                                    : nullptr;
    }
};

// Shared helpers of the world's sources.
btEmptyShape& EmptyShape();  // the shape of a body with no solid colliders
Collider* ShapeCollider(const btCollisionShape* s);
float CombineFriction(const Collider* a, const Collider* b);
void Place(btRigidBody& b, const btTransform& pose);  // moves a body with no motion in between
float ShapeVolume(const btCollisionShape* s);

// The collider a (possibly nested) Bullet shape wrapper stands for.
Collider* LeafCollider(const btCollisionObjectWrapper* w);
// Whether the two colliders' layers collide.
bool LayersCollide(const Collider& a, const Collider& b);
bool CollidersMayTouch(const Collider& a, const Collider& b);
Rigidbody* OwnerOf(const btCollisionObject* o);

}  // namespace Engine
