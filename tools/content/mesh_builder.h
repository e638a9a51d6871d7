#pragma once
// Flat-shaded, vertex-coloured triangle soup: every face gets its own vertices so normals stay crisp.
// Winding: the face normal is Cross(b - a, c - a), pointing out of the solid.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/matrix.h"
#include "engine/core/mesh.h"

namespace Tolvar::Tools {

class MeshBuilder {
public:
    MeshBuilder();

    void Triangle(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Color color);
    // Corners in order around the face.
    void Quad(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Vector3 d,
              Engine::Color color);
    // Appends another builder's faces transformed (mirroring transforms keep the faces outward).
    void Append(const MeshBuilder& other, const Engine::Matrix4x4& transform);
    void Append(const Engine::Mesh& other, const Engine::Matrix4x4& transform);

    const Engine::Mesh& Mesh() const { return mesh; }
    Engine::Mesh& Mesh() { return mesh; }

private:
    Engine::Mesh mesh;
};

// Lighter or darker, alpha kept.
inline Engine::Color Shade(Engine::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace Tolvar::Tools
