/*
 * Moves a marker along the laid blocks by spending, each frame, a distance budget of speed times
 * frame time on the points of the current block and then of the next. Update() sets the speed and
 * Ride() consumes the budget, calling EnterBlock() when a block's points run out. EnterBlock()
 * looks the block up among the generator's live elements and tells the rest of the game about the
 * change. One static pointer holds the runner, so Spawn() puts an existing one back at the start
 * instead of adding another.
 */
#include "bench/generation/track_runner.h"

#include <cmath>

#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "framework/managers/scenes_manager.h"
#include "framework/serialization/poolable_block.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/generation/blocks_controller.h"
#include "game/generation/generators.h"
#include "game/managers/generation_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Bench {

using Engine::Vector3;
using Managers::StatesManager;
using Tolvar::Application::Events;

// Returns null when there is no current scene and no runner yet; otherwise the same object comes
// back each time, reset by PutAtStart().
Managers::TrackRider* TrackRunner::Spawn() {
    if (!current) {
        Engine::Scene* scene = Engine::Scene::Current();
        if (!scene)
            return nullptr;
        Engine::SceneObject& o = scene->CreateObject("player");
        current = &o.AddComponent<TrackRunner>();
    }
    current->PutAtStart();
    return current;
}

// Both static pointers are cleared only if they still refer to this runner, so a different rider
// installed meanwhile is left in place.
void TrackRunner::OnDestroy() {
    Entity::OnDestroy();
    if (current == this)
        current = nullptr;
    if (Managers::PlayerManager::trackRider == this)
        Managers::PlayerManager::trackRider = nullptr;
}

void TrackRunner::PutAtStart() {
    GetTransform().SetPositionAndRotation({}, Engine::Quaternion::Identity());
    // With no ground block, the next Update() enters block 0 again.
    currentGround = previousGround = nullptr;
    nextPoint = 0;
    speed = 0;
    blocksEntered = 0;
    atTheEnd = false;
}

Vector3 TrackRunner::GetPosition() const {
    return GetTransform().Position();
}

// Searches by blockIndex, not by position in the list, because released blocks leave the list and
// shift the rest. On failure it returns false and changes nothing, so the caller can try again in
// a later frame.
bool TrackRunner::EnterBlock(int32_t index) {
    for (PoolableBlock* block : Managers::GenerationManager::blocks().blocksGenerator().elements) {
        Generation::BlockInfo* info = block->Object().GetComponentInChildren<Generation::BlockInfo>(true);
        if (!info || info->blockIndex != index)
            continue;
        previousGround = currentGround;
        currentGround = info;
        nextPoint = 0;
        ++blocksEntered;
        // Raised last, so that handlers asking the rider for its current and previous ground
        // already get the new pair.
        Events::PlayerChangedCurrentBlock.Call();
        return true;
    }
    return false;
}

void TrackRunner::Update() {
    const auto state = StatesManager::currentState;
    // Runs before the state check, so the runner takes its first block as soon as it is laid,
    // whatever the state.
    if (!currentGround && !EnterBlock(0))
        return;
    if (state != StatesManager::State::Game && state != StatesManager::State::Finish)
        return;
    const float dt = Engine::Time::DeltaTime();
    // Cruise while driving; roll to a stop once the level is over.
    const float target = state == StatesManager::State::Game && !atTheEnd ? cruiseSpeed : 0.0f;
    // Braking is twice as strong as speeding up: at 1/60 s a frame adds about 0.13 m/s or removes
    // about 0.27 m/s. From rest, the cruise of 16 m/s takes 2 s. The min and max stop the speed
    // from overshooting the target.
    speed = target > speed ? std::min(target, speed + acceleration * dt)
                           : std::max(target, speed - 2 * acceleration * dt);
    Ride(dt);
}

void TrackRunner::Ride(float dt) {
    // At cruise and 1/60 s this is about 0.27 m, which may pass several points or cross into the
    // next block within one call.
    float left = speed * dt;
    while (left > 1e-5f && currentGround) {
        // A block that offers no points (the finish, outside the chest room) is driven straight
        // through to its exit.
        const auto* points = currentGround->GetPlayerPoints(GetPosition());
        // Without points the count is 1, standing for the single block end point used below; an
        // empty list gives 0 and moves straight on to the next block.
        const int32_t count = points ? static_cast<int32_t>(points->size()) : 1;
        if (nextPoint >= count) {
            if (!EnterBlock(currentGround->blockIndex + 1)) {
                atTheEnd = true;  // not laid (yet), or past the last block
                return;
            }
            continue;
        }
        const Vector3 here = GetPosition();
        const Vector3 there = points ? (*points)[static_cast<size_t>(nextPoint)]
                                     : Managers::LevelsManager::GetBlockEndPoint(*currentGround);
        const Vector3 to = there - here;
        const float distance = to.Magnitude();
        // Below 0.1 mm the direction is meaningless, so the old heading stays. Otherwise the yaw
        // comes from x and z alone: 0 degrees for +z, 90 for +x.
        if (distance > 1e-4f)
            GetTransform().SetRotation(Engine::Quaternion::Euler(0, std::atan2(to.x, to.z) * 57.29578f, 0));
        if (distance <= left) {
            GetTransform().SetPosition(there);
            left -= distance;
            ++nextPoint;
        } else {
            // Covers the fraction of the way that the budget allows: with 0.5 m left and a point 2
            // m off, a quarter of it.
            GetTransform().SetPosition(here + to * (left / distance));
            left = 0;
        }
    }
    atTheEnd = false;
}


}  // namespace Tolvar::Bench
