#pragma once
// The game's camera rig: this entity follows the user's car with a per-axis damped lerp (the
// factor applied once per frame, not scaled by time); `holder` below it only shakes; `camera`
// below that carries the engine camera and takes each phase's framing (offset, Euler rotation,
// field of view) from the settings, at once or with an unscaled tween. While the car is boosted
// the field of view widens with speed (60 up to 80 at the cap), otherwise it returns to 60.
// Following runs in Menu, Game, Revive, Rate, ChestRoom, and in Finish outside a scenario, but
// never while the player drives away in its last finish state.
#include <string_view>

#include "engine/core/vector.h"
#include "engine/tween/ease.h"
#include "framework/entities/camera.h"

namespace Tolvar::Application::Settings {
struct CameraState;
}

namespace Tolvar::Application::Entities {

class Car;
class Player;
class Cargo;

class CameraMain : public ::Tolvar::Entities::Camera {
public:
    using CameraState = Settings::CameraState;

    static constexpr std::string_view dampingTweenName = "damping";
    static constexpr float baseFov = 60.0f;
    static constexpr float boostFovGain = 20.0f;
    static constexpr float boostedFovLerp = 0.01f;
    static constexpr float fovLerp = 0.05f;

    ::Tolvar::Entities::Node* camera = nullptr;
    ::Tolvar::Entities::Node* holder = nullptr;
    Engine::Vector3 currentPositionDamping;
    Engine::Vector3 currentRotationDamping;
    float garageCharacterLerpedValue = 0;
    bool isFollowNewCar = false;
    bool isInCameraTrigger = false;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void LateUpdate() override;

    virtual void OnReset();
    virtual void OnMenuState();
    virtual void OnGameState();
    virtual void OnStateChanged();
    virtual void OnFinishState();
    virtual void OnChestRoomState();
    virtual void OnSettingsChanged();
    virtual void OnGarageOpenStarted();
    virtual void OnLaunchStarted();
    virtual void OnLaunchFinished();
    virtual void OnScenarioStopStarted();
    virtual void OnScenarioStopFinished();
    virtual void OnCargoExploded(Cargo* cargo);
    virtual void OnHoldBoostStarted();
    virtual void OnHoldBoostPreFinished();
    virtual void LuckyBoxStateEnter();
    virtual void UpdateCullingMask();
    virtual void StopTweens();
    virtual void UpdatePosition();
    virtual void UpdateField();

    void SetCameraState(const CameraState& state);
    void TweenCameraState(const CameraState& state, float time, Engine::Ease ease, bool timeScaleDependent);
    void MoveCameraWorldSpace(const CameraState& state, float time, Engine::Ease ease);
    void TweenDamping(float time, float start, float finish);
    bool IsInCameraTrigger() const { return isInCameraTrigger; }
    void SetIsInCameraTrigger(bool value) { isInCameraTrigger = value; }

    // The settings under their names here.
    Engine::Vector3 positionDamping() const;
    Engine::Vector3 rotationDamping() const;
    Engine::Vector3 finishGarageCarOffsetPosition() const;
    Engine::Vector3 finishGarageCarOffsetRotation() const;
    Player* player() const;
    Car* car() const;

    // Whether the rig follows the car in the current state.
    static bool IsFollowingState();
    // The engine camera's field of view (60 when there is none).
    float GetFieldOfView() const;
    void SetFieldOfView(float fov);

private:
    void FindNodes();
    void StopCameraTweens();
    void JumpToCar();
};

}  // namespace Tolvar::Application::Entities
