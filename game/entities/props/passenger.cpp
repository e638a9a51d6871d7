/*
 * Ties a ragdoll's colliders, layers and pistols to its ride in the car. Awake gathers the
 * colliders and gives each one's object a PassengerLayerChanger pointing back here; OnCreate then
 * arms a pistol and puts the gathered colliders on the in-car layer. Hits reported by the changers
 * reach TryMakeUncollidableWithCar, which moves the whole set to the out-of-car layer on the first
 * ground contact, and the next creation moves it back.
 */
#include "game/entities/props/passenger.h"

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "game/entities/car/car.h"
#include "game/entities/props/pistol.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void Passenger::Awake() {
    PoolableRagdoll::Awake();
    MakeLayerChangable();
}

void Passenger::MakeLayerChangable() {
    colliders.clear();
    Object().GetComponentsInChildren(colliders, true);
    for (Engine::Collider* collider : colliders) {
        Engine::SceneObject& object = collider->Object();
        auto* changer = object.GetComponent<PassengerLayerChanger>();
        // Two colliders can share one object, so a changer already there is reused instead of
        // adding a second.
        if (!changer)
            changer = &object.AddComponent<PassengerLayerChanger>();
        changer->passenger = this;
        if (auto* body = object.GetComponent<Engine::Rigidbody>())
            body->SetMaxDepenetrationVelocity(0);
    }
}

void Passenger::OnCreate() {
    PoolableRagdoll::OnCreate();
    if (!rb)
        rb = Object().GetComponent<Engine::Rigidbody>();
    SetupPistol();
    SetCollidersLayer(Engine::Layers::NameToLayer(layerInCar));
}

void Passenger::Subscribe() {
    PoolableRagdoll::Subscribe();
    Events::FinishState += {this, &Passenger::OnFinishState};
}

void Passenger::Unsubscribe() {
    PoolableRagdoll::Unsubscribe();
    Events::FinishState -= {this, &Passenger::OnFinishState};
}

// Picks the pistol by the sign of the local x: at -0.4 the left one is on and the right one off.
// At exactly 0, or with no car above, both are off.
void Passenger::SetupPistol() {
    Car* car = Object().GetComponentInParent<Car>(true);
    // Seen from the car (so a car turned off the z axis still arms the right side): left of its
    // origin fires left, right of it fires right.
    const float side = car ? car->GetTransform().InverseTransformPoint(GetTransform().Position()).x : 0.0f;
    // The pistol, not its object: the car's build switches every entity's object on after this.
    const auto arm = [](Pistol* pistol, bool on) {
        if (!pistol)
            return;
        pistol->SetEnabled(on);
        if (auto* look = pistol->GetComponent<Engine::Renderer>())
            look->SetEnabled(on);
    };
    arm(leftPistol, side < 0);
    arm(rightPistol, side > 0);
}

void Passenger::SetCollidersLayer(int layer) {
    for (Engine::Collider* collider : colliders) collider->Object().SetLayer(layer);
}

// Layer names are resolved and compared by number. One collider touching ground moves them all, so
// no limb is left colliding with cars; a hit on a layer not listed changes nothing.
void Passenger::TryMakeUncollidableWithCar(int layer) {
    for (const std::string& name : groundLayers)
        if (Engine::Layers::NameToLayer(name) == layer) {
            SetCollidersLayer(Engine::Layers::NameToLayer(layerOutCar));
            return;
        }
}

void Passenger::FixedUpdate() {
    PoolableRagdoll::FixedUpdate();
    if (isCreated)
        ApplyForce();
}

// The change ignores mass and adds up: with downForce 1, ten steps add 10 to the downward speed
// unless something holds the body up. A kinematic body is skipped.
void Passenger::ApplyForce() {
    if (rb && !rb->IsKinematic())
        rb->AddForce(Engine::Vector3(0, -1, 0) * downForce, Engine::ForceMode::VelocityChange);
}

void Passenger::OnFinishState() {
    if (leftPistol)
        leftPistol->StopShoot();
    if (rightPistol)
        rightPistol->StopShoot();
}

void PassengerLayerChanger::OnCollisionEnter(const Engine::Collision& collision) {
    if (passenger && collision.gameObject)
        passenger->TryMakeUncollidableWithCar(collision.gameObject->Layer());
}

}  // namespace Tolvar::Application::Entities
