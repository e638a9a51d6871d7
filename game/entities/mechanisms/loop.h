#pragma once
// A loop-the-loop. Its trigger covers the loop: the first car collider to enter it (while the
// user is not yet marked in a loop) pulls the camera back to `cameraMoveAwayState` and marks the
// user's player as in a loop (its steering then works in the car's own plane). Any car collider
// leaving ends it: the camera returns to the game framing over `cameraToDefaultTime` with
// `cameraToDefaultEase`, the mark is cleared, and the player's lane becomes
// `playerSteeringTarget`.
//
// Each loop also counts, per car, the colliders of that car inside its trigger: a car is in a
// loop while any of its colliders is (`IsCarInLoop`), whoever drives it. Such a car may land on
// the road upside down, and while the user's car is in a loop its load is held in the bed
// (`Cargo::HoldInBed`): the bed turns over faster than its floor and walls could carry loose
// pieces round.
//
// A car in a loop is taken round at `carSpeed` at most (Car::UpdateSpeed): round its tightest
// part the load grows with the square of the speed, and a boosted car at 25 m/s and more met
// ten times its weight, which no spring carries; its body slammed into the road and stopped.
#include <vector>

#include "engine/tween/ease.h"
#include "game/entities/entity.h"
#include "game/settings/camera_state.h"

namespace Tolvar::Application::Entities {

class Car;

class Loop : public Entity {
public:
    Settings::CameraMoveState cameraMoveAwayState;
    float cameraToDefaultTime = 0;
    Engine::Ease cameraToDefaultEase = Engine::Ease::Linear;
    float playerSteeringTarget = 0;
    // The most speed a car's engine holds in a loop (m/s): the top, 6.5 m round, needs 8.
    static constexpr float carSpeed = 17.0f;

    ~Loop() override { Forget(); }
    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // Whether any collider of the car is inside a loop's trigger.
    static bool IsCarInLoop(const Car* car);

    // The camera's moves; a test may replace them.
    using CameraMove = void (*)(const Settings::CameraState& state, float time, Engine::Ease ease);
    static void TweenMainCamera(const Settings::CameraState& state, float time, Engine::Ease ease);
    static inline CameraMove cameraMove = &TweenMainCamera;

private:
    struct Inside {
        const Loop* loop;
        const Car* car;
        int colliders;
    };
    // Every loop's cars, so a car's question needs no search of the scene.
    static inline std::vector<Inside> inside;
    void Forget();
};

}  // namespace Tolvar::Application::Entities
