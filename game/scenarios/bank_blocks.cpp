/*
 * Brings the robbery's blocks to life through two kinds of signal. The stop block and the bank
 * door listen for ScenarioAccepted, which opens the player's line and blows the door out, while
 * the finish door waits for a physics trigger. Both doors begin as kinematic bodies at rest and
 * turn into ordinary ones when set off. The police car is created with the block but may outlive
 * it.
 */
#include "game/scenarios/bank_blocks.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "framework/managers/pools_manager.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/police_bot.h"
#include "game/entities/particles/particle_family.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/data_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/scenarios/scenario.h"

#include <stdexcept>

namespace Tolvar::Application::Scenarios {

namespace {
Generation::ScenarioBlockInfo* ScenarioBlockOf(Engine::SceneObject& object) {
    return object.GetComponentInParent<Generation::ScenarioBlockInfo>(true);
}
}  // namespace

void BankScenario::Block::OnCreate() {
    Entity::OnCreate();
    Generation::ScenarioBlockInfo* block = ScenarioBlockOf(Object());
    if (!block)
        return;
    // The lines are closed before the police data is looked up, so a block that ends up without
    // police still has them closed.
    block->DisablePlayerPoints();
    block->DisablePolicePoints();
    // A tool showing the block alone has no cars loaded: the block then stands without its police.
    try {
        // The result is not used; the lookup is made only to see whether it throws.
        Managers::DataManager::GetData("car.police");
    } catch (const std::out_of_range&) {
        return;
    }
    ::Tolvar::Entities::Node* spawn = block->botSpawn;
    police = ::Tolvar::Managers::PoolsManager::CreateElement<Entities::PoliceBot>(
        [spawn](::Tolvar::Entities::Node* n) {
            if (spawn)
                n->GetTransform().SetPositionAndRotation(spawn->GetTransform().Position(),
                                                         spawn->GetTransform().Rotation());
        });
    // Its lane on this block (its lines are closed) is the spawn's: it passes the user's stopped car.
    if (spawn)
        police->SetSteeringTarget(spawn->GetTransform().LocalPosition().x);
}

void BankScenario::Block::OnDestroy() {
    Entity::OnDestroy();
    // During the robbery the chase goes on past the bank: the police car is handed to the running
    // scenario (which lets it go at the next reset) instead of leaving with the block.
    if (police && police->isCreated) {
        // Whichever branch runs, the block drops its pointer afterwards; a car that is no longer
        // created is neither held nor destroyed.
        if (Managers::ScenariosManager::isScenarioRunning && Managers::ScenariosManager::currentScenario)
            Managers::ScenariosManager::currentScenario->Hold(police);
        else
            police->Destroy();
    }
    police = nullptr;
}

void BankScenario::Block::Subscribe() {
    Entity::Subscribe();
    Events::ScenarioAccepted += {this, &Block::OnScenarioAccepted};
}

void BankScenario::Block::Unsubscribe() {
    Entity::Unsubscribe();
    Events::ScenarioAccepted -= {this, &Block::OnScenarioAccepted};
}

// Only the player's line is reopened here; the police line closed in OnCreate is left as it is.
void BankScenario::Block::OnScenarioAccepted() {
    if (Generation::ScenarioBlockInfo* block = ScenarioBlockOf(Object()))
        block->EnablePlayerPoints();
}

void BankDoor::OnCreate() {
    Entity::OnCreate();
    rb = Object().GetComponent<Engine::Rigidbody>();
    if (rb) {
        // A kinematic body ignores forces, so the door stands still until OnScenarioAccepted
        // releases it.
        rb->SetIsKinematic(true);
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
}

void BankDoor::Subscribe() {
    Entity::Subscribe();
    Events::ScenarioAccepted += {this, &BankDoor::OnScenarioAccepted};
}

void BankDoor::Unsubscribe() {
    Entity::Unsubscribe();
    Events::ScenarioAccepted -= {this, &BankDoor::OnScenarioAccepted};
}

void BankDoor::OnScenarioAccepted() {
    if (!rb)
        return;
    // Must come before the impulses, which a kinematic body would ignore. With the default force
    // of 10 the push is (10, 4, 0), while the torque is given in the door's own axes.
    rb->SetIsKinematic(false);
    rb->AddForce(Engine::Vector3(1, 0.4f, 0) * explosionForce, Engine::ForceMode::Impulse);
    rb->AddRelativeTorque(Engine::Vector3(-2, -3, 0), Engine::ForceMode::Impulse);
    Blow();
}

Entities::ParticleBlow* BankDoor::Blow() {
    const auto& pools = ::Tolvar::Managers::PoolsManager::GetPools<Entities::ParticleBlow>();
    if (pools.empty())
        return nullptr;
    // The door's mesh stands on its foot: the blast at its middle.
    const Engine::Vector3 at = GetTransform().TransformPoint({0, blastHeight, 0});
    // Only the first pool is used, and the cast relies on it having been found under ParticleBlow.
    // The position is captured by value, so the callback does not need the door.
    return static_cast<Entities::ParticleBlow*>(pools.front()->Create(
        [at](::Tolvar::Entities::Node* node) { node->GetTransform().SetPosition(at); }));
}

void BankFinishDoor::OnCreate() {
    Entity::OnCreate();
    // Reset together with the body and the trigger, so each creation starts with a closed door.
    isOpened = false;
    rb = Object().GetComponent<Engine::Rigidbody>();
    if (rb) {
        rb->SetIsKinematic(true);
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
    if (auto* collider = Object().GetComponent<Engine::Collider>())
        collider->SetIsTrigger(true);
}

void BankFinishDoor::OnTriggerEnter(Engine::Collider& other) {
    // The car is searched for among the parents of the collider that touched, so any part of it
    // counts. Other objects leave the door shut, and once it is open further entries do nothing.
    if (isOpened || !other.Object().GetComponentInParent<Entities::Car>(true))
        return;
    isOpened = true;
    if (rb)
        rb->SetIsKinematic(false);
    // From here the collider is solid, so the loosened door is pushed by the car instead of being
    // passed through.
    if (auto* collider = Object().GetComponent<Engine::Collider>())
        collider->SetIsTrigger(false);
}

}  // namespace Tolvar::Application::Scenarios
