#pragma once
// A barrier of stacked pieces the car bursts through. When created every rigid body under it
// stands where its block stores it, simulated but weightless, so the stack holds until touched.
// A car hitting one of its pieces (layer "Barier") calls Explode with the car's forward vector:
// once only, every piece gets its weight back and an impulse of (direction + (0, 0.3, 0)) x force.
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "game/entities/entity.h"

namespace Engine {
class Rigidbody;
}

namespace Tolvar::Application::Entities {

class ExplosionBarier : public Entity {
public:
    static constexpr float defaultForce = 20.0f;  // not stored: the templates keep it
    static constexpr Engine::Vector3 lift{0, 0.3f, 0};

    std::vector<Engine::Rigidbody*> barierParts;
    bool wasExplosion = false;
    float force = defaultForce;

    void OnCreate() override;
    void Explode(Engine::Vector3 direction);
};

}  // namespace Tolvar::Application::Entities
