#pragma once
// Templates ("Prefabs/..."): stored hierarchy descriptions. A ".prefab" resource is JSON:
//
//   { "name": "car", "tag": "Untagged", "layer": "Default" | 0, "active": false,
//     "position": {"x":0,"y":0,"z":0}, "rotation": {"x":0,"y":0,"z":0,"w":1} | "euler": {...},
//     "scale": {"x":1,"y":1,"z":1},
//     "components": [ { "kind": "Tolvar.Application.Car", "enabled": true, "values": { ... } } ],
//     "children": [ { ...the same, recursively... } ] }
//
// Every member is optional except a component's "kind" (short or full class name). "values"
// are the component's stored values, read and written by the serializer of that kind
// (SerializersManager: the one way stored values become live components, shared with the block
// descriptions); references inside the hierarchy are index paths from the template root.
// The file is read strictly: an unknown member, a wrong type, an unknown kind, or values for a
// kind without a serializer is a ResourceError naming the file and the member.
//
// Instantiate builds a fresh hierarchy (no pointers are ever remapped): objects and components
// first, inactive, then the stored values, then the root takes the template's active flag.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/kind.h"
#include "engine/core/scene.h"
#include "framework/serialization/base_serializer.h"

namespace Tolvar {

struct TemplateComponent {
    const Engine::ComponentKind* kind = nullptr;
    bool enabled = true;
    std::unique_ptr<BaseSerializer> values;  // nullptr: the component's defaults
};

struct TemplateObject {
    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Vector3 scale{1, 1, 1};
    std::vector<TemplateComponent> components;
    std::vector<TemplateObject> children;
};

class PrefabTemplate : public Engine::Asset {
public:
    static constexpr const char* extension = ".prefab";
    static constexpr const char* prototypesHolderName = "#template prototypes";

    // Throws ResourceError naming `fileName` and the member for bad content.
    static std::unique_ptr<PrefabTemplate> Parse(std::string_view text, const std::string& fileName);

    const TemplateObject& Root() const { return root; }

    // A fresh copy named `name` (the template's root name + "(Clone)" when empty).
    Engine::SceneObject& Instantiate(Engine::Scene& scene, Engine::Transform* parent = nullptr,
                                     std::string_view name = {}) const;

    // A copy that is never activated (so no hook of it ever runs), made on first use in `scene`:
    // it answers questions about the template's classes (GetComponent<T>) like the stored
    // template object itself would.
    Engine::SceneObject& Prototype(Engine::Scene& scene) const;

    // The first root component of class T (derived classes count), asked of the prototype.
    template <class T>
    T* GetComponent(Engine::Scene& scene) const {
        return Prototype(scene).GetComponent<T>();
    }

private:
    TemplateObject root;
    mutable Engine::SceneObject* prototype = nullptr;
    mutable Engine::Scene* prototypeScene = nullptr;
};

// The PrefabTemplate loader for ".prefab" files.
void RegisterTemplateLoader();

}  // namespace Tolvar
