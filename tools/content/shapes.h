#pragma once
// Closed low-poly solids added into a MeshBuilder. All are outward-facing and closed, so a
// model is a union of closed parts.
#include <cstdint>
#include <vector>

#include "tools/content/mesh_builder.h"

namespace Tolvar::Tools {

// Reproducible everywhere (std distributions are not): SplitMix64.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state(seed) {}
    uint64_t Next();
    float Range(float lo, float hi);  // [lo, hi)

private:
    uint64_t state;
};

// Axis-aligned box from its centre and size.
void AddBox(MeshBuilder& b, Engine::Vector3 center, Engine::Vector3 size, Engine::Color color);
// Six-faced solid between a bottom rectangle and a smaller top rectangle (cabins, roofs, crates).
// The top rectangle is centred at topOffset (x, z) from the bottom's centre.
void AddTaperedBox(MeshBuilder& b, Engine::Vector3 bottomCenter, Engine::Vector2 bottomSize,
                   Engine::Vector2 topSize, float height, Engine::Vector2 topOffset, Engine::Color color);
// A closed profile (radius, height) in counter-clockwise order, revolved about the y axis.
void AddLathe(MeshBuilder& b, const std::vector<Engine::Vector2>& profile, int segments,
              const std::vector<Engine::Color>& edgeColors, const Engine::Matrix4x4& transform);
// Frustum about y from y=0 to y=height; a cone when topRadius is 0.
void AddFrustum(MeshBuilder& b, Engine::Vector3 base, float bottomRadius, float topRadius, float height,
                int segments, Engine::Color side, Engine::Color caps);
// Icosphere with each vertex pushed in or out by up to `jitter` of the radius.
void AddIcosphere(MeshBuilder& b, Engine::Vector3 center, Engine::Vector3 radii, int subdivisions,
                  float jitter, uint64_t seed, Engine::Color color);

}  // namespace Tolvar::Tools
