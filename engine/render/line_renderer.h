#pragma once
// A polyline drawn as a camera-facing ribbon with widths and colours from start to end.
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() { drawKind = RendererKind::Line; }
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : n); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const Vector3* points, int count);
};

}  // namespace Engine
