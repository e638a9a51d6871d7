#pragma once
// Process-wide physics settings (gravity, the layer collision matrix, query defaults) and the
// queries of the current scene's PhysicsWorld. Every query takes a layer mask (bit n = layer n)
// and a trigger mode; with no world they find nothing.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/physics_types.h"

namespace Engine {

class PhysicsWorld;

class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(Vector3 value);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Contact offset new colliders start with.
    static float DefaultContactOffset();
    static void SetDefaultContactOffset(float value);
    // Relative speed below which contacts do not bounce.
    static float BounceThreshold();
    static void SetBounceThreshold(float value);

    // The layer collision matrix: symmetric, everything collides at start.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Mask of the layers `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);
    // Settings data: {"ignore": [["Road", "Character.Decorations"], [0, 5]], "gravity": [0, -9.81, 0],
    // "queriesHitTriggers": true}. Layers by name or number. Throws ResourceError naming the
    // source and the field for anything malformed.
    static void LoadSettingsJson(std::string_view json, const std::string& sourceName);
    // Back to the defaults (tests).
    static void Reset();

    static PhysicsWorld* CurrentWorld();
    static void SyncTransforms();

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                          float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                         uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                        const Quaternion& orientation = Quaternion::Identity(), float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the volume, in a stable order; `results` is cleared first.
    static int OverlapSphere(Vector3 position, float radius, std::vector<Collider*>& results,
                             uint32_t layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                          const Quaternion& orientation = Quaternion::Identity(),
                          uint32_t layerMask = AllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether a query with this mode reports triggers.
    static bool HitsTriggers(QueryTriggerInteraction triggers);
};

}  // namespace Engine
