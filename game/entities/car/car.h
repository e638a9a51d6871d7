#pragma once
// The car: a rigid body on wheel colliders, driven by a Character that only sets intent (a
// steering angle, throttle on/off, brakes on/off). The car owns how driving feels:
//  - propulsion is velocity arithmetic, per physics step and not scaled by time: with the engine
//    started, every wheel grounded and the throttle held, forward speed below the cap gains
//    `GetCurrentAcceleration()` (times the driver's speed factor); in a slow box above its cap it
//    loses half that; braking removes `brake` while the speed exceeds it;
//  - the cap and the acceleration are chosen by precedence: cap slow box > hold boost > sand >
//    boost > normal; acceleration sand > hold boost > boost > normal;
//  - steering is smoothed along the shorter arc (a target of 350 degrees acts as -10) and clamped
//    to +-30; while accelerating the body's drag grows with the steering angle;
//  - the centre of mass moves forward or back when accelerating or braking on all wheels, down
//    force grows with speed, and the visual body tilts with the change of speed;
//  - trigger volumes switch boost, sand, ice, slow boxes, scenario stops and the launch end;
//  - it crashes on the "Ground" layer, when rolled over onto the "Road", and on another
//    character's car, but only while its driver is running or finishing.
// Every visual and audible reaction is a hook called at a fixed point: sounds with their pitch
// following the speed, the particles, the body's idle bounce, and the beep at a car ahead. None
// of them changes the car's motion.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/physics/wheel_collider.h"
#include "engine/tween/tween.h"
#include "framework/events/event.h"
#include "game/entities/car/wheel.h"
#include "game/entities/entity.h"

namespace Engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace Engine

namespace Tolvar::Audio {
struct Reference;
namespace Entities {
class Node;
}
}  // namespace Tolvar::Audio

namespace Tolvar::Application::Generation {
class BlockInfo;
}

namespace Tolvar::Application::Settings {
class Application;
class CarAudio;
class CarSettings;
}  // namespace Tolvar::Application::Settings

namespace Tolvar::Application::Entities {

class Character;
class CarSkinController;
class Particle;

enum class LiftType : int32_t { Horizontal = 0, Vertical = 1 };

class Car : public Element {
public:
    using BlockInfo = Generation::BlockInfo;
    using CarAudio = Settings::CarAudio;
    using CarSettings = Settings::CarSettings;

    // Wheels filtered by a flag, in array order, without copying.
    class WheelsView {
    public:
        using Flag = bool Wheel::*;
        struct Iterator {
            Wheel* const* at;
            Wheel* const* end;
            Flag flag;
            Wheel* operator*() const { return *at; }
            Iterator& operator++();
            bool operator!=(const Iterator& other) const { return at != other.at; }
        };
        WheelsView(const std::vector<Wheel*>& wheels, Flag flag) : wheels(wheels), flag(flag) {}
        Iterator begin() const;
        Iterator end() const;

    private:
        const std::vector<Wheel*>& wheels;
        Flag flag;
    };

    static constexpr std::string_view animationSequenceName = "animation";
    static constexpr std::string_view engineTextureStartSequenceName = "engine.texture.start";
    static constexpr std::string_view boostLayerName = "Boost";
    static constexpr float maxSpeedDeltaStopBodiesTilt = 3.0f;
    static constexpr float bodiesTiltLerp = 3.0f;
    static constexpr std::string_view iceLayerName = "Ice";
    static constexpr std::string_view layerGroundName = "Ground";
    static constexpr std::string_view layerRoadName = "Road";
    static constexpr std::string_view layerRemoverName = "Remover";
    static constexpr std::string_view layerScenarioName = "Scenario";
    static constexpr std::string_view layerBarierName = "Barier";
    static constexpr std::string_view slowBoxEnterTagName = "SlowBoxEnter";
    static constexpr std::string_view slowBoxExitTagName = "SlowBoxExit";
    static constexpr std::string_view finishLaunchTriggerTagName = "FinishLaunchTrigger";
    static constexpr std::string_view sandLayerName = "Sand";
    static constexpr float maxSteering = 30.0f;
    static constexpr float fallLimit = -20.0f;
    // Below this speed along the road (m/s) a car stands: no down force.
    static constexpr float standingSpeed = 0.1f;
    // How much firmer the springs (and, by its root, the dampers) are round a loop.
    static constexpr float loopSpringScale = 4.0f;

    static constexpr float beepInterval = 0.4f;
    static constexpr float beepRayAhead = 5.0f;
    static constexpr float beepRayLength = 30.0f;

    // Stored (the car's description).
    const CarAudio* soundFile = nullptr;
    const CarSettings* settingsFile = nullptr;
    Node* bodies = nullptr;
    Node* cube = nullptr;
    Node* headlight = nullptr;
    CarSkinController* skinController = nullptr;
    Particle* smoke = nullptr;
    Particle* speed = nullptr;
    Particle* boost = nullptr;
    Particle* crash = nullptr;
    Particle* holdBoost = nullptr;
    std::vector<Particle*> launch;

    // State.
    // Looped sounds playing now (null when not).
    ::Tolvar::Audio::Entities::Node* engineTexture = nullptr;
    ::Tolvar::Audio::Entities::Node* brakesTexture = nullptr;
    ::Tolvar::Audio::Entities::Node* launchTexture = nullptr;
    ::Tolvar::Audio::Entities::Node* boostTexture = nullptr;
    ::Tolvar::Audio::Entities::Node* sandTexture = nullptr;
    ::Tolvar::Audio::Entities::Node* beepTexture = nullptr;
    ::Tolvar::Audio::Entities::Node* sirenTexture = nullptr;
    bool isBeeping = false;
    Engine::Sequence sequenceUpdate;
    Engine::Sequence sequenceBeep;
    bool isBoosted = false;
    // The pad the boost came from and how many of the car's colliders are in it: a hull of
    // several colliders enters one pad once and leaves it with its last collider.
    const Engine::Collider* boostPad = nullptr;
    int boostPadColliders = 0;
    const CarAudio* sound = nullptr;
    const CarSettings* settings = nullptr;
    bool isEngineStarted = false;
    bool isEngineStartProcessRunning = false;
    bool isEngineStopProcessRunning = false;
    bool isAccelerationEnabled = false;
    bool isBrakesEnabled = false;
    bool isAutomaticBrakesDisable = false;
    bool isOnLift = false;
    bool canUpdateBodiesTilt = true;
    bool isCrashed = false;
    float currentSteering = 0.0f;
    float previousSpeed = 0.0f;
    float bodiesTilt = 0.0f;
    LiftType liftType = LiftType::Horizontal;
    Character* character = nullptr;
    Engine::Sequence engineStartSequence;
    Engine::Sequence engineStopSequence;
    Engine::Vector3 currentMassCenter;
    Engine::Rigidbody* body = nullptr;
    int32_t currentBlockIndex = -1;
    BlockInfo* currentGroundElement = nullptr;
    BlockInfo* previousGroundElement = nullptr;
    bool isHoldBoostStarted = false;
    bool isIce = false;
    bool isLaunched = false;
    std::vector<int> characterLayers;
    bool isSand = false;
    bool isScenarioStopRunning = false;
    bool isSlowBox = false;
    float currentMaxSpeed = 0.0f;
    Event<> CarChangedCurrentBlock{"CarChangedCurrentBlock"};
    std::vector<Wheel*> wheels;
    std::vector<Engine::WheelFrictionCurve> wheelsSavedForwardFriction;
    std::vector<Engine::WheelFrictionCurve> wheelsSavedSidewaysFriction;
    // The wheels' springs as they were before a loop firmed them; empty outside loops.
    std::vector<Engine::JointSpring> loopSavedSprings;

    Car();
    ~Car() override;

    // Entity lifecycle.
    void OnCreate() override;
    void OnDestroy() override;
    void Subscribe() override;
    void Unsubscribe() override;
    // Physics step and frame.
    void FixedUpdate() override;
    void Update() override;
    // Contacts.
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    // Engine.
    virtual void StartEngine(bool force);
    virtual void StartEngineInstant();
    virtual void StopEngine();
    virtual void OnEngineStart();
    virtual void OnEngineStarted();
    virtual void OnEngineStop();
    virtual void OnEngineStopped();
    virtual bool IsEngineStarted() const { return isEngineStarted; }

    // Throttle and brakes.
    virtual void EnableAcceleration();
    virtual void DisableAcceleration();
    virtual void EnableBrakes(bool isAutomaticDisable);
    virtual void DisableBrakes();
    virtual bool IsAccelerationEnabled() const { return isAccelerationEnabled; }
    virtual bool IsBrakesEnabled() const { return isBrakesEnabled; }
    virtual void UpdateBrakes();
    virtual void InstantStop();
    virtual void SetTutorialSettings();

    // Steering.
    virtual void SetSteering(float steering);
    virtual void SetSteeringForce(float steering);
    virtual float GetCurrentSteering() const { return currentSteering; }
    // Interpolates along the shorter arc: the difference is taken into (-180, 180].
    static float AngleLerp(float current, float target, float t);

    // Speed.
    virtual float GetCurrentSpeed() const;
    virtual void SetCurrentSpeed(float value);
    virtual bool IsMovingForward() const { return GetCurrentSpeed() > 0; }
    virtual float GetCurrentMaxSpeed();
    virtual float GetMaxSpeed() const { return currentMaxSpeed; }
    virtual void SetDefaultMaxSpeed();
    virtual float GetCurrentAcceleration() const;
    virtual void UpdateSpeed();
    // The car's forward direction along the ground under its wheels (its own forward in the air).
    Engine::Vector3 RoadForward() const;

    // Mass, down force, tilt.
    virtual void UpdateMass();
    virtual float GetCurrentDownForce() const;
    virtual void UpdateDownForce();
    virtual void UpdateBodiesTilt();
    // Round a loop the suspension is firmer and damps along the road (car_loop.cpp).
    void UpdateLoopSuspension();
    void RestoreLoopSuspension();
    virtual void ResetBody();
    virtual void ResetJoints();

    // State accessors.
    virtual void SetSound(const CarAudio* value) { sound = value; }
    virtual void SetSettings(const CarSettings* value) { settings = value; }
    virtual void SetCharacter(Character* value) { character = value; }
    virtual Character* GetCharacter() const { return character; }
    virtual Engine::Rigidbody* GetBody() const { return body; }
    virtual bool IsOnLift() const { return isOnLift; }
    virtual void SetIsOnLift(bool value) { isOnLift = value; }
    virtual void SetLiftType(LiftType value) { liftType = value; }
    virtual bool CanUpdateBodiesTilt() const { return canUpdateBodiesTilt; }
    virtual void SetCanUpdateBodiesTilt(bool value) { canUpdateBodiesTilt = value; }
    virtual bool IsCrashed() const { return isCrashed; }
    virtual bool IsBoosted() const { return isBoosted; }
    virtual bool IsIce() const { return isIce; }
    virtual bool IsSand() const { return isSand; }
    virtual bool IsLaunched() const { return isLaunched; }
    virtual bool IsSlowBox() const { return isSlowBox; }
    virtual bool IsScenarioStopRunning() const { return isScenarioStopRunning; }
    virtual bool IsHoldBoostStarted() const { return isHoldBoostStarted; }

    // Pointer marker.
    virtual void SetPointerPosition(Engine::Vector3 position);
    virtual void EnablePointer();
    virtual void DisablePointer();

    // Wheels.
    virtual void OnCreateWheels();
    const std::vector<Wheel*>& GetWheels() const { return wheels; }
    WheelsView GetPoweredWheels() const;
    WheelsView GetBrakeableWheels() const;
    WheelsView GetSteeringWheels() const;
    virtual bool IsAnyWheelGrounded() const;
    virtual bool IsAllWheelsGrounded() const;
    virtual bool IsAllWheelsUngrounded() const;
    virtual bool IsAnyBrakeableWheelGrounded() const;
    virtual void SaveWheelsForwardFriction();
    virtual void SaveWheelsSidewaysFriction();
    virtual void RestoreSavedWheelsForwardFriction();
    virtual void RestoreSavedWheelsSidewaysFriction();
    virtual void ChangeWheelsForwardFriction(const Engine::WheelFrictionCurve& curve);
    virtual void ChangeWheelsSidewaysFriction(const Engine::WheelFrictionCurve& curve);
    virtual Engine::WheelFrictionCurve GetSavedWheelForwardFriction() const;
    virtual Engine::WheelFrictionCurve GetSavedWheelSidewaysFriction() const;
    // From the wheels.
    virtual void OnWheelGrounded();
    virtual void OnWheelCollision(Engine::Collider& collider);
    virtual void OnWheelEnteredRoadBlock(BlockInfo& block);

    // Surfaces.
    virtual void OnCreateBoost() {
        isBoosted = false;
        boostPad = nullptr;
        boostPadColliders = 0;
    }
    virtual void OnDestroyBoost() {}
    // Fails with "Boost already has been started" while boosted (a launch included).
    virtual void OnEnterBoost();
    virtual void OnExitBoost();
    // A boost pad's trigger, heard once per collider of the car: the boost starts with the first.
    void EnterBoostPad(const Engine::Collider& pad);
    void ExitBoostPad(const Engine::Collider& pad);
    virtual void OnCreateSand() { isSand = false; }
    virtual void OnDestroySand() {}
    virtual void OnEnterSand();
    virtual void OnExitSand();
    virtual void OnCreateIce() {}
    virtual void OnDestroyIce() {}
    virtual void OnEnterIce();
    virtual void OnExitIce();
    virtual void OnCreateSlowBox() {}
    virtual void OnDestroySlowBox() {}
    virtual void OnEnterSlowBox() { isSlowBox = true; }
    virtual void OnExitSlowBox() { isSlowBox = false; }

    // Scenario stop.
    virtual void OnCreateScenario() { isScenarioStopRunning = false; }
    virtual void OnDestroyScenario() {}
    virtual void OnEnterScenario(Engine::Collider& collider);
    virtual void OnExitScenario();
    virtual void OnScenarioAccepted() { OnExitScenario(); }
    virtual void OnScenarioCancelled() { OnExitScenario(); }
    virtual void UpdateScenario();

    // Launch and hold boost.
    virtual void OnCreateLaunch() { isLaunched = false; }
    virtual void OnDestroyLaunch() {}
    virtual void OnGameState();
    virtual void OnGameStateLaunch();
    virtual void PerformLaunch() { OnEnterLaunch(); }
    // Fails with "Launch already has been started" during a launch.
    virtual void OnEnterLaunch();
    virtual void OnExitLaunch();
    virtual void UpdateLaunch();
    virtual void StartHoldBoost();
    virtual void FinishHoldBoost();

    // Collisions and crashes.
    virtual bool CanCollide();
    virtual void OnCollisionWithGround();
    virtual void OnRollOverCollision();
    virtual void OnCollisionWithCharacter(const Engine::Collision& collision);
    virtual void CrashFromCharacter(const Engine::Collision& collision);
    virtual bool IsCarRolledOver() const;
    virtual void ThrowCar(Engine::Collider& collider);
    virtual void OnCrash();
    virtual void InitializeCharacterLayers();
    bool IsCharacterLayer(int layer) const;

    // Effect hooks: sounds and audio loops (car_sounds.cpp).
    using AudioNode = ::Tolvar::Audio::Entities::Node;
    using AudioReference = ::Tolvar::Audio::Reference;
    // Plays through the sound service; a node that came back is attached to the car.
    virtual AudioNode* Play(const AudioReference& reference, bool loop);
    virtual void Stop(AudioNode* node);
    virtual void OnSoundEnabled() { OnEngineStartedSound(); }
    // The service is about to take every sound node back: the loops stop and their slots empty,
    // so no slot keeps a node that is later handed to another sound.
    virtual void OnSoundDisabled();
    virtual void OnLiftActivated() { OnBrakesDisabledSound(); }
    virtual void OnEngineStartSound();
    virtual void OnEngineStartedSound();
    virtual void OnEngineStopSound();
    virtual void OnEngineStoppedSound() {}
    virtual void OnBrakesEnabledSound();
    virtual void OnBrakesDisabledSound();
    virtual void OnEnterBoostAudio();
    virtual void OnExitBoostAudio();
    virtual void OnEnterLaunchAudio();
    virtual void OnExitLaunchAudio();
    virtual void OnEnterSandAudio();
    virtual void OnExitSandAudio();
    virtual void OnBeepStartedAudio();
    virtual void OnBeepStoppedAudio();
    virtual void OnSirenStartedAudio();
    virtual void OnSirenStoppedAudio();
    virtual void UpdateAudio();

    // Effect hooks: the body's idle bounce and the beep (car_animation.cpp).
    virtual void OnCreateAnimation();
    virtual void OnDestroyAnimation() {}
    virtual void OnEngineStartAnimation();
    virtual void OnEngineStopAnimation();
    virtual void UpdateAnimations();
    virtual void OnCreateBeep();
    virtual void OnDestroyBeep() {}
    virtual void OnCrashBeep();
    virtual void StartBeep();
    virtual void StopBeep();
    virtual void UpdateBeep();

    // Effect hooks: particles.
    virtual void OnCreateParticles();
    virtual void OnDestroyParticles() {}
    virtual void SetSmokeEmission(bool enable);
    virtual void SetBoostEmission(bool enable);
    virtual void OnEngineStartParticles() {}
    virtual void OnEngineStartedParticles();
    virtual void OnEngineStopParticles();
    virtual void OnEngineStoppedParticles() {}
    virtual void OnEnterBoostParticles();
    virtual void OnExitBoostParticles();
    virtual void OnEnterLaunchParticles();
    virtual void OnExitLaunchParticles();
    virtual void OnEnterHoldBoostParticles();
    virtual void OnExitHoldBoostParticles();
    virtual void OnEnterParticles(Wheel::ParticleType type);
    virtual void OnExitParticles(Wheel::ParticleType type);
    virtual void OnAccelerationEnabledParticles();
    virtual void OnAccelerationDisabledParticles();
    virtual void OnCrashParticles();

protected:
    // Runs the trigger tests; a failing one ends the handling of that trigger.
    virtual void HandleTriggerEnter(Engine::Collider& other);

private:
    void ApplyVelocityChange(Engine::Vector3 delta);
    // The game's tuning asset (sand and ice grip, scenario timing), found at creation when it
    // exists, else at first use (which fails naming it when it is missing).
    const Settings::Application& Tuning();
    const Settings::Application* tuning = nullptr;
    void KillEngineSequences();
    // Layer numbers of the names above, resolved at creation.
    struct LayerNumbers {
        int boost = -1, sand = -1, ice = -1, remover = -1, scenario = -1, ground = -1, road = -1, barier = -1;
    } layers;
};

}  // namespace Tolvar::Application::Entities
