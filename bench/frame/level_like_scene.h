#pragma once
// A synthetic scene shaped like a busy level, built from engine primitives only: a winding track
// of road blocks (each one merged mesh with a road and a ground material, plus a road collider),
// trees and rocks scattered beside it, spinning coins, a car carrying cargo, two bots, dust behind
// the car, a sun with soft shadows, fog and world bend. Frame() drives the cars along the track
// and the camera after the player, the way the game's chase view does.
#include <memory>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"

namespace FrameBench {

struct LevelLikeOptions {
    int blocks = 16;    // 20 m each
    int scenery = 400;  // trees and rocks
    int coins = 40;
    int cargo = 20;
    int bots = 2;
};

class LevelLikeScene {
public:
    explicit LevelLikeScene(const LevelLikeOptions& options);
    ~LevelLikeScene();

    // Moves the cars and the camera on by one frame of dt, then runs the scene's frame.
    void Frame(float dt);
    Engine::Scene& GetScene() { return *scene; }
    float TrackLength() const { return trackLength; }

private:
    struct Mover {
        Engine::Transform* transform;
        float distance;
        float speed;
        float side;
    };
    Engine::Vector3 PointAt(float distance, float side, float& yaw) const;
    Engine::Mesh& NewMesh();
    Engine::Material& NewMaterial(Engine::Color c);
    void BuildTrack(int blocks);
    void BuildScenery(int count);
    void BuildCars(const LevelLikeOptions& options);

    std::unique_ptr<Engine::Scene> scene;
    std::vector<std::unique_ptr<Engine::Mesh>> meshes;
    std::vector<std::unique_ptr<Engine::Material>> materials;
    std::vector<Engine::Vector3> pathPoints;  // one per metre
    std::vector<float> pathYaw;
    std::vector<Engine::Transform*> coins;
    std::vector<Mover> cars;  // [0] is the player
    Engine::Transform* camera = nullptr;
    float trackLength = 0;
    float time = 0;
};

}  // namespace FrameBench
