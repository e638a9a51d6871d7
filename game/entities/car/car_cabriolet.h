#pragma once
// The bank-robbery getaway car: rammed by a police car (an object on the "Police" layer) it is
// shoved forward and loses one of its money bags.
#include <string_view>

#include "game/entities/car/car.h"

namespace Tolvar::Application::Entities {

class CarCabriolet : public Car {
public:
    static constexpr std::string_view layerPoliceName = "Police";
    static constexpr float policeShove = 5.0f;

    void OnCollisionEnter(const Engine::Collision& collision) override;
    virtual void OnCollisionWithPolice();
    // Drops a random remaining money bag (the bags join with the scenario's props).
    virtual void LoseMoneyBag() {}
};

}  // namespace Tolvar::Application::Entities
