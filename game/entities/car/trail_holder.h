#pragma once
// One segment of skid mark: a ribbon mesh on the holder's own object, grown point by point.
//
// Mesh format: vertices come in pairs, one pair per point k: vertex 2k = p + t * 0.2 and
// vertex 2k+1 = p - t * 0.2 (p the point in the holder's local space, t the tangent given with
// it, not converted), both in the point's colour. From the second point on each pair adds the
// triangles (2k-2, 2k, 2k+1) and (2k-1, 2k-2, 2k+1). The holder owns its mesh; the arrays keep
// their capacity across pool reuse and grow geometrically, so laying points allocates nothing
// once a segment as long as the longest before has been laid.
#include <memory>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "framework/managers/pool.h"
#include "game/entities/entity.h"

namespace Engine {
class Mesh;
class MeshFilter;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class TrailHolder : public Element, public IPoolable {
public:
    static constexpr float halfWidth = 0.2f;
    // Points a fresh mesh has room for before it first grows: a stop from 25 m/s at the usual
    // braking rates lays about 125.
    static constexpr int reservedPoints = 128;
    // Four segments per stop at speed (one per braking wheel); a level has a few dozen stops.
    static constexpr int poolStartElementsCount = 48;

    TrailHolder();
    ~TrailHolder() override;

    Engine::Vector3 lastMidPoint;
    Engine::MeshFilter* mf = nullptr;
    Engine::Vector3 lastVertexL;
    Engine::Vector3 lastVertexR;
    Engine::Color lastVertexColor;

    Engine::Mesh* mesh() const;

    // Finds the mesh filter and gives it this holder's own mesh.
    void Awake() override;
    // Each hand-out from the pool starts an empty segment.
    void OnCreate() override;
    int GetPoolStartElementsCount() override { return poolStartElementsCount; }

    // Appends the pair of `position` (world space) with `tangent` and `color`.
    virtual void AddPoints(Engine::Vector3 position, Engine::Vector3 tangent, Engine::Color color);
    // Appends the two triangles that join the last two pairs.
    virtual void StichTriangles();

private:
    void EnsureMesh();
    std::unique_ptr<Engine::Mesh> ownMesh;
};

}  // namespace Tolvar::Application::Entities
