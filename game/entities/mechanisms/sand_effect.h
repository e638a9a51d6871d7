#pragma once
// A sand field. With `isSpawnBull` set it throws up a sand burst (a pooled `SandBull`) at a
// random point of its mesh every `delay` seconds for as long as it lives: x within the mesh's
// centre +- 0.25 of its width, z within +- 0.7 of its length, at y = -0.86 (the burst rises out
// of the sand). A burst shows its lump of sand for a second, then the spray for a second, and
// goes back to its pool. The sand's grip and particles under the wheels are the car's (layer
// "Sand"), not this entity's.
#include "framework/managers/pool.h"
#include "game/entities/entity.h"
#include "game/serialization/mechanism_records.h"

namespace Tolvar::Application::Entities {

class SandBull : public Element, public IPoolable {
public:
    static constexpr float showTime = 1.0f;

    Node* spray = nullptr;
    Node* bull = nullptr;

    int GetPoolStartElementsCount() override { return 8; }
    void OnCreate() override;
    void OnDestroy() override { StopTweens(true, false); }

private:
    void FindParts();
};

class SandEffect : public Entity {
public:
    static constexpr float xFactor = 0.25f;
    static constexpr float zFactor = 0.7f;
    static constexpr float spawnHeight = -0.86f;

    float delay = SandEffectRecord::defaultDelay;
    bool isSpawnBull = false;

    void OnCreate() override;
    void OnDestroy() override { StopTweens(true, false); }

    // A point of the field in the world: within its mesh as above.
    Engine::Vector3 GetRandomSpawnPosition() const;
    // Takes a burst from its pool at a random point; nothing when the game has no burst template.
    virtual void SpawnBull();

    // Where bursts come from; a test may replace it.
    using BullSource = SandBull* (*)();
    static SandBull* TakeBullFromPool();
    static inline BullSource bullSource = &TakeBullFromPool;
};

}  // namespace Tolvar::Application::Entities
