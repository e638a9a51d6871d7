#pragma once
// A small scene shown until the game's own boot replaces it: low-poly shapes on a road under
// sun, fog and a curved horizon.
#include <memory>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"

namespace Tolvar {

class DemoScene {
public:
    // Builds the objects into `scene` (the meshes and materials live in this object).
    void Build(Engine::Scene& scene);

private:
    Engine::Mesh& NewMesh();
    std::vector<std::unique_ptr<Engine::Mesh>> meshes;
};

}  // namespace Tolvar
