#pragma once
// A serializer holds the stored values of one component kind and writes them into a live
// component. One object per stored component, parsed from the block description's JSON text
// and shared by every live copy of the block.
//
// Stored fields are named once, in a field table (`static constexpr auto Fields()`, see
// framework/helpers/fields.h). Engine and game kinds keep that table in a header-only record
// (serializers/*_records.h, game/serialization/*_record.h) that the content tool writes through;
// the serializer derives from its record (RecordSerializer) and adds the loaded assets and
// Deserialize. Reading is lenient: a member of the wrong type is logged and leaves its field as
// it was, and members naming no field are skipped and reported (serializers/unknown_fields.h).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/helpers/json.h"
#include "framework/serialization/serializers/record_parts.h"
#include "framework/serialization/serializers/unknown_fields.h"
#include "framework/serialization/transform_helper.h"

namespace Engine {
class Component;
class SceneObject;
}  // namespace Engine

namespace Tolvar {

class BaseSerializer {
public:
    // A reference to another object of the block by index path.
    using Path = ObjectPath;

    virtual ~BaseSerializer() = default;

    // The block root, set before each Deserialize; not stored.
    Engine::SceneObject* root = nullptr;

    virtual void Serialize(Engine::Component& component) {}
    virtual void Deserialize(Engine::Component& component) {}
    virtual void Load() {}
    virtual void Unload() {}

    // Fills the stored fields from the parsed values; `source` names the file in log lines.
    virtual void ReadJson(const nlohmann::json& values, const std::string& source) {}

protected:
    // The component of kind T on the object at `path` below root (the object itself when T is
    // Engine::SceneObject); nullptr for an empty path. A path that leaves the hierarchy throws.
    template <class T>
    T* Resolve(const ObjectPath& path) const {
        if (!root)
            return nullptr;
        if constexpr (std::is_same_v<T, Engine::SceneObject>)
            return TransformHelper::GetChildObject(*root, path.path);
        else
            return TransformHelper::GetChild<T>(*root, path.path);
    }
    // A stored array replaces `out` element by element; an absent one leaves it as it was.
    template <class T>
    void ResolveInto(const ObjectPaths& paths, std::vector<T*>& out) const {
        if (!paths)
            return;
        out.clear();
        for (const ObjectPath& path : *paths) out.push_back(Resolve<T>(path));
    }
};

// Reads `values` into a record, leniently, and reports the members it does not know.
template <Record R>
void ReadStoredValues(const nlohmann::json& values, R& record, const std::string& source) {
    Json::Apply(values, record, source, JsonMode::Lenient);
    std::vector<std::string> unknown;
    FindUnknownFields<R>(values, {}, unknown);
    UnknownFieldsReport::Note(source, unknown);
}

// Implements ReadJson from Derived::Fields() (a serializer that is its own record).
template <class Derived, class Base = BaseSerializer>
class SerializerOf : public Base {
public:
    void ReadJson(const nlohmann::json& values, const std::string& source) override {
        ReadStoredValues(values, static_cast<Derived&>(*this), source);
    }
};

// A serializer whose stored fields are the record TRecord; Base is BaseSerializer or a shared
// runtime part (the collider, renderer and joint sets).
template <class TRecord, class Base = BaseSerializer>
class RecordSerializer : public Base, public TRecord {
public:
    using StoredRecord = TRecord;
    static constexpr auto Fields() { return TRecord::Fields(); }

    void ReadJson(const nlohmann::json& values, const std::string& source) override {
        ReadStoredValues(values, static_cast<TRecord&>(*this), source);
    }
};

}  // namespace Tolvar
