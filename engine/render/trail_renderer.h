#pragma once
// A trail behind a moving object: points are dropped every minVertexDistance and fade out after
// `time` seconds. Storage is a fixed ring, so a running trail allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

class TrailRenderer : public Renderer {
public:
    static constexpr int Capacity = 256;

    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    bool autodestruct = false;
    bool emitting = true;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    float minVertexDistance = 0.1f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float shadowBias = 0.0f;
    bool generateLightingData = false;
    int textureMode = 0;
    int alignment = 0;

    struct Point {
        Vector3 position;
        double birth;
    };
    // Fixed points, oldest first (the object is the moving head in front of the newest).
    int PointCount() const { return count; }
    const Point& PointAt(int i) const { return ring[(head + i) % Capacity]; }
    void Clear() { count = 0; }
    // Advances the trail to the object's current position at time `now` (done in LateUpdate).
    void Sample(Vector3 position, double now);

    TrailRenderer();
    void LateUpdate() override;
    void OnEnable() override;

private:
    std::vector<Point> ring;
    int head = 0;
    int count = 0;
};

}  // namespace Engine
