/*
 * Collects the components of one scene object under their kind names, writes recorded values into
 * them and passes creation and destruction on to the object's node. Either constructor fills the
 * dictionary and fixes the mask text that SetValues compares with the data. SetHierarchy belongs
 * before SetValues, since deserializing receives the root, which is null until then. The pointers
 * held here do not own anything.
 */
#include "framework/serialization/components_controller.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "framework/entities/node.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/transform_helper.h"

namespace Tolvar {

// A later component with the same kind name replaces the earlier one, and the last entity
// component found becomes the node.
void ComponentsController::Remember(Engine::Component& c) {
    componentsDict[c.Kind().name] = &c;
    // An entity component is one whose class derives from Node; Node itself does not count.
    if (auto* n = dynamic_cast<Entities::Node*>(&c); n && typeid(*n) != typeid(Entities::Node))
        node = n;
}

// Building the mask throws if the object has a component whose kind is not configured.
ComponentsController::ComponentsController(Engine::SceneObject& object) : gameObject(&object) {
    std::vector<const Engine::ComponentKind*> kinds;
    for (Engine::Component* c : object.Components()) {
        Remember(*c);
        kinds.push_back(&c->Kind());
    }
    keyMask = ComponentsMask(kinds);
    keyMaskText = keyMask.ToString();
}

// Components the object has beyond the mask are left in place but not remembered.
ComponentsController::ComponentsController(const ComponentsMask& mask, Engine::SceneObject& object)
    : keyMask(mask), keyMaskText(mask.ToString()), gameObject(&object) {
    for (const Engine::ComponentKind* kind : mask.GetContainedTypes()) {
        Engine::Component* c = object.GetComponent(*kind);
        if (!c)
            c = object.AddComponent(*kind);
        // A kind that could not be added is skipped here; SetValues throws later if the data holds
        // values for it.
        if (c)
            Remember(*c);
    }
}

Engine::Component* ComponentsController::Find(const std::string& kindName) const {
    auto it = componentsDict.find(kindName);
    return it == componentsDict.end() ? nullptr : it->second;
}

void ComponentsController::SetHierarchy(Engine::SceneObject& r, const std::vector<int32_t>& path) {
    TransformHelper::RestoreHierarchy(r, *gameObject, path);
    root = &r;
}

// A wrong mask is logged and nothing is written, while a missing or mismatched component throws
// and leaves the values written before it in place.
void ComponentsController::SetValues(const MaskElementData& data) {
    if (data.componentsMaskStr != keyMaskText) {
        Engine::Log::Error("You are trying to set element data with wrong components mask!");
        return;
    }
    for (const ComponentData& c : data.componentsInfo) {
        Engine::Component* component = Find(c.componentName);
        if (!component)
            throw std::runtime_error("Component " + c.componentName + " not found on " + gameObject->Name());
        // The serializer casts to its own kind: a component of another kind under the same name
        // would be written out of its bounds.
        if (c.kind && &component->Kind() != c.kind)
            throw std::runtime_error("Component " + c.componentName + " on " + gameObject->Name() + " is a " +
                                     component->Kind().fullName + ", but its values are for " +
                                     c.kind->fullName);
        try {
            c.Deserialize(*component, root);
        } catch (const std::exception& e) {
            // Adds the component's name to the message; the original exception type becomes
            // runtime_error.
            throw std::runtime_error(std::string(e.what()) + " (values of " + c.componentName + ")");
        }
    }
}

void ComponentsController::Create() {
    if (!node)
        return;
    node->Create(true);
    node->Subscribe();
}

// Keeps the order of Create, so node->Destroy() runs before the subscription is ended.
void ComponentsController::Destroy() {
    if (!node)
        return;
    node->Destroy();
    node->Unsubscribe();
}

}  // namespace Tolvar
