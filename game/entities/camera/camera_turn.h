#pragma once
// Turns the camera rig (the object it sits on) towards the heading of the navigation point the
// user's car is making for, so the camera looks down the track after a bend: each level starts
// facing the player's first travel direction, and turning begins once the player has found a
// point on a turning block. Runs late in every frame, in the states the rig follows the car.
#include "framework/entities/node.h"

namespace Tolvar::Application::Entities {

class CameraTurn : public ::Tolvar::Entities::Node {
public:
    static constexpr float turnInterpolation = 0.03f;

    void Subscribe() override;
    void Unsubscribe() override;
    void LateUpdate() override;

    virtual void OnPostReset();
    virtual void TurnCamera();
};

}  // namespace Tolvar::Application::Entities
