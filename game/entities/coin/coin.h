#pragma once
// The coin pick-up on the track. Blocks carry coins as pooled entities: the block takes a copy
// from the coin pool when it is laid and gives it back when it is released.
//
// When created a coin stands uncollected and spins its `dolar` model half a turn a second. The
// first time the user's car reaches its trigger it is collected, once, however many of the car's
// colliders touch it in the same frame: CoinCollected is raised (the balance adds 1), the collect
// sound plays, the coin rides along with the car, flashes white and fades, spins faster, hops up
// and back, shrinks, and after 0.6 s goes back to its pool. Other cars pass through it.
#include <string_view>

#include "engine/render/material.h"
#include "framework/managers/pool.h"
#include "game/entities/entity.h"

namespace Engine {
class Collider;
class MeshRenderer;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class Coin : public Element, public IPoolable {
public:
    static constexpr std::string_view finalColorPropertyName = "_FinalColor";
    static constexpr int poolStartElementsCount = 48;
    static constexpr float spinDegreesPerSecond = 180.0f;
    static constexpr float collectedSpinSeconds = 0.2f;  // per half turn once collected
    static constexpr float collectSeconds = 0.6f;        // from the touch back to the pool

    ::Tolvar::Entities::Node* dolar = nullptr;  // the spinning model
    bool isCollected = false;
    Engine::MaterialPropertyBlock mpBlock;
    Engine::MeshRenderer* meshRenderer = nullptr;

    // The collect sound; a test or a later sound manager may replace it.
    using CollectSound = void (*)();
    static void PlayCollectSound();
    static inline CollectSound collectSound = &PlayCollectSound;

    int GetPoolStartElementsCount() override { return poolStartElementsCount; }
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    // Collects the coin unless it already is.
    void Collect();
    // "_FinalColor" = (1, 1, 1, alpha) on the coin's renderer.
    void ChangeColor(float alpha);
    // Whether the collider belongs to the user's car.
    static bool IsPlayerCarCollider(const Engine::Collider& other);

private:
    void FindParts();
    void KillTweens();
};

}  // namespace Tolvar::Application::Entities
