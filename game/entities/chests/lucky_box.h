#pragma once
// The lucky box dropped at the finish on some levels, and the point in the finish block where it
// lands. The box is a crate of kinematic walls with kinematic coins inside; opening it plays the
// burst, lets the walls fly apart from a point inside the box and lets the coins spill out.
#include <vector>

#include "engine/core/vector.h"
#include "game/entities/entity.h"

namespace Engine {
class ParticleSystem;
class Rigidbody;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class LuckyBox : public Entity {
public:
    static constexpr float explosionForce = 70.0f;
    static constexpr float explosionRadius = 1.4f;
    static constexpr float explosionUpwardsModifier = 4.0f;

    Engine::ParticleSystem* explosionParticle = nullptr;
    Engine::Vector3 boxExplosionPoint;
    std::vector<Engine::Rigidbody*> luckyBoxWalls;
    std::vector<Engine::Rigidbody*> luckyBoxCoins;

    void Open();
};

// Registers itself with the lucky box manager whenever it is enabled, and leaves when disabled
// (its finish block released), so the manager never drops a box at a point no longer laid.
class LuckyBoxSpawnPoint : public Entity {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tolvar::Application::Entities
