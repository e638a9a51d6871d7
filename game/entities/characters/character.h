#pragma once
// A driver: a state machine riding on the car it builds from data, steering that car towards the
// navigation points of the block the car is on.
//
// Following, once per frame in the following states (Run, Finish1, ScriptableMovement):
//  - UpdatePoints: of the current block's points (GetPoints: bot points here) keep those closer to
//    the car than GetPositionDistace() + GetPointsFindDistace() and less than 120 degrees off the
//    car's forward; the two nearest to the look-ahead point (car + forward × GetPositionDistace(),
//    ties to the smaller angle) become targetPoint1/2. For a car turned more than maxNoseOffLine
//    off its line (IsAimAlongTheLine) "forward" is the line's direction at its nearest point. No point: OnPointUnavailable, which aims
//    at the fallback point (ResetPoints): straight on along targetDirection, from the block's
//    origin in the lane steeringTarget (to the right of the direction), or from the character
//    itself on a turning block or without a block.
//  - UpdateSteering: when steering is available, the aim (point1 + point2) × the car's
//    targetPointsFactor becomes a steering angle (seen from 3 m behind the car, relative to its
//    yaw; snaking on sand and ice) that the car smooths and clamps.
// targetDirection turns with every turning block the car reaches. Nothing here allocates once the
// points buffer has grown to a block's point count.
#include <vector>

#include "engine/core/vector.h"
#include "framework/states/state.h"
#include "framework/states/state_machine.h"

namespace Tolvar {
class PoolableBlock;
class SerializedBlockData;
}  // namespace Tolvar

namespace Engine {
struct Bounds;
}

namespace Tolvar::Application::Generation {
class BlockInfo;
}

namespace Tolvar::Application::Entities {

class Car;
class Character;

class CharacterState : public HostedState<Character> {
public:
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    // True: the state hears touches even while control is not available.
    virtual bool IsDisableControlIgnore() { return false; }
};

class Character : public StateMachine<CharacterState> {
public:
    class ScriptableMovement : public CharacterState {};
    class ChestFinish : public CharacterState {};
    class Crash : public CharacterState {
    public:
        void OnEnter(State* previous) override;
    };
    class Finish1 : public CharacterState {};
    class Finish2 : public CharacterState {
    public:
        void Update() override;
    };
    class Finish3 : public CharacterState {};
    class Idle : public CharacterState {
    public:
        void OnEnter(State* previous) override;
        void Update() override;
    };
    class InstantStop : public CharacterState {
    public:
        void OnEnter(State* previous) override;
    };
    class Run : public CharacterState {};

    static constexpr float fallLimit = -20.0f;
    static constexpr float maxPointAngle = 120.0f;
    static constexpr float steeringPivotDistance = 3.0f;
    // Beyond this angle between the car's nose and the line (degrees, on the ground plane) the
    // points are picked along the line's direction instead of the nose's.
    static constexpr float maxNoseOffLine = 45.0f;

    PoolableBlock* carBlock = nullptr;
    Car* car = nullptr;
    float steeringTarget = 0.0f;
    Engine::Vector3 targetPreviousDirection{0, 0, 1};
    Engine::Vector3 targetDirection{0, 0, 1};
    Engine::Vector3 targetPoint1;
    Engine::Vector3 targetPoint2;
    bool isCurrentBlockIsRotaryBlock = false;
    bool isPointAvailableSincePlayerRun = false;
    bool isSteeringAvailable = false;

    // Lifecycle (Node hooks).
    void OnCreate() override;
    void OnDestroy() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void Update() override;

    // Creation and ownership.
    virtual void CreateCar();
    virtual const SerializedBlockData* GetCarData();
    virtual void SetStartState();
    virtual void ParentCar();
    virtual Car* GetCar() { return car; }
    // The user's own driver (the player in any of its forms), not traffic.
    virtual bool IsUser() const { return false; }

    virtual float GetSpeedFactor() { return 1.0f; }
    virtual float GetPositionDot();
    virtual Engine::Bounds GetBounds();

    // Crash reports from the car.
    virtual void OnCollisionWithGround();
    virtual void OnCollisionWithRoad();
    virtual void OnCollisionWithCar();

    // Following.
    virtual void OnCreatePoints();
    virtual void OnDestroyPoints() {}
    virtual void OnCarChangedCurrentBlock();
    virtual void OnPointAvailable();
    virtual void OnPointUnavailable();
    virtual float GetPointsFindDistace() { return 20.0f; }
    virtual float GetPositionDistace() { return 10.0f; }
    virtual void SetSteeringTarget(float target);
    virtual void SetTargetDirection(Engine::Vector3 direction) { targetDirection = direction; }
    virtual Engine::Vector3 GetTargetDirection() { return targetDirection; }
    virtual float GetTargetDirectionX() { return targetDirection.x; }
    virtual float GetTargetDirectionY() { return targetDirection.y; }
    virtual float GetTargetDirectionZ() { return targetDirection.z; }
    virtual void SetTargetPreviousDirection(Engine::Vector3 direction) {
        targetPreviousDirection = direction;
    }
    virtual Engine::Vector3 GetTargetPreviousDirection() { return targetPreviousDirection; }
    virtual void ResetPoints();
    // World positions of the current block's points of this driver's kind, or nullptr.
    virtual const std::vector<Engine::Vector3>* GetPoints();
    virtual bool IsPointAvailableSincePlayerRun() { return isPointAvailableSincePlayerRun; }
    virtual void UpdatePoints();
    // Whether a car turned far off its line picks its points along the line (the user's car,
    // outside a loop).
    virtual bool IsAimAlongTheLine() { return IsUser(); }
    // The direction the points are picked along (see UpdatePoints).
    Engine::Vector3 AimDirection(const std::vector<Engine::Vector3>& points, Engine::Vector3 at,
                                 Engine::Vector3 forward);

    // Steering.
    virtual void OnCreateSteering() {}
    virtual void OnDestroySteering() {}
    virtual void EnableSteering() { isSteeringAvailable = true; }
    virtual void DisableSteering() { isSteeringAvailable = false; }
    virtual bool IsSteeringAvailable();
    virtual void UpdateSteering();
    virtual float GetSteeringAngle(Engine::Vector3 targetPoint);

    // Whether the current state is a Run or a Finish1 state (subclasses' states of those names
    // derive from them), the states in which the car can crash.
    bool IsInRunOrFinish1State();

    // The car's current block (nullptr without a car or a block).
    Generation::BlockInfo* GetCurrentBlock() const;

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
