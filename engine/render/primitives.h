#pragma once
// Low-poly meshes built in code (flat shaded: each face has its own vertices), wound clockwise
// seen from the front like every mesh of this engine. Used by tests, benchmarks and demo scenes.
#include "engine/core/color.h"
#include "engine/core/mesh.h"

namespace Engine::Primitives {

// An axis-aligned box centred on the origin.
void Box(Mesh& out, Vector3 size, Color color = Color::White());
// A flat grid in the XZ plane facing +y, centred on the origin.
void Plane(Mesh& out, float width, float depth, int cellsX = 1, int cellsZ = 1, Color color = Color::White());
// A faceted sphere (latitude/longitude bands).
void Sphere(Mesh& out, float radius, int segments = 8, int rings = 6, Color color = Color::White());
// A cone (tip up) or cylinder (topRadius > 0) standing on the origin.
void Cone(Mesh& out, float bottomRadius, float topRadius, float height, int segments = 8,
          Color color = Color::White());

}  // namespace Engine::Primitives
