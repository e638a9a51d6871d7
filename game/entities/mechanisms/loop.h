#pragma once
// A loop-the-loop. Its trigger covers the loop: the first car collider to enter it (while the
// user is not yet marked in a loop) pulls the camera back to `cameraMoveAwayState` and marks the
// user's player as in a loop (its steering then works in the car's own plane, and the cargo
// stops following the car's velocity). Any car collider leaving ends it: the camera returns to
// the game framing over `cameraToDefaultTime` with `cameraToDefaultEase`, the mark is cleared,
// and the player's lane becomes `playerSteeringTarget`.
#include "engine/tween/ease.h"
#include "game/entities/entity.h"
#include "game/settings/camera_state.h"

namespace Tolvar::Application::Entities {

class Loop : public Entity {
public:
    Settings::CameraMoveState cameraMoveAwayState;
    float cameraToDefaultTime = 0;
    Engine::Ease cameraToDefaultEase = Engine::Ease::Linear;
    float playerSteeringTarget = 0;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // Whether the collider is part of a car (any car: the user's, a bot's, the police).
    static bool IsCarCollider(const Engine::Collider& other);

    // The camera's moves; a test may replace them.
    using CameraMove = void (*)(const Settings::CameraState& state, float time, Engine::Ease ease);
    static void TweenMainCamera(const Settings::CameraState& state, float time, Engine::Ease ease);
    static inline CameraMove cameraMove = &TweenMainCamera;
};

}  // namespace Tolvar::Application::Entities
