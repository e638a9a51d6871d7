#pragma once
// Binds one scene object to its components by kind name, so stored values can be written
// with one lookup per component.
#include <string>
#include <unordered_map>

#include "engine/core/scene_object.h"
#include "framework/serialization/components_mask.h"

namespace Tolvar {

namespace Entities {
class Node;
}
struct MaskElementData;

class ComponentsController {
public:
    // Over an existing object (a pooled entity's hierarchy): every component it has.
    explicit ComponentsController(Engine::SceneObject& object);
    // Over a bare pooled object: the mask's kinds, added where missing.
    ComponentsController(const ComponentsMask& mask, Engine::SceneObject& object);

    void SetHierarchy(Engine::SceneObject& root, const std::vector<int32_t>& path);
    // Writes the stored values; data recorded for another mask is refused with an error log.
    void SetValues(const MaskElementData& data);
    void Create();
    void Destroy();

    Engine::Transform& transform() const { return gameObject->GetTransform(); }
    Engine::Component* Find(const std::string& kindName) const;

    ComponentsMask keyMask;
    std::string keyMaskText;  // keyMask.ToString(), computed once
    Engine::SceneObject* gameObject = nullptr;
    Engine::SceneObject* root = nullptr;
    std::unordered_map<std::string, Engine::Component*> componentsDict;
    Entities::Node* node = nullptr;

private:
    void Remember(Engine::Component& c);
};

}  // namespace Tolvar
