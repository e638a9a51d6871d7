/*
 * Turns the active and enabled flags into lifecycle hooks. Attaching, SetActive, re-parenting and
 * SetEnabled lead to Activate or Deactivate, which call Awake once, pair OnEnable with OnDisable
 * through the live flag, and tell the scene what to schedule.
 */
#include "engine/core/scene_object.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& s, std::string n) : scene(&s), name(std::move(n)) {
    transform = new Transform();
    transform->object = this;
    transform->kind = &ComponentKinds::Of<Transform>();
    // Marked as awoken by hand, so Activate does not call Awake on the transform.
    transform->awoken = true;
    components.push_back(transform);
}

SceneObject::~SceneObject() {
    for (auto it = components.rbegin(); it != components.rend(); ++it) delete *it;
}

void SceneObject::Attach(Component* c, const ComponentKind& kind) {
    c->object = this;
    c->kind = &kind;
    components.push_back(c);
    // On an inactive object even Awake waits until the object first becomes active.
    if (activeInHierarchy)
        Activate(*c);
}

Component* SceneObject::AddComponent(const ComponentKind& kind) {
    if (!kind.create) {
        Log::Error("Component kind ", kind.fullName, " cannot be created");
        return nullptr;
    }
    if (kind.type == typeid(Transform))
        return transform;
    Component* c = kind.create();
    Attach(c, kind);
    return c;
}

Component* SceneObject::GetComponent(const ComponentKind& kind) const {
    for (Component* c : components)
        if (c->kind == &kind)
            return c;
    return nullptr;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value)
        return;
    activeSelf = value;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* p = transform->Parent();
    const bool now = activeSelf && (!p || p->Object().activeInHierarchy);
    // No change here means no change below, so the walk stops.
    if (now == activeInHierarchy)
        return;
    activeInHierarchy = now;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < components.size(); ++i) {
        if (now)
            Activate(*components[i]);
        else
            Deactivate(*components[i]);
        if (activeInHierarchy != now)
            return;  // a hook flipped the state again; that call finished the walk
    }
    for (size_t i = 0; i < transform->Children().size(); ++i)
        transform->Children()[i]->Object().RefreshActiveInHierarchy();
}

void SceneObject::Activate(Component& c) {
    if (c.destroyQueued)
        return;
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
    }
    // Tested after Awake, which may have disabled the component or the object.
    if (c.enabled && !c.live && activeInHierarchy) {
        c.live = true;
        c.OnEnable();
        // OnEnable may have switched the component off again, in which case it must not be
        // scheduled.
        if (c.live)
            scene->OnComponentLive(c);
    }
}

void SceneObject::Deactivate(Component& c) {
    if (!c.live)
        return;
    // Cleared before OnDisable, so a hook that deactivates the component again returns at the
    // guard.
    c.live = false;
    scene->OnComponentDead(c);
    c.OnDisable();
}

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    enabled = value;
    if (value) {
        if (object->ActiveInHierarchy())
            object->Activate(*this);
    } else {
        object->Deactivate(*this);
    }
}

}  // namespace Engine
