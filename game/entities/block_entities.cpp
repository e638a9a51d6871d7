/*
 * Keeps a spawner feeding bots onto the track. Creation sets up a looping sequence whose callback
 * is Spawn, which drops bots that have gone from the list, asks IsPlaceTaken whether a car blocks
 * the spot, and otherwise takes a bot from the pool. The finish event stops the sequence but
 * leaves the bots alone; OnDestroy destroys those that still exist.
 */
#include "game/entities/block_entities.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/managers/pools_manager.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/bot.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void Creater::OnCreate() {
    Entity::OnCreate();
    // Spawn, wait, again, without end; the finish stops it.
    Finish([this] { Spawn(); });
    Delay(interval);
    Loops();
    Sequence();
}

void Creater::Subscribe() {
    Entity::Subscribe();
    Events::FinishState += {this, &Creater::OnFinishState};
}

void Creater::Unsubscribe() {
    Entity::Unsubscribe();
    Events::FinishState -= {this, &Creater::OnFinishState};
}

void Creater::OnDestroy() {
    Entity::OnDestroy();
    // Pruning happens in Spawn alone, so the list may hold bots that have gone since the last one;
    // the isCreated test keeps them from being destroyed again.
    for (Bot* bot : bots)
        if (bot->isCreated)
            bot->Destroy();
    bots.clear();
}

bool Creater::IsPlaceTaken() const {
    const Engine::Vector3 at = GetTransform().Position();
    // Static, so the storage is reused between calls and shared by all spawners; the result must
    // be read before the next query.
    static std::vector<Engine::Collider*> hits;
    Engine::Physics::OverlapSphere(at, clearRadius, hits, Engine::Physics::AllLayers,
                                   Engine::QueryTriggerInteraction::Ignore);
    for (const Engine::Collider* hit : hits)
        if (hit->Object().GetComponentInParent<Car>(true))
            return true;
    return false;
}

void Creater::Spawn() {
    // Bots already gone (removed, fallen) leave the list; the rest stay with the spawner.
    std::erase_if(bots, [](const Bot* bot) { return !bot->isCreated; });
    if (IsPlaceTaken())
        return;
    const Engine::Transform& t = GetTransform();
    const Engine::Vector3 at = t.Position();
    const Engine::Quaternion rotation = t.Rotation();
    bots.push_back(
        ::Tolvar::Managers::PoolsManager::CreateElement<Bot>([at, rotation](::Tolvar::Entities::Node* node) {
            node->GetTransform().SetPositionAndRotation(at, rotation);
        }));
}

void Creater::OnFinishState() {
    StopTweens(false, false);
}

}  // namespace Tolvar::Application::Entities
