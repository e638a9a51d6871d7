#pragma once
// The scene owns every scene object and runs the frame loop:
//   fixed steps (component FixedUpdate, then each system's FixedStep: physics and its contacts),
//   start of new components, system EarlyUpdate (input, interface events), component Update,
//   system AfterUpdate (tweens), component LateUpdate, system AfterLateUpdate, deferred destroys.
// Rendering is not part of the loop; the application renders after RunFrame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace Engine {

// A module that takes part in the frame loop (physics world, tween runner, event system ...).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void FixedStep(float dt) {}
    virtual void EarlyUpdate() {}
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    // Called before a scene object is freed, so systems can drop what they hold for it.
    virtual void OnObjectDestroyed(SceneObject& object) {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene most recently constructed and still alive.
    static Scene* Current() { return current; }

    SceneObject& CreateObject(std::string name = "Object", Transform* parent = nullptr);
    // Deferred to the end of the frame, like every destroy during play.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // One frame with this unscaled frame time (seconds).
    void RunFrame(float unscaledDeltaTime);
    // Parts of a frame, for callers that interleave their own work.
    void RunFixedSteps(float scaledDeltaTime);
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    void AddSystem(FrameSystem& system);
    // A system the scene owns: it outlives every object, so components may use it in OnDestroy.
    template <class T, class... Args>
    T& EmplaceSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        ownedSystems.push_back(std::move(owned));
        AddSystem(ref);
        return ref;
    }
    void RemoveSystem(FrameSystem& system);
    template <class T>
    T* FindSystem() const {
        for (FrameSystem* s : systems)
            if (auto* t = dynamic_cast<T*>(s))
                return t;
        return nullptr;
    }

    // Root objects in creation order (a re-parented object leaves or joins the list).
    const std::vector<Transform*>& Roots() const { return roots; }
    // First object with that name, searched breadth first from the roots; '/' paths allowed.
    SceneObject* Find(std::string_view name) const;
    size_t ObjectCount() const { return objects.size(); }

    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Transform* r : roots)
            if (T* t = r->Object().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (Transform* r : roots) r->Object().GetComponentsInChildren<T>(out, includeInactive);
    }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;

    struct HookList {
        std::vector<Component*> items;
        int holes = 0;
        int iterating = 0;
    };
    enum ListId { UpdateList = 0, LateList = 1, FixedList = 2 };

    void OnComponentLive(Component& c);
    void OnComponentDead(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RunStarts();
    void RunList(ListId id, void (Component::*hook)());
    void Compact(ListId id);
    void NotifyDestroy(SceneObject& object);
    void FreeObject(SceneObject& object);
    void FreeComponent(Component& component);
    void AddRoot(Transform& t);
    void RemoveRoot(Transform& t);

    static Scene* current;
    Scene* previous = nullptr;

    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<Transform*> roots;
    HookList lists[3];
    std::vector<Component*> startQueue;
    std::vector<SceneObject*> destroyObjects;
    std::vector<Component*> destroyComponents;
    std::vector<FrameSystem*> systems;
    std::vector<std::unique_ptr<FrameSystem>> ownedSystems;
    float fixedAccumulator = 0.0f;
};

}  // namespace Engine
