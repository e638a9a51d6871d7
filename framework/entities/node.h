#pragma once
// The lifecycle that pools, screens and the reset cycle rely on: create and destroy (activation,
// hooks, return to the pool), subscribe and unsubscribe, pause and resume (tweens only), saved
// placement; plus helpers over the camera, renderers, physics body and trail.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/vector.h"
#include "framework/entities/tweener.h"

namespace Engine {
class Material;
class RenderTexture;
class Sprite;
class Texture;
enum class RigidbodyType2D;
}  // namespace Engine

namespace Tolvar {

class Pool;

// Things whose event handlers come and go with them.
class ISubscribable {
public:
    virtual ~ISubscribable() = default;
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
};

namespace Entities {

class Node : public Tweener, public ISubscribable {
public:
    // Editor settings.
    bool disableOnStart = false;
    bool saveTransforms = false;
    // State.
    bool isCreated = false;
    bool isPaused = false;
    bool isTransformsSaved = false;
    Engine::Vector3 savedPosition;
    Engine::Vector3 savedRotation;
    Pool* pool = nullptr;  // not owned
    int32_t poolIndex = 0;
    bool isPooled = false;

    // How a pooled node goes back to its pool: the pool module sets it (Pool::Destroy(index)).
    using PoolReturn = void (*)(Pool& pool, int32_t index);
    static void SetPoolReturn(PoolReturn function) { poolReturn = function; }

    // Lifecycle.
    Node* Create(bool action = true);
    Node* Destroy(bool action);
    Node* Destroy() { return Destroy(true); }
    virtual void Activate();
    virtual void Deactivate();
    virtual void OnCreate() {}
    // Also runs when the engine destroys the carrier object.
    void OnDestroy() override {}
    void Subscribe() override {}
    void Unsubscribe() override {}
    // On every node below this one (inactive ones included), not on this one.
    void SubscribeChildren();
    void UnsubscribeChildren();
    virtual void SaveTransform();
    // Fails with "??" unless saveTransforms is set.
    virtual void ResetTransform();
    virtual void RemoveAudioNodes();
    virtual int GetPoolStartElementsCount() { return 0; }
    virtual void Pause();
    virtual void Resume();
    // Audio nodes (the audio framework's node kinds) answer true; RemoveAudioNodes finds them by it.
    virtual bool IsAudioNode() const { return false; }

    // Pool link.
    virtual void SetPoolIndex(int32_t index) { poolIndex = index; }
    virtual void SetPooled(bool value) { isPooled = value; }
    virtual void SetPool(Pool* value) {
        isPooled = true;
        pool = value;
    }
    virtual int32_t GetPoolIndex() const { return poolIndex; }
    virtual Pool* GetPool() const { return pool; }

    // Engine hooks: the first start creates the node (or deactivates it when disableOnStart).
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Camera.
    virtual void SetField(float value);
    virtual float GetField() const;
    virtual void SetRenderTexture(Engine::RenderTexture* texture);
    // Materials, sprites, textures.
    virtual void SetMaterial(std::string_view name);
    virtual void SetMaterial(Engine::Material* material);
    virtual void SetSprite(const Engine::Sprite* sprite);
    virtual void SetSprite(std::string_view path);
    virtual void SetTexture(const Engine::Texture* texture);
    virtual void SetTexture(std::string_view path);
    // Hierarchy, layer, name.
    virtual Node* GetParent() const;
    virtual void SetParent(Node* parent, bool position);
    virtual void SetLayer(int layer);
    virtual std::string GetName() const;
    virtual void SetName(std::string name);

    // Physics body: the 3D rigid body, else the 2D one; reads give zero without a body.
    Engine::Vector3 GetVelocity() const;
    void SetVelocity(Engine::Vector3 velocity);
    void SetVelocity(float x, float y, float z) { SetVelocity(Engine::Vector3(x, y, z)); }
    void SetVelocity(float x, float y);
    float GetVelocityX() const { return GetVelocity().x; }
    float GetVelocityY() const { return GetVelocity().y; }
    float GetVelocityZ() const { return GetVelocity().z; }
    void SetVelocityX(float x);
    void SetVelocityY(float y);
    void SetVelocityZ(float z);
    Engine::Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(Engine::Vector3 velocity);
    void SetAngularVelocity(float x, float y, float z) { SetAngularVelocity(Engine::Vector3(x, y, z)); }
    void SetForce(float x, float y, float z);
    void SetExplosionForce(Engine::Vector3 position, float radius, float power);
    void SetTorque(float x, float y, float z);
    Engine::RigidbodyType2D GetBodyType() const;
    void SetBodyType(Engine::RigidbodyType2D type);
    float GetGravityScale() const;
    void SetGravityScale(float scale);
    bool GetGravity() const;
    void SetGravity(bool state);
    bool GetKinematic() const;
    void SetKinematic(bool state);
    // Simulation on: not kinematic (3D) or simulated (2D).
    bool GetSimulate() const;
    void SetSimulate(bool state);
    void DisableSimulations() { SetSimulate(false); }
    void EnableSimulations() { SetSimulate(true); }
    virtual void ResetVelocity();

    // Renderers and trail.
    virtual void EnableShadow();
    virtual void DisableShadow();
    // Renderer bounds, sprite size or rectangle size; "scaled" multiplies by the local scale.
    virtual Engine::Vector2 GetSize() const;
    virtual float GetWidth() const { return GetSize().x; }
    virtual float GetHeight() const { return GetSize().y; }
    virtual float GetWidthScaled() const { return GetWidth() * GetScale().x; }
    virtual float GetHeightScaled() const { return GetHeight() * GetScale().y; }
    virtual void SetSize(Engine::Vector2 size);
    virtual void SetSize(float width, float height) { SetSize(Engine::Vector2(width, height)); }
    virtual void SetWidth(float width);
    virtual void SetHeight(float height);
    virtual void EnableTrail(bool clear);
    virtual void DisableTrail();
    virtual void ClearTrail();
    virtual void SetVisible(bool visible);
    // Editor-only; nothing at run time.
    void ShowInHierarchy() {}
    void HideInHierarchy() {}

private:
    static inline PoolReturn poolReturn = nullptr;
};

}  // namespace Entities
}  // namespace Tolvar
