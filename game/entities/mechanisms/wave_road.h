#pragma once
// A road of planks that sway sideways. Every frame plank i of n moves (as a kinematic body) to
// x = w * sin(t * speed + i) in the road's space, keeping its own y and z, where t is the game
// time and w = widthFactor * (i for the first half, n - 1 - i for the rest): the ends stay put,
// the middle sways most.
#include <vector>

#include "game/entities/entity.h"

namespace Tolvar::Application::Entities {

class WaveRoad : public Entity {
public:
    std::vector<Node*> waveRoadPars;
    float speed = 0;
    float widthFactor = 0;

    void OnCreate() override;
    void Update() override;

    // The sway amplitude of plank i of n.
    static float WidthOf(int i, int n, float widthFactor);
    // Places every plank for game time t (seconds).
    void Place(float t);
};

}  // namespace Tolvar::Application::Entities
