#include "game/entities/car/car_cabriolet.h"

#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/props/money_bag.h"
#include "game/entities/props/poolable_ragdoll.h"

namespace Tolvar::Application::Entities {

void CarCabriolet::OnCreate() {
    Car::OnCreate();
    // Bags that fell on an earlier run are back in their seats (see OnDestroy).
    moneyBags.clear();
    lastRammer = nullptr;
    Object().GetComponentsInChildren(moneyBags, true);
    allMoneyBags = moneyBags;
    if (auto* driver = Object().GetComponentInChildren<Driver>(true))
        driver->Seat();
}

void CarCabriolet::OnDestroy() {
    Car::OnDestroy();
    // A fallen bag lies at the scene root; it goes back with its car to the car's pool.
    for (MoneyBag* bag : allMoneyBags) bag->Return();
}

void CarCabriolet::OnCollisionEnter(const Engine::Collision& collision) {
    Car::OnCollisionEnter(collision);
    if (!collision.gameObject ||
        collision.gameObject->Layer() != Engine::Layers::NameToLayer(layerPoliceName))
        return;
    // One ram is one bag: the police car touching two of this car's colliders at once (or
    // bouncing off and back) begins several contacts.
    const double now = Engine::Time::FixedTime();
    if (collision.gameObject == lastRammer && now - lastRamTime < ramGap)
        return;
    lastRammer = collision.gameObject;
    lastRamTime = now;
    OnCollisionWithPolice();
}

void CarCabriolet::OnCollisionWithPolice() {
    LoseMoneyBag();
    if (body)
        body->AddForce(GetTransform().Forward() * policeShove, Engine::ForceMode::VelocityChange);
}

void CarCabriolet::LoseMoneyBag() {
    if (moneyBags.empty())
        return;
    const auto i = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(moneyBags.size())));
    MoneyBag* bag = moneyBags[i];
    moneyBags.erase(moneyBags.begin() + static_cast<std::ptrdiff_t>(i));
    bag->Fall();
}

}  // namespace Tolvar::Application::Entities
