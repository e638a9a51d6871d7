#pragma once
// The pieces stored records are made of. Records are header-only and depend on nothing but field
// tables and engine value types, so the content tool writes them through the same tables the
// serializers read (docs/modules/serialization.md, "Adding a serializer").
//
// - ObjectPath: a reference to another object of the block, stored as {"path": [..]} (an index
//   path, framework/serialization/transform_helper.h); an empty path refers to nothing.
// - ObjectPaths: an array of references. It is optional: a stored array replaces the class's
//   field element by element, an absent one leaves the field as it was.
// - BehaviourFields, EntityFields: the sets every game record starts and (for classes derived
//   from the framework's Node) ends with.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/helpers/fields.h"

namespace Tolvar {

struct ObjectPath {
    std::vector<int32_t> path;

    static constexpr auto Fields() { return std::tuple{MakeField("path", &ObjectPath::path)}; }
    bool operator==(const ObjectPath&) const = default;
};

using ObjectPaths = std::optional<std::vector<ObjectPath>>;

// First in every game record: the component's GUI-layout and enabled flags, the object's tag and
// name (empty keeps the object's own).
struct BehaviourFields {
    bool useGUILayout = true;
    bool enabled = true;
    std::string tag;
    std::string name;

    using B = BehaviourFields;
    static constexpr auto BehaviourFieldSet() {
        return std::tuple{MakeField("useGUILayout", &B::useGUILayout), MakeField("enabled", &B::enabled),
                          MakeField("tag", &B::tag), MakeField("name", &B::name)};
    }
};

// Last in the record of a class derived from the framework's Node: the node's own flags, with
// the node's defaults.
struct EntityFields {
    bool disableOnStart = false;
    bool saveTransforms = false;

    using E = EntityFields;
    static constexpr auto EntityFieldSet() {
        return std::tuple{MakeField("disableOnStart", &E::disableOnStart),
                          MakeField("saveTransforms", &E::saveTransforms)};
    }
};

}  // namespace Tolvar
