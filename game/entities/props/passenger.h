#pragma once
// A robber riding in the getaway convertible, a ragdoll with a pistol on the side it sits on. It
// is pressed into its seat (a downward velocity change every physics step); thrown out onto the
// ground or the road, all its colliders move to "PassengerOut" and stop colliding with cars.
// PassengerLayerChanger sits on each collider's object and reports what that collider hits.
#include <string>
#include <vector>

#include "game/entities/props/poolable_ragdoll.h"

namespace Engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class Pistol;

class Passenger : public PoolableRagdoll {
public:
    static constexpr float defaultDownForce = 1.0f;

    Engine::Rigidbody* rb = nullptr;
    float downForce = defaultDownForce;
    Pistol* leftPistol = nullptr;
    Pistol* rightPistol = nullptr;
    std::string layerInCar = "Passenger";
    std::string layerOutCar = "PassengerOut";
    std::vector<std::string> groundLayers{"Ground", "Road"};
    std::vector<Engine::Collider*> colliders;

    void Awake() override;
    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void FixedUpdate() override;

    void MakeLayerChangable();
    void SetupPistol();
    void SetCollidersLayer(int layer);
    void TryMakeUncollidableWithCar(int layer);
    void ApplyForce();
    virtual void OnFinishState();
};

class PassengerLayerChanger : public ::Tolvar::Entities::Node {
public:
    Passenger* passenger = nullptr;

    void OnCollisionEnter(const Engine::Collision& collision) override;
};

}  // namespace Tolvar::Application::Entities
