#pragma once
// A serializer holds the stored values of one component kind and writes them into a live
// component. One object per stored component, parsed from the block description's JSON text
// and shared by every live copy of the block. Each serializer lists its stored fields once
// (`static constexpr auto Fields()`, see framework/helpers/fields.h); members naming no field are
// ignored and a member of the wrong type is logged and leaves its field as it was.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/helpers/json.h"

namespace Engine {
class Component;
class SceneObject;
}  // namespace Engine

namespace Tolvar {

class BaseSerializer {
public:
    // A reference to another object of the block by index path.
    struct Path {
        std::vector<int32_t> path;
        static constexpr auto Fields() { return std::tuple{MakeField("path", &Path::path)}; }
    };

    virtual ~BaseSerializer() = default;

    // The block root, set before each Deserialize; not stored.
    Engine::SceneObject* root = nullptr;

    virtual void Serialize(Engine::Component& component) {}
    virtual void Deserialize(Engine::Component& component) {}
    virtual void Load() {}
    virtual void Unload() {}

    // Fills the stored fields from the parsed values; `source` names the file in log lines.
    virtual void ReadJson(const nlohmann::json& values, const std::string& source) {}
};

// Implements ReadJson from Derived::Fields().
template <class Derived, class Base = BaseSerializer>
class SerializerOf : public Base {
public:
    void ReadJson(const nlohmann::json& values, const std::string& source) override {
        Json::Apply(values, static_cast<Derived&>(*this), source, JsonMode::Lenient);
    }
};

}  // namespace Tolvar
