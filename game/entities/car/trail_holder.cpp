/*
 * Grows a ribbon mesh by a pair of vertices at a time. EnsureMesh gives the holder a mesh of its
 * own, OnCreate empties it for a new segment, and AddPoints appends a pair and has StichTriangles
 * join it to the previous one. The mesh filter only borrows the mesh; the holder owns it.
 */
#include "game/entities/car/trail_holder.h"

#include "engine/core/mesh.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace Tolvar::Application::Entities {

namespace {
// Offsets from the newest vertex index: with two pairs laid that index is 3, giving triangles (0,
// 2, 3) and (1, 0, 3).
constexpr int triangleTemplate[6] = {-3, -1, 0, -2, -3, 0};
}

TrailHolder::TrailHolder() = default;
// The filter holds a raw pointer, so it is cleared before ownMesh frees the mesh; a different mesh
// set there is left untouched.
TrailHolder::~TrailHolder() {
    if (mf && mf->sharedMesh == ownMesh.get())
        mf->sharedMesh = nullptr;
}

Engine::Mesh* TrailHolder::mesh() const {
    return mf ? mf->sharedMesh : nullptr;
}

void TrailHolder::Awake() {
    Element::Awake();
    EnsureMesh();
}

void TrailHolder::EnsureMesh() {
    if (!mf)
        mf = GetComponent<Engine::MeshFilter>();
    if (!mf)
        mf = &Object().AddComponent<Engine::MeshFilter>();
    if (mf->sharedMesh && mf->sharedMesh == ownMesh.get())
        return;
    // A shared mesh from the template would be drawn by every copy: each holder lays its own.
    ownMesh = std::make_unique<Engine::Mesh>();
    // A point takes two vertices and two colours, and up to six indices: 128 points make room for
    // 256 vertices and 768 indices.
    ownMesh->vertices.reserve(reservedPoints * 2);
    ownMesh->colors.reserve(reservedPoints * 2);
    ownMesh->subMeshes.emplace_back().reserve(reservedPoints * 6);
    mf->sharedMesh = ownMesh.get();
}

void TrailHolder::OnCreate() {
    Element::OnCreate();
    EnsureMesh();
    // Cleared, keeping the arrays' room for the next segment.
    Engine::Mesh& m = *ownMesh;
    m.vertices.clear();
    m.colors.clear();
    if (m.subMeshes.empty())
        m.subMeshes.emplace_back();
    m.subMeshes.resize(1);
    m.subMeshes[0].clear();
    m.bounds = {};
    m.MarkChanged();
    lastMidPoint = {};
    lastVertexL = lastVertexR = {};
    lastVertexColor = {};
}

void TrailHolder::AddPoints(Engine::Vector3 position, Engine::Vector3 tangent, Engine::Color color) {
    EnsureMesh();
    Engine::Mesh& m = *ownMesh;
    lastMidPoint = position;
    const Engine::Vector3 p = GetTransform().InverseTransformPoint(position);
    const Engine::Vector3 right = p + tangent * halfWidth, left = p - tangent * halfWidth;
    const bool first = m.vertices.empty();
    m.vertices.push_back(right);
    m.vertices.push_back(left);
    m.colors.push_back(color);
    m.colors.push_back(color);
    if (first) {
        // Bounds restart as an empty box at the first vertex; growing the reset box instead would
        // stretch it to the local origin.
        m.bounds = {right, {}};
    }
    m.bounds.Encapsulate(right);
    m.bounds.Encapsulate(left);
    // Vertices are added in twos, so this first holds at four, when there are two pairs to join.
    if (m.vertices.size() >= 3)
        StichTriangles();
    m.MarkChanged();
    lastVertexL = left;
    lastVertexR = right;
    lastVertexColor = color;
}

void TrailHolder::StichTriangles() {
    Engine::Mesh& m = *ownMesh;
    if (m.subMeshes.empty())
        m.subMeshes.emplace_back();
    const int last = static_cast<int>(m.vertices.size()) - 1;
    for (int offset : triangleTemplate) m.subMeshes[0].push_back(static_cast<uint32_t>(last + offset));
}

}  // namespace Tolvar::Application::Entities
