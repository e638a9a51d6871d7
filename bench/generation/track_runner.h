#pragma once
// The benchmark's rider: a marker that, while the state is Game, rides the player navigation
// points of the laid blocks one after the other (block i, then i + 1 once the generator has laid
// it), at a speed that builds up to a cruise, with no car physics in the measurement. It is the
// track's rider (PlayerManager::trackRider), so the generator lays ahead of it and releases behind
// it, and it raises PlayerChangedCurrentBlock whenever it moves onto the next block.
#include <cstdint>

#include "engine/core/vector.h"
#include "game/entities/entity.h"
#include "game/managers/player_manager.h"

namespace Tolvar::Bench {

namespace Managers = Tolvar::Application::Managers;
namespace Generation = Tolvar::Application::Generation;

class TrackRunner : public Application::Entities::Entity, public Managers::TrackRider {
public:
    static constexpr float cruiseSpeed = 16.0f;  // m/s
    static constexpr float acceleration = 8.0f;  // m/s²

    // The one runner of the scene, made on first use and put back at the start: the player
    // manager's way of making the driver of the next attempt.
    static Managers::TrackRider* Spawn();
    static TrackRunner* instance() { return current; }

    // Back at (0, 0, 0) facing +z, standing, on no block yet.
    void PutAtStart();

    Engine::Vector3 GetPosition() const override;
    Engine::Vector3 GetCarPosition() const override { return GetPosition(); }
    Generation::BlockInfo* GetCurrentGroundElement() const override { return currentGround; }
    Generation::BlockInfo* GetPreviousGroundElement() const override { return previousGround; }

    float Speed() const { return speed; }
    int32_t BlocksEntered() const { return blocksEntered; }
    // No further block and the last point reached.
    bool AtTheEnd() const { return atTheEnd; }

    void Update() override;
    void OnDestroy() override;

private:
    void Ride(float dt);
    bool EnterBlock(int32_t index);

    Generation::BlockInfo* currentGround = nullptr;
    Generation::BlockInfo* previousGround = nullptr;
    int32_t nextPoint = 0;
    float speed = 0;
    int32_t blocksEntered = 0;
    bool atTheEnd = false;
    static inline TrackRunner* current = nullptr;
};

}  // namespace Tolvar::Bench
