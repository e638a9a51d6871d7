#pragma once
// Entities placed on track blocks. StartGate (the gate over the start line), Remover (its
// collider on the "Remover" layer is what the car reacts to) and Tree (roadside scenery) have no
// behaviour beyond the entity base. Creater spawns a bot every `interval` seconds from the
// moment it is created until the level reaches its finish.
#include "game/entities/entity.h"

namespace Tolvar::Application::Entities {

class StartGate : public Entity {};

class Remover : public Entity {};

class Tree : public Entity {};

class Creater : public Entity {
public:
    float interval = 1.0f;

    // Puts a bot's car at the spawner's position with the spawner's rotation. The bots are not
    // part of the game yet; until they are, nothing is spawned (the sequence still runs).
    using SpawnBot = void (*)(Creater& spawner);
    static inline SpawnBot spawnBot = nullptr;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;

    // Spawns one bot (through spawnBot) now.
    void Spawn();

private:
    void OnFinishState();
};

}  // namespace Tolvar::Application::Entities
