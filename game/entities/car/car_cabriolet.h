#pragma once
// The bank-robbery getaway car: rammed by a police car (an object on the "Police" layer) it is
// shoved forward and loses one of its money bags, chosen at random (one per ram, however many of
// its colliders the police car touches). The bags still on board are the robbery's pay.
#include <string_view>
#include <vector>

#include "game/entities/car/car.h"

namespace Tolvar::Application::Entities {

class MoneyBag;

class CarCabriolet : public Car {
public:
    static constexpr std::string_view layerPoliceName = "Police";
    static constexpr float policeShove = 5.0f;
    // Contacts begun by the same police car within this many seconds are one ram.
    static constexpr double ramGap = 0.5;

    std::vector<MoneyBag*> moneyBags;

    void OnCreate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    virtual void OnCollisionWithPolice();
    // Drops a random remaining money bag.
    virtual void LoseMoneyBag();
    int GetMoneyBagsCount() const { return static_cast<int>(moneyBags.size()); }
    int GetMoneyBagsTotal() const { return static_cast<int>(allMoneyBags.size()); }

private:
    std::vector<MoneyBag*> allMoneyBags;  // every bag of the car, fallen ones included
    const Engine::SceneObject* lastRammer = nullptr;
    double lastRamTime = 0;
};

}  // namespace Tolvar::Application::Entities
