#pragma once
// The pieces of the bank robbery's blocks.
//
// BankScenario::Block (on the stop block): when created it closes its block's player and police
// lines and parks a police car at the block's bot spawn, in the spawn's lane (the car lives as long
// as the block, or during the robbery until the next reset); on ScenarioAccepted it opens the
// player line again.
// BankDoor: kinematic until the robbery is accepted; then it is blown out of its frame in a blast.
// BankFinishDoor: a trigger until any car reaches it; then a loose, solid door the car bursts
// through.
#include "game/entities/entity.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Tolvar::Application::Entities {
class ParticleBlow;
class PoliceBot;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Scenarios {

class BankScenario {
public:
    class Block : public Entities::Entity {
    public:
        Entities::PoliceBot* police = nullptr;

        void OnCreate() override;
        void OnDestroy() override;
        void Subscribe() override;
        void Unsubscribe() override;
        virtual void OnScenarioAccepted();
    };
};

class BankDoor : public Entities::Entity {
public:
    static constexpr float defaultExplosionForce = 10.0f;
    static constexpr float blastHeight = 1.2f;
    float explosionForce = defaultExplosionForce;
    Engine::Rigidbody* rb = nullptr;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnScenarioAccepted();
    // The blast at the door, from its pool (none without a template).
    Entities::ParticleBlow* Blow();
};

class BankFinishDoor : public Entities::Entity {
public:
    Engine::Rigidbody* rb = nullptr;
    bool isOpened = false;

    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Tolvar::Application::Scenarios
