/*
 * Sways a row of planks sideways as a function of game time. Update hands the time to Place, which
 * works out each plank's target in the road's space and moves it there in the world.
 */
#include "game/entities/mechanisms/wave_road.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/mechanisms/settle.h"

namespace Tolvar::Application::Entities {

// For n = 5 and factor 0.1 the widths are 0, 0.1, 0.2, 0.1, 0; for n = 4 the two middle planks
// share 0.1.
float WaveRoad::WidthOf(int i, int n, float factor) {
    return factor * static_cast<float>(i < n / 2 ? i : n - 1 - i);
}

void WaveRoad::OnCreate() {
    // The planks' poses are the block's stored values.
    for (Node* plank : waveRoadPars)
        if (plank)
            if (auto* body = plank->GetComponent<Engine::Rigidbody>())
                Settle(*body);
}

void WaveRoad::Update() {
    Place(static_cast<float>(Engine::Time::TimeSinceStart()));
}

void WaveRoad::Place(float t) {
    const int n = static_cast<int>(waveRoadPars.size());
    const Engine::Transform& road = GetTransform();
    for (int i = 0; i < n; ++i) {
        Node* plank = waveRoadPars[static_cast<size_t>(i)];
        // A null plank still uses up its index, so the others keep their width and phase.
        if (!plank)
            continue;
        // Only y and z are kept; x is rebuilt from the sine every time, so the sway does not add
        // up over frames.
        const Engine::Vector3 own = road.InverseTransformPoint(plank->GetTransform().Position());
        const float w = WidthOf(i, n, widthFactor);
        const Engine::Vector3 world =
            road.TransformPoint({w * std::sin(t * speed + static_cast<float>(i)), own.y, own.z});
        if (auto* body = plank->GetComponent<Engine::Rigidbody>())
            body->MovePosition(world);
        else
            plank->GetTransform().SetPosition(world);
    }
}

}  // namespace Tolvar::Application::Entities
