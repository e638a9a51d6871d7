/*
 * Runs the component lifecycle and the frame loop. A component that goes live waits in startQueue
 * until RunStarts calls Start and enters it in the hook lists that RunList walks. Leaving a list
 * only nulls the slot, so a pass in progress keeps its indices, and Compact closes the gaps before
 * a later pass. Destroy merely queues; FlushDestroyed then takes each entry through
 * DestroyImmediate, which runs the hooks first and frees afterwards.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

Scene* Scene::current = nullptr;

Scene::Scene() : previous(current) {
    // Only a scene made with no other current resets the clock; a nested one carries on with the
    // running time.
    if (!previous)
        Time::Reset();
    current = this;
    for (auto& l : lists) l.items.reserve(1024);
    startQueue.reserve(1024);
}

Scene::~Scene() {
    // Every hook runs while every object still exists, then everything is freed.
    std::vector<Transform*> all(roots.begin(), roots.end());
    // Walks a copy, because OnDisable hooks may add, remove or re-parent roots. The copy is taken
    // again before OnDestroy for the same reason.
    for (Transform* r : all) {
        r->Object().activeSelf = false;
        r->Object().RefreshActiveInHierarchy();
    }
    all.assign(roots.begin(), roots.end());
    for (Transform* r : all) NotifyDestroy(r->Object());
    while (!roots.empty()) {
        Transform* r = roots.back();
        roots.pop_back();
        FreeObject(r->Object());
    }
    // Owned systems go last, since FreeObject calls OnObjectDestroyed on them for each object.
    ownedSystems.clear();
    if (current == this)
        current = previous;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& o = *object;
    o.sceneIndex = static_cast<int32_t>(objects.size());
    objects.push_back(std::move(object));
    // Each object begins as a root, and SetParent moves it from there to the parent's children.
    roots.push_back(o.transform);
    if (parent)
        o.transform->SetParent(parent, false);
    return o;
}

void Scene::AddRoot(Transform& t) {
    roots.push_back(&t);
}

void Scene::RemoveRoot(Transform& t) {
    auto it = std::find(roots.begin(), roots.end(), &t);
    if (it != roots.end())
        roots.erase(it);
}

void Scene::Destroy(SceneObject& object) {
    if (object.destroyQueued)
        return;
    // Makes a second Destroy do nothing, and tells FreeObject that an entry may still have to be
    // taken out of destroyObjects.
    object.destroyQueued = true;
    destroyObjects.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyQueued)
        return;
    if (&component == component.object->transform) {
        Log::Error("A transform cannot be destroyed on its own (", component.object->Name(), ")");
        return;
    }
    // The component keeps its place in the hook lists until the flush, but Activate refuses it
    // from now on.
    component.destroyQueued = true;
    destroyComponents.push_back(&component);
}

void Scene::DestroyImmediate(SceneObject& object) {
    // Every OnDisable of the subtree runs before any OnDestroy.
    if (object.activeSelf) {
        object.activeSelf = false;
        object.RefreshActiveInHierarchy();
    }
    // OnDestroy runs parent first while the whole subtree exists; what a hook moves out of the
    // subtree (a pool taking its objects back) survives.
    NotifyDestroy(object);
    // The parent is read only after the hooks have run, as they may have moved the object.
    Transform* t = object.transform;
    if (Transform* p = t->parent) {
        auto& list = p->children;
        list.erase(std::find(list.begin(), list.end(), t));
        t->parent = nullptr;
    } else {
        RemoveRoot(*t);
    }
    FreeObject(object);
}

void Scene::DestroyImmediate(Component& component) {
    SceneObject& o = *component.object;
    if (&component == o.transform) {
        Log::Error("A transform cannot be destroyed on its own (", o.Name(), ")");
        return;
    }
    o.Deactivate(component);
    // A component that never awoke gets no OnDestroy, and the flag stops a second notification.
    if (component.awoken && !component.destroyNotified) {
        component.destroyNotified = true;
        component.OnDestroy();
    }
    auto& list = o.components;
    list.erase(std::find(list.begin(), list.end(), &component));
    FreeComponent(component);
}

// Clears the scene's own pointers to the component before the delete. The start slot is nulled,
// not erased, because the other queued components store their index and RunStarts may be walking
// the queue.
void Scene::FreeComponent(Component& c) {
    RemoveFromLists(c);
    if (c.startSlot >= 0)
        startQueue[static_cast<size_t>(c.startSlot)] = nullptr;
    std::erase(destroyComponents, &c);
    delete &c;
}

void Scene::FreeObject(SceneObject& o) {
    while (!o.transform->children.empty()) {
        Transform* child = o.transform->children.back();
        o.transform->children.pop_back();
        child->parent = nullptr;
        FreeObject(child->Object());
    }
    // Systems are told while the object and its components still exist.
    for (FrameSystem* s : systems) s->OnObjectDestroyed(o);
    for (Component* c : o.components) {
        RemoveFromLists(*c);
        if (c->startSlot >= 0)
            startQueue[static_cast<size_t>(c->startSlot)] = nullptr;
        if (c->destroyQueued)
            std::erase(destroyComponents, c);
    }
    if (o.destroyQueued)
        std::erase(destroyObjects, &o);
    // Swap-remove keeps the owner list dense; the object's index moves with it.
    const int32_t index = o.sceneIndex;
    const int32_t last = static_cast<int32_t>(objects.size()) - 1;
    // With five objects, freeing index 2 swaps object 4 into place 2 and sets its sceneIndex to 2.
    // Without that update its own removal would later free the wrong object.
    if (index != last) {
        std::swap(objects[static_cast<size_t>(index)], objects[static_cast<size_t>(last)]);
        objects[static_cast<size_t>(index)]->sceneIndex = index;
    }
    // Dropping the owning pointer runs the SceneObject destructor, which deletes the components.
    objects.pop_back();
}

void Scene::NotifyDestroy(SceneObject& o) {
    // The size is read again on each turn, so a component added by an OnDestroy hook is visited
    // too.
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component* c = o.components[i];
        if (!c->awoken || c->destroyNotified || c == o.transform)
            continue;
        c->destroyNotified = true;
        c->OnDestroy();
    }
    for (size_t i = 0; i < o.transform->children.size(); ++i)
        NotifyDestroy(o.transform->children[i]->Object());
}

void Scene::FlushDestroyed() {
    // Hooks may queue further destroys, so this runs until both queues are empty. Pending
    // components go before objects, and the latest queued goes first.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        if (!destroyComponents.empty()) {
            Component* c = destroyComponents.back();
            destroyComponents.pop_back();
            // If a hook queues the component again during its own destruction, FreeComponent
            // erases that entry.
            c->destroyQueued = false;
            DestroyImmediate(*c);
            continue;
        }
        SceneObject* o = destroyObjects.back();
        destroyObjects.pop_back();
        DestroyImmediate(*o);
    }
}

void Scene::OnComponentLive(Component& c) {
    if (c.started) {
        // A component that has had its Start goes straight back to its lists. The startSlot test
        // below keeps one that is toggled before its Start from being queued twice.
        AddToLists(c);
    } else if (c.startSlot < 0) {
        c.startSlot = static_cast<int32_t>(startQueue.size());
        startQueue.push_back(&c);
    }
}

void Scene::OnComponentDead(Component& c) {
    // A waiting startQueue entry stays behind; RunStarts skips it if the component is still not
    // live.
    RemoveFromLists(c);
}

void Scene::AddToLists(Component& c) {
    const uint32_t hooks = c.kind->hooks;
    // The order must match ListId, because the loop index picks both the bit and the list.
    const uint32_t bits[3] = {HookUpdate, HookLateUpdate, HookFixedUpdate};
    for (int id = 0; id < 3; ++id) {
        if (!(hooks & bits[id]) || c.slots[id] >= 0)
            continue;
        c.slots[id] = static_cast<int32_t>(lists[id].items.size());
        lists[id].items.push_back(&c);
    }
}

void Scene::RemoveFromLists(Component& c) {
    for (int id = 0; id < 3; ++id) {
        if (c.slots[id] < 0)
            continue;
        lists[id].items[static_cast<size_t>(c.slots[id])] = nullptr;
        ++lists[id].holes;
        c.slots[id] = -1;
    }
}

void Scene::Compact(ListId id) {
    HookList& l = lists[id];
    // While a pass runs, moving items would make it skip or repeat some, so the holes wait.
    if (l.holes == 0 || l.iterating > 0)
        return;
    size_t out = 0;
    for (Component* c : l.items) {
        if (!c)
            continue;
        // From A, null, C the list becomes A, C, and the slot of C changes from 2 to 1.
        c->slots[id] = static_cast<int32_t>(out);
        l.items[out++] = c;
    }
    l.items.resize(out);
    l.holes = 0;
}

void Scene::RunList(ListId id, void (Component::*hook)()) {
    Compact(id);
    HookList& l = lists[id];
    ++l.iterating;
    // Components that join during the pass get their first call next frame.
    const size_t n = l.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l.items[i];
        // An earlier hook in this pass may have emptied the slot.
        if (c)
            (c->*hook)();
    }
    --l.iterating;
}

void Scene::RunStarts() {
    // The size is read on each turn, so components that go live inside a Start are started in this
    // same run.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i];
        if (!c)
            continue;
        // Cleared first, so a component skipped here as not live can queue again when it is next
        // enabled.
        c->startSlot = -1;
        if (!c->live || c->started)
            continue;
        c->started = true;
        c->Start();
        // Start may have switched the component off. If it went off and on again it is already
        // listed, and AddToLists leaves it alone.
        if (c->live)
            AddToLists(*c);
    }
    startQueue.clear();
}

void Scene::RunFixedSteps(float scaledDeltaTime) {
    // Gives waiting components their Start before the first FixedUpdate of the frame.
    RunStarts();
    Time::State& t = Time::state;
    fixedAccumulator += scaledDeltaTime;
    const float frameDelta = t.deltaTime;
    // The small tolerance absorbs float error: with a 0.02 step, 0.019999 still counts as a full
    // step and the tiny debt carries over. The second test prevents an endless loop at a zero
    // step.
    while (fixedAccumulator >= t.fixedDeltaTime * 0.9999f && t.fixedDeltaTime > 0.0f) {
        fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        // Code that reads DeltaTime inside a fixed step sees the step length; the frame's value is
        // put back after the loop.
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        RunList(FixedList, &Component::FixedUpdate);
        for (size_t i = 0; i < systems.size(); ++i) systems[i]->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    t.deltaTime = frameDelta;
}

void Scene::RunUpdate() {
    RunStarts();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->EarlyUpdate();
    // Components created by EarlyUpdate get their Start before the Update pass of the same frame.
    RunStarts();
    RunList(UpdateList, &Component::Update);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->AfterUpdate();
}

void Scene::RunLateUpdate() {
    RunList(LateList, &Component::LateUpdate);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->AfterLateUpdate();
}

void Scene::RunFrame(float unscaledDeltaTime) {
    Time::State& t = Time::state;
    if (unscaledDeltaTime < 0.0f)
        unscaledDeltaTime = 0.0f;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.unscaledTime += unscaledDeltaTime;
    // The cap applies before the scale. A 2 second stall at the default limits gives 0.333
    // seconds, while unscaledTime still moves on by 2.
    const float scaled = std::min(unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    RunFixedSteps(scaled);
    // Advanced after the fixed steps, so FixedUpdate still sees the previous frame's time.
    t.time += scaled;
    RunUpdate();
    RunLateUpdate();
    FlushDestroyed();
    ++t.frameCount;
}

void Scene::AddSystem(FrameSystem& system) {
    // Systems run in the order they were added, and adding one twice has no effect.
    if (std::find(systems.begin(), systems.end(), &system) == systems.end())
        systems.push_back(&system);
}

void Scene::RemoveSystem(FrameSystem& system) {
    std::erase(systems, &system);
}

SceneObject* Scene::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view head = name.substr(0, slash);
        // The first path segment must be a root. Roots with the same name are tried in turn until
        // one holds the rest of the path.
        for (Transform* r : roots)
            if (r->Object().Name() == head)
                if (Transform* t = r->Find(name.substr(slash + 1)))
                    return &t->Object();
        return nullptr;
    }
    std::vector<Transform*> frontier(roots.begin(), roots.end());
    // The vector serves as the queue and grows during the walk, which is why it is read by index.
    for (size_t i = 0; i < frontier.size(); ++i) {
        if (frontier[i]->Object().Name() == name)
            return &frontier[i]->Object();
        for (Transform* c : frontier[i]->Children()) frontier.push_back(c);
    }
    return nullptr;
}

}  // namespace Engine
