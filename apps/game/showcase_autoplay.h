#pragma once
// A simulated finger for runs without a person (deterministic and offscreen runs, tests): it
// presses and releases the pointer the way a player would, holding on straights and lifting
// early enough before a turn to take it at a safe speed. It steps aside as soon as the pointer
// changes without it (a real finger).
#include "engine/core/component.h"

namespace Tolvar {

class ShowcaseDriver;

class ShowcaseAutoplay : public Engine::Component {
public:
    float firstPressAt = 2.0f;  // seconds: the hint shows until then
    float turnSpeed = 8.5f;     // m/s through a quarter turn of radius 12
    float rampSpeed = 12.0f;    // m/s onto a ramp
    float finishSpeed = 4.0f;   // m/s over the finish line
    float braking = 5.5f;       // m/s² the released brakes are counted on
    float minToggle = 0.2f;     // a finger does not flicker

    ShowcaseDriver* driver = nullptr;

    // The policy alone: whether to hold the pointer now.
    bool WantsHold() const;
    bool Active() const { return active; }

    void LateUpdate() override;

private:
    bool active = true;
    bool fedHeld = false;
    float clock = 0;
    float sinceToggle = 1e9f;
};

}  // namespace Tolvar
