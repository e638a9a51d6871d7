#pragma once
// A wheel's skid marks: a list of pooled TrailHolder segments, oldest first. Begin starts a new
// segment under the given parent (a moving platform, so the mark rides with it; none: the scene
// root); UpdatePoint adds a point at least `step` from the last one, in the colour
// (30, 30, 40) with the given alpha; Finish stops laying, the segments stay; Clear returns every
// segment to its pool. A wheel keeps its last `maxSegments` segments: beginning one more returns
// the oldest (long behind the car by then) first, so a level of hard stops never grows the pool.
// A plain component, added to the wheel's object at run time.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "game/entities/car/color_gradient.h"
#include "game/serialization/car_records.h"

namespace Engine {
class Transform;
}

namespace Tolvar::Application::Entities {

class TrailHolder;

class TeredTrailRenderer : public Engine::Component {
public:
    TeredTrailRenderer();

    bool traicng = false;
    ColorGradient gradient;                                // stored, not used in drawing
    float wight = TeredTrailRendererRecord::defaultWight;  // stored, not used
    float step = TeredTrailRendererRecord::defaultStep;
    std::vector<TrailHolder*> parents;
    static constexpr size_t maxSegments = 8;

    TrailHolder* currentParent() const { return parents.empty() ? nullptr : parents.back(); }
    TrailHolder* prevParent() const { return parents.size() < 2 ? nullptr : parents[parents.size() - 2]; }

    void Begin(Engine::Transform* parent);
    // `alpha` is clamped to 0..1.
    void UpdatePoint(Engine::Vector3 position, Engine::Vector3 tangent, float alpha);
    void Finish();
    void Clear();

    // The colour of a point: 8-bit (30, 30, 40, alpha * 255 truncated).
    static Engine::Color PointColor(float alpha);
};

}  // namespace Tolvar::Application::Entities
