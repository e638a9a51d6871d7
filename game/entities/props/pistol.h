#pragma once
// A robber's pistol: it fires at a random pace (one gap drawn from `timeBetweenShoot` when it is
// created, then kept), each shot a PistolShoot event and a projectile from the pool flying along
// the pistol's forward. A projectile flies at `velocity` for a second, its trail on, and goes
// back to its pool.
#include "engine/core/vector.h"
#include "framework/entities/node.h"
#include "framework/managers/pool.h"

namespace Engine {
class Rigidbody;
class TrailRenderer;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class Pistol : public ::Tolvar::Entities::Node {
public:
    Engine::Vector2 timeBetweenShoot{2, 5};

    void OnCreate() override;
    void OnDestroy() override;
    void StartShoot();
    void StopShoot();
};

class Projectile : public ::Tolvar::Entities::Node, public IPoolable {
public:
    static constexpr float defaultVelocity = 50.0f;
    static constexpr float lifeTime = 1.0f;

    float velocity = defaultVelocity;
    Engine::Rigidbody* rb = nullptr;
    Engine::TrailRenderer* trailRenderer = nullptr;

    int GetPoolStartElementsCount() override { return 8; }
    void OnEnable() override;
    void OnCreate() override;
    void Launch(Engine::Vector3 direction);
};

}  // namespace Tolvar::Application::Entities
