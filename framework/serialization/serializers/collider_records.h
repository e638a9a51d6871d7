/*
 * Describes what is stored for each collider kind as plain structs with defaults, plus a
 * compile-time table that pairs each stored key with its member. The kinds derive from
 * ColliderRecord, and each Fields() joins its own entries with the shared ones into one flat
 * table. A member missing from its table is invisible to code that works through the table, so a
 * new field needs both a declaration and an entry.
 */
#pragma once
// Stored records of the collider kinds. Every collider shares the collider set of fields.
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/core/vector.h"
#include "framework/helpers/fields.h"

namespace Tolvar {

struct ColliderRecord {
    bool enabled = true;
    bool isTrigger = false;
    float contactOffset = 0.01f;
    std::string sharedMaterialPath;  // physics material
    std::string tag;
    std::string name;

    using C = ColliderRecord;
    // Named differently from Fields() because it is only a part: derived records append it to
    // their own entries. The member pointers refer to the base, and apply to derived records as
    // well.
    static constexpr auto ColliderFieldSet() {
        return std::tuple{MakeField("enabled", &C::enabled),
                          MakeField("isTrigger", &C::isTrigger),
                          MakeField("contactOffset", &C::contactOffset),
                          MakeField("sharedMaterialPath", &C::sharedMaterialPath),
                          MakeField("tag", &C::tag),
                          MakeField("name", &C::name)};
    }
};

struct BoxColliderRecord : ColliderRecord {
    // Has no initialiser here, so the starting value is whatever Vector3's default construction
    // gives.
    Engine::Vector3 center;
    Engine::Vector3 size{1, 1, 1};

    using R = BoxColliderRecord;
    static constexpr auto Fields() {
        // tuple_cat yields one flat tuple, own entries first and shared ones after. Nesting the
        // shared tuple instead would make it a single element of the table.
        return std::tuple_cat(std::tuple{MakeField("center", &R::center), MakeField("size", &R::size)},
                              ColliderFieldSet());
    }
};

struct SphereColliderRecord : ColliderRecord {
    Engine::Vector3 center;
    float radius = 0.5f;

    using R = SphereColliderRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(std::tuple{MakeField("center", &R::center), MakeField("radius", &R::radius)},
                              ColliderFieldSet());
    }
};

struct CapsuleColliderRecord : ColliderRecord {
    Engine::Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;  // the capsule's axis: 0 x, 1 y, 2 z

    using R = CapsuleColliderRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            std::tuple{MakeField("center", &R::center), MakeField("radius", &R::radius),
                       MakeField("height", &R::height), MakeField("direction", &R::direction)},
            ColliderFieldSet());
    }
};

struct MeshColliderRecord : ColliderRecord {
    std::string sharedMeshPath;
    // Written to the collider after the mesh and before the cooking options.
    bool convex = false;
    int32_t cookingOptions = 30;

    using R = MeshColliderRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            std::tuple{MakeField("sharedMeshPath", &R::sharedMeshPath), MakeField("convex", &R::convex),
                       MakeField("cookingOptions", &R::cookingOptions)},
            ColliderFieldSet());
    }
};

}  // namespace Tolvar
