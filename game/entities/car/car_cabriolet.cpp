#include "game/entities/car/car_cabriolet.h"

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"

namespace Tolvar::Application::Entities {

void CarCabriolet::OnCollisionEnter(const Engine::Collision& collision) {
    Car::OnCollisionEnter(collision);
    if (collision.gameObject && collision.gameObject->Layer() == Engine::Layers::NameToLayer(layerPoliceName))
        OnCollisionWithPolice();
}

void CarCabriolet::OnCollisionWithPolice() {
    LoseMoneyBag();
    if (body)
        body->AddForce(GetTransform().Forward() * policeShove, Engine::ForceMode::VelocityChange);
}

}  // namespace Tolvar::Application::Entities
