#pragma once
// The ground the camera sees: every frame a slab `thickness` deep is rebuilt under the part of
// the plane y = `yOffset` inside the main camera's view (its near edge where the view's bottom
// edges meet the plane, its far edge where the far plane does, or the view's top edges when the
// far plane lies wholly below), and every physics step the mesh collider takes the rebuilt mesh
// (its shape re-made only when the slab has changed in the rig's space).
// So the world needs no ground of its own size: the slab follows the view, drawn in the
// background's colour, and a car that falls off the road meets it (the "Ground" layer).
#include <array>
#include <cstdint>

#include "engine/core/mesh.h"
#include "engine/core/vector.h"
#include "framework/entities/node.h"

namespace Engine {
class Camera;
class MeshCollider;
class MeshFilter;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class CameraGround : public ::Tolvar::Entities::Node {
public:
    static constexpr std::array<uint32_t, 30> triangles{0, 1, 3, 1, 2, 3, 3, 6, 7, 2, 6, 3, 0, 4, 1,
                                                        1, 4, 5, 2, 1, 6, 1, 6, 5, 1, 6, 5, 1, 2, 6};

    static constexpr float rebuildTolerance = 0.05f;  // m a corner may lag before the slab is remade

    float thickness = 10;
    float yOffset = -2;
    Engine::MeshFilter* meshFilter = nullptr;
    Engine::MeshCollider* meshCollider = nullptr;

    void Awake() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    // Rebuilds the slab from `camera`'s view (the main camera's when null).
    void UpdateMesh(const Engine::Camera* camera = nullptr);
    void UpdateCollider();
    const Engine::Mesh& GetMesh() const { return mesh; }

    // Where the edge through `a` along unit `n` meets y = `yOffset` (moved along n).
    Engine::Vector3 EdgePoint(Engine::Vector3 a, Engine::Vector3 n) const;

private:
    void FindComponents();
    Engine::Mesh mesh;
    uint32_t colliderVersion = 0;
    bool made = false;
};

}  // namespace Tolvar::Application::Entities
