/*
 * Holds an object's identity, flags and component list, with the lookups over them. The template
 * lookups go through the list in attach order and match by dynamic_cast, so asking for a base
 * class also finds derived components; the tree versions repeat this along the transform links.
 * The object owns its components and the scene owns the object, which is why the constructor is
 * private.
 */
#pragma once
// A scene object: name, tag, layer, active flags, a transform and its other components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Engine {

class Scene;

class SceneObject {
public:
    // A copy would hold the same component pointers and delete them a second time.
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name; }
    // assign() keeps the capacity, so renaming a pooled object does not allocate.
    void SetName(std::string_view value) { name.assign(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string_view value) { tag.assign(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    Transform& GetTransform() const { return *transform; }
    Scene& GetScene() const { return *scene; }

    // On an active object Attach runs Awake and OnEnable before this returns, so those hooks see
    // only what the constructor set, not what the caller assigns afterwards.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto* c = new T(std::forward<Args>(args)...);
        Attach(c, ComponentKinds::Of<T>());
        return *c;
    }
    // By kind, for data-driven construction; nullptr for an abstract kind.
    Component* AddComponent(const ComponentKind& kind);

    template <class T>
    T* GetComponent() const {
        for (Component* c : components)
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        return nullptr;
    }
    Component* GetComponent(const ComponentKind& kind) const;
    // Appends to out without clearing it, which lets one vector collect results over several
    // objects.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (Component* c : components)
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
    }
    // Self first, then children depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Self first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<Component*>& Components() const { return components; }

private:
    // Scene creates and frees objects, Transform refreshes the active state after re-parenting,
    // and Component switches itself through Activate and Deactivate.
    friend class Scene;
    friend class Transform;
    friend class Component;
    SceneObject(Scene& scene, std::string name);

    void Attach(Component* c, const ComponentKind& kind);
    void RefreshActiveInHierarchy();
    void Activate(Component& c);
    void Deactivate(Component& c);

    Scene* scene;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    // Cached result of activeSelf combined with the parent's own cached value.
    // RefreshActiveInHierarchy must run after either input changes.
    bool activeInHierarchy = true;
    bool destroyQueued = false;
    // Position in the scene's objects vector, rewritten when a swap-remove moves the object; -1
    // until the scene registers it.
    int32_t sceneIndex = -1;
    Transform* transform = nullptr;
    std::vector<Component*> components;  // owned; components[0] is the transform
};

// Defined below the class because it needs SceneObject to be complete.
template <class T>
T* Component::GetComponent() const {
    return object->GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object rules out its whole subtree, since no descendant can be active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : transform->Children())
        if (T* t = child->Object().GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy)
        return;
    GetComponents<T>(out);
    for (Transform* child : transform->Children())
        child->Object().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o;
         o = o->transform->Parent() ? &o->transform->Parent()->Object() : nullptr) {
        // Skips the object but keeps climbing: an inactive child can still find a component on its
        // active parent.
        if (!includeInactive && !o->activeInHierarchy)
            continue;
        if (T* t = o->GetComponent<T>())
            return t;
    }
    return nullptr;
}

}  // namespace Engine
