/*
 * Builds a car from its settings and child wheels, then in each physics step turns stored intent
 * (throttle, brakes, steering angle) into velocity changes, down force, a centre of mass and a
 * visual tilt. OnCreate has to run first: it finds the body, clears the flags, applies the
 * settings, gathers the wheels and last of all starts the engine. FixedUpdate then runs the motion
 * steps in a fixed order and checks the body once on behalf of the steps it calls. The engine
 * passes through start and stop phases that delayed callbacks end, and UpdateSpeed does nothing
 * during either. Flags for surfaces, boosts and lifts choose which values of the settings apply.
 */
#include "game/entities/car/car.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/layers.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/renderer.h"
#include "framework/managers/settings_manager.h"
#include "game/entities/characters/character.h"
#include "game/entities/mechanisms/loop.h"
#include "game/events/events.h"
#include "game/settings/application.h"
#include "game/settings/car_audio.h"
#include "game/settings/car_settings.h"
#include "game/entities/skins/car_skin_controller.h"

namespace Tolvar::Application::Entities {

namespace {
// What a car uses before any settings are given (a car described without them cannot load).
const Settings::CarSettings& FallbackSettings() {
    // Built on the first call and shared by every car, so references to it stay valid until the
    // program ends.
    static const Settings::CarSettings fallback;
    return fallback;
}

// The velocity of what the wheels stand on where they touch it: a moving body (a raft's deck,
// a lift's platform) carries the car, still ground none.
Engine::Vector3 GroundVelocity(const std::vector<Wheel*>& wheels) {
    Engine::WheelHit hit;
    // The first wheel resting on a collider with a rigid body decides the answer; wheels after it
    // are not averaged in. The velocity is taken at the contact point, so a turning platform
    // counts too.
    for (const Wheel* wheel : wheels)
        if (wheel->collider && wheel->collider->GetGroundHit(hit) && hit.collider)
            if (const Engine::Rigidbody* ground = hit.collider->AttachedRigidbody())
                return ground->GetPointVelocity(hit.point);
    return {};
}
}  // namespace

Car::Car() {
    wheels.reserve(8);
    characterLayers.reserve(3);
}

Car::~Car() = default;

// Wheel views ------------------------------------------------------------------------------------

Car::WheelsView::Iterator& Car::WheelsView::Iterator::operator++() {
    // Steps first and tests afterwards, so the iterator stops on the next flagged wheel or on the
    // end. With flags {yes, no, yes} it goes from index 0 to 2, then to 3, which is the end.
    do {
        ++at;
    } while (at != end && !((*at)->*flag));
    return *this;
}

// Skips leading wheels without the flag; if no wheel has it, begin equals end and a loop over the
// view runs zero times. The iterators point into the car's own wheel vector, so OnCreateWheels
// must not run during such a loop.
Car::WheelsView::Iterator Car::WheelsView::begin() const {
    Wheel* const* first = wheels.data();
    Wheel* const* last = first + wheels.size();
    while (first != last && !((*first)->*flag)) ++first;
    return {first, last, flag};
}

Car::WheelsView::Iterator Car::WheelsView::end() const {
    Wheel* const* last = wheels.data() + wheels.size();
    return {last, last, flag};
}

Car::WheelsView Car::GetPoweredWheels() const {
    return {wheels, &Wheel::isPowered};
}
Car::WheelsView Car::GetBrakeableWheels() const {
    return {wheels, &Wheel::isBrakeable};
}
Car::WheelsView Car::GetSteeringWheels() const {
    return {wheels, &Wheel::isSteering};
}

// Lifecycle --------------------------------------------------------------------------------------

void Car::OnCreate() {
    Element::OnCreate();
    body = GetComponent<Engine::Rigidbody>();
    skinController = GetComponent<CarSkinController>();
    previousGroundElement = currentGroundElement = nullptr;
    // The engine flags must be false before StartEngine(false) below, which returns at once if one
    // of them is set.
    isOnLift = isCrashed = isSlowBox = isSand = isHoldBoostStarted = isIce = false;
    isBrakesEnabled = isEngineStarted = isEngineStartProcessRunning = isEngineStopProcessRunning = false;
    isAccelerationEnabled = false;
    currentSteering = previousSpeed = bodiesTilt = 0;
    canUpdateBodiesTilt = true;
    currentBlockIndex = -1;
    // The order must match the fields of LayerNumbers (boost, sand, ice, remover, scenario,
    // ground, road, barier), because the values are assigned by position.
    layers = {Engine::Layers::NameToLayer(boostLayerName),    Engine::Layers::NameToLayer(sandLayerName),
              Engine::Layers::NameToLayer(iceLayerName),      Engine::Layers::NameToLayer(layerRemoverName),
              Engine::Layers::NameToLayer(layerScenarioName), Engine::Layers::NameToLayer(layerGroundName),
              Engine::Layers::NameToLayer(layerRoadName),     Engine::Layers::NameToLayer(layerBarierName)};

    // Looked up now, not in the middle of a drive; a game without it fails at the first surface.
    try {
        tuning = &::Tolvar::Managers::SettingsManager::GetSettings<Settings::Application>();
    } catch (const std::out_of_range&) {
        tuning = nullptr;
    }
    // Sound and settings are set before the steps below read them; SetDefaultMaxSpeed would
    // otherwise take its cap from the fallback settings.
    SetSound(soundFile);
    SetSettings(settingsFile);
    SetDefaultMaxSpeed();
    ResetBody();
    ResetJoints();
    OnCreateWheels();
    OnCreateAnimation();
    OnCreateParticles();
    OnCreateLaunch();
    OnCreateBoost();
    OnCreateSand();
    OnCreateIce();
    OnCreateBeep();
    OnCreateScenario();
    // Comes after the wheels, sounds, animation and particles are set up, because starting the
    // engine calls their hooks.
    StartEngine(false);
    InitializeCharacterLayers();
}

void Car::OnDestroy() {
    Element::OnDestroy();
    // The callbacks given to Delay capture a bare pointer to this car, so a pending start or stop
    // is cancelled when the car is destroyed.
    KillEngineSequences();
    OnDestroyAnimation();
    OnDestroyParticles();
    OnDestroyBoost();
    OnDestroyLaunch();
    OnDestroySand();
    OnDestroyIce();
    OnDestroyBeep();
    OnDestroyScenario();
}

// Each subscription has its counterpart in Unsubscribe; a handler added to one must be added to
// the other.
void Car::Subscribe() {
    Element::Subscribe();
    ::Tolvar::Events::SoundEnabled.Subscribe(this, &Car::OnSoundEnabled);
    ::Tolvar::Events::SoundDisabled.Subscribe(this, &Car::OnSoundDisabled);
    Events::GameState.Subscribe(this, &Car::OnGameState);
    Events::ScenarioAccepted.Subscribe(this, &Car::OnScenarioAccepted);
    Events::ScenarioCancelled.Subscribe(this, &Car::OnScenarioCancelled);
    Events::LiftActivated.Subscribe(this, &Car::OnLiftActivated);
}

void Car::Unsubscribe() {
    Element::Unsubscribe();
    ::Tolvar::Events::SoundEnabled.Unsubscribe(this, &Car::OnSoundEnabled);
    ::Tolvar::Events::SoundDisabled.Unsubscribe(this, &Car::OnSoundDisabled);
    Events::GameState.Unsubscribe(this, &Car::OnGameState);
    Events::ScenarioAccepted.Unsubscribe(this, &Car::OnScenarioAccepted);
    Events::ScenarioCancelled.Unsubscribe(this, &Car::OnScenarioCancelled);
    Events::LiftActivated.Unsubscribe(this, &Car::OnLiftActivated);
}

void Car::ResetBody() {
    if (!body)
        return;
    // Drops any earlier override of the centre of mass. UpdateMass sets the one from the settings
    // again at the next physics step.
    body->ResetCenterOfMass();
    body->ResetInertiaTensor();
}

// The car's joint helpers carry no state to reset.
void Car::ResetJoints() {}

void Car::OnCreateWheels() {
    // Done before the list is cleared, while it still names the wheels whose springs a loop may
    // have firmed.
    RestoreLoopSuspension();
    wheels.clear();
    Object().GetComponentsInChildren(wheels, true);
    // Both friction lists run parallel to the wheels by index and hold default curves until a Save
    // call fills them.
    wheelsSavedForwardFriction.assign(wheels.size(), {});
    wheelsSavedSidewaysFriction.assign(wheels.size(), {});
}

void Car::InitializeCharacterLayers() {
    characterLayers.clear();
    for (const char* name : {"Character", "Character.Colliders", "Character.Decorations"})
        characterLayers.push_back(Engine::Layers::NameToLayer(name));
}

bool Car::IsCharacterLayer(int layer) const {
    // The sign test keeps a negative layer from matching, even if a name in the list resolved to a
    // negative number.
    return layer >= 0 &&
           std::find(characterLayers.begin(), characterLayers.end(), layer) != characterLayers.end();
}

// Per step and per frame -------------------------------------------------------------------------

void Car::FixedUpdate() {
    // UpdateSpeed, UpdateMass and UpdateDownForce use the body without testing it, so this guard
    // is what lets them run on a car that has none.
    if (!isCreated || !body)
        return;
    // On a lift the car is neither driven nor braked, but mass, down force and tilt go on
    // updating.
    if (!isOnLift) {
        UpdateSpeed();
        UpdateBrakes();
    }
    UpdateDownForce();
    UpdateLoopSuspension();
    UpdateMass();
    UpdateLaunch();
    UpdateScenario();
    // Runs after UpdateSpeed, so the tilt sees the speed change made in this same step.
    UpdateBodiesTilt();
}

void Car::Update() {
    if (!isCreated)
        return;
    UpdateAudio();
    UpdateAnimations();
    if (GetTransform().Position().y < fallLimit)
        Destroy();
}

// Engine -----------------------------------------------------------------------------------------

void Car::KillEngineSequences() {
    engineStartSequence.Kill();
    engineStopSequence.Kill();
    engineStartSequence = {};
    engineStopSequence = {};
}

void Car::StartEngine(bool force) {
    // Without force, a car that is running, starting or stopping is left alone. With force, the
    // start begins again: the pending sequences are killed, and a stop flag left over stays set
    // until OnEngineStarted clears it.
    if (!force && (isEngineStartProcessRunning || isEngineStopProcessRunning || isEngineStarted))
        return;
    isEngineStartProcessRunning = true;
    KillEngineSequences();
    OnEngineStart();
    OnEngineStartParticles();
    OnEngineStartAnimation();
}

void Car::OnEngineStart() {
    OnEngineStartSound();
    // The engine counts as started only when this delay ends; until then
    // isEngineStartProcessRunning keeps UpdateSpeed from moving the car.
    Delay(settings ? settings->engineTimeStart : FallbackSettings().engineTimeStart,
          [this] { OnEngineStarted(); });
    engineStartSequence = Sequence();
}

void Car::StartEngineInstant() {
    OnEngineStarted();
}

void Car::OnEngineStarted() {
    isEngineStopProcessRunning = false;
    isEngineStarted = true;
    isEngineStartProcessRunning = false;
    OnEngineStartedSound();
    OnEngineStartedParticles();
}

void Car::StopEngine() {
    if (isEngineStartProcessRunning || isEngineStopProcessRunning || !isEngineStarted)
        return;
    // isEngineStarted stays true until OnEngineStopped, but this flag already ends propulsion and
    // braking in UpdateSpeed.
    isEngineStopProcessRunning = true;
    KillEngineSequences();
    OnEngineStop();
    OnEngineStopParticles();
    OnEngineStopAnimation();
}

void Car::OnEngineStop() {
    OnEngineStopSound();
    Delay(settings ? settings->engineTimeStop : FallbackSettings().engineTimeStop,
          [this] { OnEngineStopped(); });
    engineStopSequence = Sequence();
}

void Car::OnEngineStopped() {
    isEngineStarted = isEngineStartProcessRunning = isEngineStopProcessRunning = false;
    OnEngineStoppedSound();
    OnEngineStoppedParticles();
}

// Throttle and brakes ----------------------------------------------------------------------------

void Car::EnableAcceleration() {
    // Only records the intent; the push itself comes from UpdateSpeed, and only with the engine
    // started and all wheels grounded.
    isAccelerationEnabled = true;
    OnAccelerationEnabledParticles();
}

void Car::DisableAcceleration() {
    isAccelerationEnabled = false;
    OnAccelerationDisabledParticles();
}

void Car::EnableBrakes(bool isAutomaticDisable) {
    // A second call while the brakes are on changes nothing, not even whether they release by
    // themselves. To change that, call DisableBrakes first, as InstantStop does.
    if (isBrakesEnabled)
        return;
    isBrakesEnabled = true;
    isAutomaticBrakesDisable = isAutomaticDisable;
    const float torque = settings ? settings->brakeTorque : FallbackSettings().brakeTorque;
    for (Wheel* wheel : wheels) {
        if (!wheel->collider)
            continue;
        // Every wheel with a collider loses its motor torque and gets a token brake torque of 1;
        // the brakeable ones then have it replaced by the full torque from the settings.
        wheel->collider->SetBrakeTorque(1);
        wheel->collider->SetMotorTorque(0);
        if (wheel->isBrakeable)
            wheel->collider->SetBrakeTorque(torque);
    }
    OnBrakesEnabledSound();
}

void Car::DisableBrakes() {
    if (!isBrakesEnabled)
        return;
    isBrakesEnabled = false;
    for (Wheel* wheel : wheels) {
        if (!wheel->collider)
            continue;
        wheel->collider->SetBrakeTorque(0);
        wheel->collider->SetMotorTorque(0.0001f);
    }
    OnBrakesDisabledSound();
}

void Car::UpdateBrakes() {
    // Automatic brakes let go once the car rolls backwards; at a speed of exactly 0 they stay on.
    if (isBrakesEnabled && isAutomaticBrakesDisable && GetCurrentSpeed() < 0)
        DisableBrakes();
}

void Car::InstantStop() {
    // A forward speed of 0 sets the whole velocity to zero, so sideways and vertical motion end as
    // well.
    SetCurrentSpeed(0);
    DisableAcceleration();
    // Releasing first makes the next call take effect even if the brakes were already on with
    // automatic release. They then hold until DisableBrakes is called.
    DisableBrakes();
    EnableBrakes(false);
}

void Car::SetTutorialSettings() {
    if (!body)
        return;
    // The value is used directly as a forward speed, not added over time. Without settings the car
    // is stopped instead.
    body->SetVelocity(GetTransform().Forward() * (settings ? settings->tutorialAcceleration : 0.0f));
    body->SetDrag(0);
}

// Steering ---------------------------------------------------------------------------------------

float Car::AngleLerp(float current, float target, float t) {
    // Brings the difference into (-180, 180]. From 10 to 350 it is 340, which becomes -20, so half
    // way gives 0. The result is not wrapped: from 350 to 10 the difference is +20 and half way
    // gives 360.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0)
        d += 360.0f;
    if (d > 180.0f)
        d -= 360.0f;
    return current + d * std::clamp(t, 0.0f, 1.0f);
}

void Car::SetSteering(float steering) {
    const float lerp = settings ? settings->steeringLerp : FallbackSettings().steeringLerp;
    // Moves a fixed share of the way on each call, whatever the time between calls, so the feel
    // depends on how often it is called. With a lerp of 0.5 and a target of 350, the angle goes
    // from 0 to -5, then to -7.5.
    currentSteering = std::clamp(AngleLerp(currentSteering, steering, lerp), -maxSteering, maxSteering);
    for (Wheel* wheel : GetSteeringWheels())
        if (wheel->collider)
            wheel->collider->SetSteerAngle(currentSteering);
}

void Car::SetSteeringForce(float steering) {
    // Takes the angle as given, with neither smoothing nor the limit of 30 degrees; the next
    // SetSteering starts from it and clamps again.
    currentSteering = steering;
    for (Wheel* wheel : GetSteeringWheels())
        if (wheel->collider)
            wheel->collider->SetSteerAngle(currentSteering);
}

// Speed ------------------------------------------------------------------------------------------

float Car::GetCurrentSpeed() const {
    if (!body)
        return 0;
    // The signed part of the velocity along the car's own forward axis: negative when reversing,
    // and blind to sideways sliding and bouncing. It is measured against the world, so the motion
    // of a carrying deck is included.
    return GetTransform().InverseTransformDirection(body->Velocity()).z;
}

void Car::SetCurrentSpeed(float value) {
    if (body)
        body->SetVelocity(GetTransform().Forward() * value);
}

void Car::ApplyVelocityChange(Engine::Vector3 delta) {
    body->SetVelocity(body->Velocity() + delta);
}

float Car::GetCurrentMaxSpeed() {
    // Also stores the chosen cap in currentMaxSpeed, which GetMaxSpeed returns and
    // UpdateBodiesTilt compares against. UpdateSpeed calls this only while the car is being
    // driven, so between such calls GetMaxSpeed gives the last cap chosen.
    const CarSettings& s = settings ? *settings : FallbackSettings();
    if (isSlowBox)
        currentMaxSpeed = s.maxSpeedWhenDetectSlowBox;
    else if (isHoldBoostStarted)
        currentMaxSpeed = s.maxSpeedWhenHoldBoost;
    else if (isSand)
        currentMaxSpeed = s.maxSpeedWhenSand;
    else if (isBoosted)
        currentMaxSpeed = s.maxSpeedWhenBoost;
    else
        currentMaxSpeed = s.maxSpeed;
    return currentMaxSpeed;
}

void Car::SetDefaultMaxSpeed() {
    currentMaxSpeed = (settings ? *settings : FallbackSettings()).maxSpeed;
}

// Sand outranks hold boost here, unlike the speed cap.
float Car::GetCurrentAcceleration() const {
    // A slow box has no acceleration of its own; it changes only the cap.
    const CarSettings& s = settings ? *settings : FallbackSettings();
    if (isSand)
        return s.accelerationWhenSand;
    if (isHoldBoostStarted)
        return s.accelerationWhenHoldBoost;
    if (isBoosted)
        return s.accelerationWhenBoost;
    return s.acceleration;
}

// The car's forward direction laid onto the ground its wheels stand on (the mean of their contact
// normals). Speed is added and removed along it: a body that pitches on its springs must not push
// itself into the road or lift off it, on the flat, on ramps and in loops alike.
Engine::Vector3 Car::RoadForward() const {
    const Engine::Vector3 forward = GetTransform().Forward();
    Engine::Vector3 normal;
    for (const Wheel* wheel : wheels) {
        Engine::WheelHit hit;
        if (wheel->collider && wheel->collider->GetGroundHit(hit))
            normal = normal + hit.normal;
    }
    // No contact, or normals that cancel out, leaves no ground plane to project on, so the car's
    // own forward is used.
    if (normal.SqrMagnitude() < 1e-6f)
        return forward;
    normal = normal.Normalized();
    // Removes the part of forward that points along the normal. On flat ground with normal (0, 1,
    // 0), a nose-up forward of (0, 0.1, 0.995) becomes (0, 0, 0.995), then (0, 0, 1) once
    // normalised.
    const Engine::Vector3 along = forward - normal * Engine::Vector3::Dot(forward, normal);
    return along.SqrMagnitude() < 1e-6f ? forward : along.Normalized();
}

void Car::UpdateSpeed() {
    if (isEngineStartProcessRunning || isEngineStopProcessRunning)
        return;
    const CarSettings& s = settings ? *settings : FallbackSettings();
    const Engine::Vector3 forward = RoadForward();
    const bool inLoop = Loop::IsCarInLoop(this);
    if (isEngineStarted && IsAllWheelsGrounded() && isAccelerationEnabled) {
        const float v = GetCurrentSpeed();
        // The driver's factor scales both the cap and the acceleration; a car without a driver
        // uses 1.
        const float f = character ? character->GetSpeedFactor() : 1.0f;
        const float cap = f * GetCurrentMaxSpeed();
        bool changed = false;
        // The gain is not trimmed to the cap. On flat ground with a cap of 10 and an acceleration
        // of 0.3, a speed of 9.9 becomes 10.2, and the next step adds nothing. In a slow box that
        // next step takes off 0.15 instead. Elsewhere, outside loops, a car above its cap is not
        // slowed by this branch.
        if (v < (inLoop ? std::min(cap, Loop::carSpeed) : cap)) {
            ApplyVelocityChange(forward * (GetCurrentAcceleration() * f));
            changed = true;
        } else if (isSlowBox || inLoop) {
            // Slowed towards the slow box's cap (in a loop, the lower of the car's and the loop's)
            // at half the acceleration rate.
            ApplyVelocityChange(forward * (-GetCurrentAcceleration() * f * 0.5f));
            changed = true;
        }
        // Drag stays on the body until it is next written, so it is updated only when the speed
        // was changed here. With steering at -30 and a factor of 0.01 it becomes 0.3.
        if (changed)
            body->SetDrag(std::fabs(currentSteering) * s.steeringSpeedFactor);
    }
    // A loop is no bend to scrub speed in: the steering there only holds the lane across the
    // loop's sideways step, and the drag it left (kept while the car coasts) took a third of the
    // speed a second on the climb.
    if (inLoop)
        body->SetDrag(0);
    // Braking slows the car against what it stands on, so a moving deck still carries it.
    if (isBrakesEnabled && IsAllWheelsGrounded() &&
        GetCurrentSpeed() - Engine::Vector3::Dot(GroundVelocity(wheels), GetTransform().Forward()) > s.brake)
        ApplyVelocityChange(forward * -s.brake);
}

// Mass, down force, tilt -------------------------------------------------------------------------

void Car::UpdateMass() {
    const CarSettings& s = settings ? *settings : FallbackSettings();
    Engine::Vector3 c = s.massCenter;
    // Brakes are tested second and so win when both are on. With even one wheel off the ground,
    // the neutral centre is used.
    if (IsAllWheelsGrounded()) {
        if (isAccelerationEnabled)
            c = s.massCenterAcceleration;
        if (isBrakesEnabled)
            c = s.massCenterBrakes;
    }
    currentMassCenter = c;
    body->SetCenterOfMass(c);
}

float Car::GetCurrentDownForce() const {
    // Precedence is lift, hold boost, boost, normal. A boost counts only while the throttle is on;
    // a coasting boosted car gets the normal down force.
    const CarSettings& s = settings ? *settings : FallbackSettings();
    if (isOnLift)
        return liftType == LiftType::Vertical ? s.downForceWhenVerticalLift : s.downForceWhenHorizontalLift;
    if (isHoldBoostStarted)
        return s.downForceWhenHoldBoost;
    if (isBoosted && isAccelerationEnabled)
        return s.downForceWhenBoost;
    return s.downForce;
}

// The speed counted is the body's along the road (its velocity less the part along the car's up):
// a car bouncing on its springs must not be pushed down by its own bounce, which would feed it;
// and a car standing still gets none, so its body may come to rest. It pulls to the world's down,
// except in a loop, where it presses along the car's own down onto the road turning over under
// it: pulled to the world's down there, a car climbing the loop was braked by it and one upside
// down at the top was pulled off the road.
void Car::UpdateDownForce() {
    const Engine::Vector3 v = body->Velocity(), up = GetTransform().Up();
    // Sideways sliding counts as well as forward motion. With velocity (0, -2, 10) and up (0, 1,
    // 0) the bounce of -2 drops out and the speed is 10, so a down force setting of 3 gives a
    // force of 30.
    const float speed = (v - up * Engine::Vector3::Dot(v, up)).Magnitude();
    const float force = speed > standingSpeed ? GetCurrentDownForce() * speed : 0.0f;
    if (force == 0)
        return;
    const Engine::Vector3 down =
        Loop::IsCarInLoop(this) ? body->Rotation() * Engine::Vector3::Down() : Engine::Vector3::Down();
    body->AddForce(down * force, Engine::ForceMode::Force);
}

void Car::UpdateBodiesTilt() {
    const CarSettings& s = settings ? *settings : FallbackSettings();
    const float dt = Engine::Time::FixedDeltaTime();
    const float v = GetCurrentSpeed();
    float t;
    // The body leans only while its speed is more than maxSpeedDeltaStopBodiesTilt from the stored
    // cap; near the cap, or when tilting is switched off, it eases back to level.
    if (canUpdateBodiesTilt && std::fabs(v - GetMaxSpeed()) > maxSpeedDeltaStopBodiesTilt) {
        // The target is opposite in sign to the speed change of this step. With a coefficient of
        // 2, a speed going from 10 to 10.5 gives a target of -1; at a step of 0.02 s the lerp
        // share is 0.06, so a level body moves to -0.06 degrees.
        t = Engine::Mathf::Lerp(bodiesTilt, -(s.bodiesTiltCoefficient * (v - previousSpeed)),
                                dt * bodiesTiltLerp);
        bodiesTilt = t;
        t = std::clamp(t, -s.maxBodiesTilt, s.maxBodiesTilt);
    } else {
        t = Engine::Mathf::Lerp(bodiesTilt, 0, dt * bodiesTiltLerp);
    }
    bodiesTilt = t;
    if (bodies)
        bodies->GetTransform().SetLocalEulerAngles({t, 0, 0});
    // Stored in every step, whichever branch ran, so the next difference covers exactly one step.
    previousSpeed = v;
}

// Pointer marker ---------------------------------------------------------------------------------

void Car::SetPointerPosition(Engine::Vector3 position) {
    if (cube)
        cube->GetTransform().SetPosition(position);
}

void Car::EnablePointer() {
    // The marker is optional. Only its renderer is switched, so SetPointerPosition can still move
    // it while hidden.
    if (!cube)
        return;
    if (auto* renderer = cube->GetComponent<Engine::MeshRenderer>())
        renderer->SetEnabled(true);
}

void Car::DisablePointer() {
    if (!cube)
        return;
    if (auto* renderer = cube->GetComponent<Engine::MeshRenderer>())
        renderer->SetEnabled(false);
}

// Wheels -----------------------------------------------------------------------------------------

bool Car::IsAnyWheelGrounded() const {
    return std::any_of(wheels.begin(), wheels.end(), [](const Wheel* w) { return w->IsGrounded(); });
}

bool Car::IsAllWheelsGrounded() const {
    // True for a car with no wheels, for which IsAllWheelsUngrounded is true as well, while
    // IsAnyWheelGrounded is false.
    return std::all_of(wheels.begin(), wheels.end(), [](const Wheel* w) { return w->IsGrounded(); });
}

bool Car::IsAllWheelsUngrounded() const {
    return std::none_of(wheels.begin(), wheels.end(), [](const Wheel* w) { return w->IsGrounded(); });
}

bool Car::IsAnyBrakeableWheelGrounded() const {
    for (const Wheel* w : GetBrakeableWheels())
        if (w->IsGrounded())
            return true;
    return false;
}

void Car::SaveWheelsForwardFriction() {
    // Save before changing the friction: a save made after a Change call overwrites the original
    // curves with the changed ones. Wheels without a collider keep their earlier entry.
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]->collider)
            wheelsSavedForwardFriction[i] = wheels[i]->collider->ForwardFriction();
}

void Car::SaveWheelsSidewaysFriction() {
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]->collider)
            wheelsSavedSidewaysFriction[i] = wheels[i]->collider->SidewaysFriction();
}

void Car::RestoreSavedWheelsForwardFriction() {
    // Writes back whatever is stored, so without an earlier save the wheels receive the default
    // curves set by OnCreateWheels.
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]->collider)
            wheels[i]->collider->SetForwardFriction(wheelsSavedForwardFriction[i]);
}

void Car::RestoreSavedWheelsSidewaysFriction() {
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]->collider)
            wheels[i]->collider->SetSidewaysFriction(wheelsSavedSidewaysFriction[i]);
}

void Car::ChangeWheelsForwardFriction(const Engine::WheelFrictionCurve& curve) {
    // Gives every wheel the same curve and leaves the saved ones alone, so differences between
    // wheels come back on restore.
    for (Wheel* wheel : wheels)
        if (wheel->collider)
            wheel->collider->SetForwardFriction(curve);
}

void Car::ChangeWheelsSidewaysFriction(const Engine::WheelFrictionCurve& curve) {
    for (Wheel* wheel : wheels)
        if (wheel->collider)
            wheel->collider->SetSidewaysFriction(curve);
}

Engine::WheelFrictionCurve Car::GetSavedWheelForwardFriction() const {
    // The first wheel stands for the whole car; with no wheels the result is a default curve.
    return wheelsSavedForwardFriction.empty() ? Engine::WheelFrictionCurve{} : wheelsSavedForwardFriction[0];
}

Engine::WheelFrictionCurve Car::GetSavedWheelSidewaysFriction() const {
    return wheelsSavedSidewaysFriction.empty() ? Engine::WheelFrictionCurve{}
                                               : wheelsSavedSidewaysFriction[0];
}

}  // namespace Tolvar::Application::Entities
