#pragma once
// Base of everything attached to a scene object. Hooks run in the usual order: Awake on first
// activation, OnEnable, Start before the first update while active, Update, LateUpdate,
// FixedUpdate, OnDisable, OnDestroy. Hooks are public so kinds can be inspected at registration.
#include <cstdint>

#include "engine/core/kind.h"

namespace Engine {

class SceneObject;
class Transform;
class Collider;    // defined by the physics module
struct Collision;  // defined by the physics module

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return *object; }
    Transform& GetTransform() const;
    const ComponentKind& Kind() const { return *kind; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy: the hooks are live.
    bool IsActiveAndEnabled() const { return live; }

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics contacts, delivered after the physics step to the components of both objects.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object = nullptr;
    const ComponentKind* kind = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;
    bool destroyQueued = false;
    bool destroyNotified = false;
    int32_t startSlot = -1;           // position in the scene's start queue while waiting for Start
    int32_t slots[3] = {-1, -1, -1};  // positions in the scene's update, late and fixed lists
};

}  // namespace Engine
