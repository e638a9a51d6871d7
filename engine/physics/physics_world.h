#pragma once
// The physics of one scene: a frame system the scene owns (scene.EmplaceSystem<PhysicsWorld>()).
// FixedStep: pending changes and moved transforms go into the simulation, wheels act, one step of
// dt runs, dynamic bodies write their pose back, broken joints report, then trigger and collision
// contacts are delivered to the components of both objects (and of the bodies' objects).
// Same scene built the same way and the same inputs give the same results.
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics_types.h"

namespace Engine {

class Collider;
class Rigidbody;
class Joint;
struct PhysicsWorldImpl;

class PhysicsWorld final : public FrameSystem {
public:
    // Binds to Scene::Current() and takes in the physics components already live there.
    PhysicsWorld();
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    // Places interpolating bodies between their last two step poses for this frame.
    void EarlyUpdate() override;
    void OnObjectDestroyed(SceneObject& object) override;
    // Applies added, removed and changed components and moved transforms without stepping.
    void SyncTransforms();

    Scene* GetScene() const { return scene; }
    Vector3 Gravity() const;
    void SetGravity(Vector3 value);

    // Queries; see Physics for the meaning of each.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers);
    int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                   uint32_t layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                    uint32_t layerMask, QueryTriggerInteraction triggers);
    bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                 const Quaternion& orientation, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers);
    int OverlapSphere(Vector3 position, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                      QueryTriggerInteraction triggers);
    int OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                   const Quaternion& orientation, uint32_t layerMask, QueryTriggerInteraction triggers);

    // Counts for diagnostics and benchmarks.
    int BodyCount() const;
    int ColliderCount() const;
    int64_t StepCount() const;
    // Distinct triangle-mesh shapes alive, in every world (each shared by every collider of that
    // mesh and version), and how many were ever built.
    int CachedMeshShapes() const;
    static uint64_t BuiltMeshShapes();
    // Heap blocks Bullet has asked for since start-up (its allocator is routed through a counter).
    static uint64_t BulletAllocationCount();

    // Module-internal: components register themselves while live.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void MarkStructureDirty();
    // After the layer matrix changed: every object is re-added so existing pairs are judged again.
    void RefilterAllPairs();
    PhysicsWorldImpl& Impl() { return *impl; }

private:
    Scene* scene;
    std::unique_ptr<PhysicsWorldImpl> impl;
};

// The world of a component's scene, or nullptr.
PhysicsWorld* FindPhysicsWorld(const Component& c);

}  // namespace Engine
