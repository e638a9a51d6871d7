#pragma once
// A scene shaped like a level: one car on four wheels carrying cargo boxes, two bot cars, and a
// track of road blocks with shared triangle-mesh surfaces and a few triggers; optionally static
// scenery colliders (trunks and rocks) beside the road.
#include <memory>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace PhysicsBench {

struct LevelScene {
    LevelScene(int blocks, int cargo, int bots, int scenery = 0);
    // Drives the cars with intent the way the game does, then runs one frame of 0.02 s.
    void Frame();
    // Positions of every dynamic body, for comparing runs.
    std::vector<float> Snapshot() const;

    std::unique_ptr<Engine::Scene> scene;
    Engine::PhysicsWorld* world = nullptr;
    std::vector<std::unique_ptr<Engine::Mesh>> meshes;
    std::vector<Engine::Rigidbody*> cars;
    std::vector<std::vector<Engine::WheelCollider*>> wheels;
    std::vector<Engine::Rigidbody*> dynamics;
    int frame = 0;
};

}  // namespace PhysicsBench
