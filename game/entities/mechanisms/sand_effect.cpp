/*
 * Runs a sand field that keeps throwing up pooled bursts, and the short life of each burst. The
 * field queues a callback, a wait and a loop on its tween chain; the callback takes a burst
 * through bullSource and moves it to a random point. A burst finds its two child nodes, swaps one
 * for the other and then destroys itself, timed by a chain of its own.
 */
#include "game/entities/mechanisms/sand_effect.h"

#include <stdexcept>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "framework/managers/pools_manager.h"

namespace Tolvar::Application::Entities {

// Fills only the pointers that are still null, so nodes already assigned are kept and the first
// child with a matching name wins.
void SandBull::FindParts() {
    for (Engine::Transform* child : GetTransform().Children()) {
        const std::string& name = child->Object().Name();
        if (!spray && name == "spray")
            spray = child->Object().GetComponent<Node>();
        if (!bull && name == "bull")
            bull = child->Object().GetComponent<Node>();
    }
}

void SandBull::OnCreate() {
    FindParts();
    StopTweens(true, false);
    if (spray)
        spray->Object().SetActive(false);
    if (bull)
        bull->Object().SetActive(true);
    Delay(showTime, [this] {
        if (spray)
            spray->Object().SetActive(true);
        if (bull)
            bull->Object().SetActive(false);
    });
    // Queued behind the swap, so its wait starts there: the burst ends at 1 + 1 = 2 seconds.
    Delay(showTime, [this] { Destroy(); });
    Sequence();
}

// A missing template becomes a null result, which SpawnBull takes as nothing to place.
SandBull* SandEffect::TakeBullFromPool() {
    try {
        return Managers::PoolsManager::CreateElement<SandBull>();
    } catch (const std::out_of_range&) {
        return nullptr;  // no burst template in this game's content
    }
}

void SandEffect::OnCreate() {
    StopTweens(true, false);
    if (!isSpawnBull)
        return;
    Finish([this] { SpawnBull(); });
    Delay(delay);
    Loops();
    Sequence();
}

Engine::Vector3 SandEffect::GetRandomSpawnPosition() const {
    // Without a mesh renderer the box has no size, so x and z are the field's own.
    Engine::Bounds b{GetTransform().Position(), {}};
    if (auto* mesh = GetComponent<Engine::MeshRenderer>())
        b = mesh->WorldBounds();
    // With centre 10 and extent 4, x falls between 9 and 11.
    const float x =
        Engine::Random::Range(b.center.x - xFactor * b.extents.x, b.center.x + xFactor * b.extents.x);
    const float z =
        Engine::Random::Range(b.center.z - zFactor * b.extents.z, b.center.z + zFactor * b.extents.z);
    return {x, spawnHeight, z};
}

void SandEffect::SpawnBull() {
    if (!bullSource)
        return;
    if (SandBull* bull = bullSource()) {
        const Engine::Vector3 p = GetRandomSpawnPosition();
        // x and z are already world coordinates but p.y is an offset: a field at height 2 puts the
        // burst at 1.14.
        bull->GetTransform().SetPosition({p.x, GetTransform().Position().y + p.y, p.z});
    }
}

}  // namespace Tolvar::Application::Entities
