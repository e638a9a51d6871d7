#pragma once
// Entities placed on track blocks. StartGate (the gate over the start line), Remover (its
// collider on the "Remover" layer is what the car reacts to) and Tree (roadside scenery) have no
// behaviour beyond the entity base. Creater spawns a bot every `interval` seconds from the
// moment it is created until the level reaches its finish; its bots live as long as it does.
#include <vector>

#include "game/entities/entity.h"

namespace Tolvar::Application::Entities {

class StartGate : public Entity {};

class Remover : public Entity {};

class Tree : public Entity {};

class Bot;

class Creater : public Entity {
public:
    // A place a car's body already covers gets no new bot (one would be built inside the other).
    static constexpr float clearRadius = 3.0f;

    float interval = 1.0f;
    std::vector<Bot*> bots;

    void OnCreate() override;
    void OnDestroy() override;
    void Subscribe() override;
    void Unsubscribe() override;

    // Takes a bot from its pool with its car at the spawner's position and rotation, now.
    void Spawn();
    // Whether a car stands within clearRadius of the spawner.
    bool IsPlaceTaken() const;

private:
    void OnFinishState();
};

}  // namespace Tolvar::Application::Entities
