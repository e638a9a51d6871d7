#pragma once
// The police car: ramming the getaway car sends its driver back to Idle instead of crashing;
// its officer (a ragdoll) is back in his seat whenever the car is built;
// any other car crashes it as usual. Its siren plays while it exists.
#include "game/entities/car/car.h"

namespace Tolvar::Application::Entities {

class CarPolice : public Car {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCollisionWithCharacter(const Engine::Collision& collision) override;
};

}  // namespace Tolvar::Application::Entities
