#pragma once
// A serializer holds the stored values of one component kind and writes them into a live
// component. One object per stored component, parsed from the block description's JSON text
// and shared by every live copy of the block.
#include <cstdint>
#include <vector>

#include "framework/serialization/json_fields.h"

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
    };

    virtual ~BaseSerializer() = default;

    // The block root, set before each Deserialize; not stored.
    Engine::SceneObject* root = nullptr;

    virtual void Serialize(Engine::Component& component) {}
    virtual void Deserialize(Engine::Component& component) {}
    virtual void Load() {}
    virtual void Unload() {}

    // Reads the stored fields from the JSON object (members naming no field are ignored).
    virtual void Read(JsonFields& fields) {}

protected:
    static void ReadPath(JsonFields& f, const char* name, Path& out);
    static void ReadPaths(JsonFields& f, const char* name, std::vector<Path>& out);
};

}  // namespace Tolvar
