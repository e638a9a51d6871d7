#pragma once
// The extra exhaust of a tube mounted on a car by its skin: the car switches these smoke and
// boost particles together with its own (Car::SetSmokeEmission, SetBoostEmission). Created with
// both switched off.
#include <vector>

#include "framework/entities/node.h"

namespace Tolvar::Application::Entities {

class Particle;

class CarTubeParticlesController : public ::Tolvar::Entities::Node {
public:
    std::vector<Particle*> smokeParticles;
    std::vector<Particle*> boostParticles;

    void OnCreate() override;
    virtual void SetSmokeEmission(bool enable);
    virtual void SetBoostEmission(bool enable);
};

}  // namespace Tolvar::Application::Entities
