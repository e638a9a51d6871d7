#pragma once
// The factory's roller doors. A door opens with its smoke: after half a second the panel
// (`rollet`) rises by `rolletOffsetY` in its parent's space over half a second while its height
// halves (rolled up), and GarageOpenFinished is raised; GarageOpenStarted is raised as it starts.
// The new-car door stands in front of the next car of the collection (its glow on while one is
// left to win), the chest-room door in front of the chest room; each registers itself with the
// factory manager when its block is built.
//
// The car behind a door waits at GetCarPosition(): the door's position plus (-3.5, -2, 0) turned
// by the door's yaw, facing the door's yaw + 90 degrees.
#include <vector>

#include "engine/core/vector.h"
#include "game/entities/factory/particle_rollet.h"

namespace Tolvar::Application::Entities {

class FactoryRollet : public Entity {
public:
    static constexpr Engine::Vector3 carOffset{-3.5f, -2.0f, 0.0f};
    static constexpr float openDelay = 0.5f;
    static constexpr float openDuration = 0.5f;
    static constexpr float rolledHeight = 0.5f;

    // Stored.
    std::vector<ParticleRollet*> rolletParticles;
    std::vector<ParticleRolletSmoke*> smokeParticles;
    float rolletOffsetY = 0.0f;
    Node* rollet = nullptr;

    void OnCreate() override;
    virtual void InitializeRolet() {}

    void AnimateOpen();
    void OpenRollet();
    Engine::Vector3 GetCarPosition() const;
    Engine::Vector3 GetCarRotation() const;
    void ActivateOpenParticles();
    void ActivateCloseParticles();
};

class FactoryRolletNewCar : public FactoryRollet {
public:
    void InitializeRolet() override;
};

class FactoryRolletChestRoom : public FactoryRollet {
public:
    void InitializeRolet() override;
};

}  // namespace Tolvar::Application::Entities
