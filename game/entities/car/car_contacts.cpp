// The car's reactions to the track: trigger volumes (surfaces, scenario stops, slow boxes, the
// launch end), collisions and crashes, and the block the car is on.
#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "framework/managers/settings_manager.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/character.h"
#include "game/entities/characters/player.h"
#include "game/entities/mechanisms/explosion_barier.h"
#include "game/entities/mechanisms/loop.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/control_manager.h"
#include "game/managers/hold_boost_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/states_manager.h"
#include "game/settings/application.h"

namespace Tolvar::Application::Entities {

namespace {

// Tests use the layer of the object that holds the collider, not that of its parents.
int LayerOf(const Engine::Collider& collider) {
    return collider.Object().Layer();
}

}  // namespace

// The settings are looked up on the first call and the pointer is kept, so later calls cost one
// null test. A settings object replaced after that would not be noticed here.
const Settings::Application& Car::Tuning() {
    if (!tuning)
        tuning = &::Tolvar::Managers::SettingsManager::GetSettings<Settings::Application>();
    return *tuning;
}

// Triggers ---------------------------------------------------------------------------------------

void Car::OnTriggerEnter(Engine::Collider& other) {
    if (!IsActiveAndEnabled())
        return;
    // Handlers may throw: OnEnterBoost does so when a boost is already running. The catch logs it,
    // but whatever HandleTriggerEnter had still to test for this collider is skipped.
    try {
        HandleTriggerEnter(other);
    } catch (const std::exception& error) {
        // The trigger's handling ends here; the drive goes on.
        Engine::Log::Error(Object().Name(), ": trigger ", other.Object().Name(), ": ", error.what());
    }
}

// The tests are separate ifs, not a chain, because one object can match by layer and by tag at
// once. Their order matters only when one throws, since the later ones then do not run.
void Car::HandleTriggerEnter(Engine::Collider& other) {
    const int layer = LayerOf(other);
    const Engine::SceneObject& object = other.Object();
    if (layer == layers.boost)
        EnterBoostPad(other);
    if (layer == layers.sand)
        OnEnterSand();
    if (layer == layers.ice)
        OnEnterIce();
    // Removers clear the traffic out of its lane; the user's driver, steering into that lane near
    // one, must not vanish with it (an invisible box would lose the level).
    if (layer == layers.remover && character && !character->IsUser())
        character->Destroy();
    if (layer == layers.scenario)
        OnEnterScenario(other);
    if (object.CompareTag(slowBoxEnterTagName))
        OnEnterSlowBox();
    if (object.CompareTag(slowBoxExitTagName))
        OnExitSlowBox();
    // During a hold boost other cars are thrown from here, while OnCollisionEnter leaves out its
    // crash branch for them under the same flag.
    if (isHoldBoostStarted && IsCharacterLayer(layer))
        ThrowCar(other);
    if (object.CompareTag(finishLaunchTriggerTagName))
        OnExitLaunch();
}

// Only the boost, sand, ice and scenario layers have a leaving side. The slow box ends through a
// second trigger with its own tag, handled on entering.
void Car::OnTriggerExit(Engine::Collider& other) {
    if (!IsActiveAndEnabled())
        return;
    const int layer = LayerOf(other);
    if (layer == layers.boost)
        ExitBoostPad(other);
    if (layer == layers.sand)
        OnExitSand();
    if (layer == layers.ice)
        OnExitIce();
    if (layer == layers.scenario)
        OnExitScenario();
}

// Surfaces ---------------------------------------------------------------------------------------

void Car::OnEnterBoost() {
    // A launch sets isBoosted too, so a pad touched during a launch is refused here as well as a
    // second pad during a boost.
    if (isBoosted)
        throw std::logic_error("Boost already has been started");
    isBoosted = true;
    OnEnterBoostParticles();
    OnEnterBoostAudio();
    Events::PlayerCollisionWithBoost.Call();
}

// Counts the car's colliders on one pad so that the boost starts once and ends once. With two
// colliders, the first starts the boost and sets the count to 1, the second makes it 2; on
// leaving, the count falls to 1 and the boost goes on, then to 0 and ExitBoostPad ends it.
void Car::EnterBoostPad(const Engine::Collider& pad) {
    if (&pad == boostPad && isBoosted) {
        ++boostPadColliders;  // another of the car's colliders on the same pad
        return;
    }
    // Must come before the two assignments: if it throws, the pad being tracked and its count stay
    // as they were.
    OnEnterBoost();
    boostPad = &pad;
    boostPadColliders = 1;
}

void Car::ExitBoostPad(const Engine::Collider& pad) {
    // The count is lowered only when the pad is the tracked one, as the address test comes first
    // and short-circuits.
    if (&pad == boostPad && --boostPadColliders > 0)
        return;
    boostPad = nullptr;
    boostPadColliders = 0;
    OnExitBoost();
}

void Car::OnExitBoost() {
    isBoosted = false;
    OnExitBoostParticles();
    OnExitBoostAudio();
}

void Car::OnEnterSand() {
    isSand = true;
    OnEnterParticles(Wheel::ParticleType::Sand);
    OnEnterSandAudio();
    // The friction is read once and set on the powered wheels only; the others keep their grip.
    // OnExitSand puts the same wheels back to their default.
    const float friction = Tuning().inSandFriction;
    for (Wheel* wheel : GetPoweredWheels()) wheel->SetSidewaysFriction(friction);
    Events::PlayerCollisionWithSand.Call();
}

void Car::OnExitSand() {
    isSand = false;
    OnExitParticles(Wheel::ParticleType::Sand);
    OnExitSandAudio();
    for (Wheel* wheel : GetPoweredWheels()) wheel->SetDefaultSidewaysFriction();
}

void Car::OnEnterIce() {
    isIce = true;
    OnEnterParticles(Wheel::ParticleType::Ice);
    // Ice has no sound hook of its own and uses the sand's, on entering and on leaving.
    OnEnterSandAudio();
    const float friction = Tuning().inIceFriction;
    for (Wheel* wheel : GetPoweredWheels()) wheel->SetSidewaysFriction(friction);
    Events::PlayerCollisionWithIce.Call();
}

void Car::OnExitIce() {
    isIce = false;
    OnExitParticles(Wheel::ParticleType::Ice);
    OnExitSandAudio();
    for (Wheel* wheel : GetPoweredWheels()) wheel->SetDefaultSidewaysFriction();
}

// Scenario stop ----------------------------------------------------------------------------------

void Car::OnEnterScenario(Engine::Collider& collider) {
    using Managers::ScenariosManager;
    if (Managers::ReviveManager::isCurrentLevelRevived || ScenariosManager::isScenarioRunning)
        return;
    // A hold boost drives straight through: the scenario is cancelled and control is never taken
    // away.
    if (Managers::HoldBoostManager::IsStarted()) {
        ScenariosManager::CancelScenario();
        return;
    }
    // The flag makes the stop start once, however many of the car's colliders enter the trigger.
    if (isCrashed || isScenarioStopRunning)
        return;
    Managers::ControlManager::DisableControl();
    isScenarioStopRunning = true;
    ScenariosManager::isScenarioStopRunning = true;
    // The scenario's type comes from the block above the trigger in the hierarchy; with no such
    // block it is None.
    auto* block = collider.Object().GetComponentInParent<Generation::ScenarioBlockInfo>(true);
    ScenariosManager::currentScenarioType = block ? block->type : ScenarioType::None;
    ScenariosManager::currentScenarioPosition = collider.GetTransform().Position();
    // Control is off from here on, so the car is set to drive itself, with UpdateScenario pulling
    // its speed towards 20.
    EnableAcceleration();
    DisableBrakes();
    Events::ScenarioStopStarted.Call();
}

void Car::OnExitScenario() {
    if (Managers::ReviveManager::isCurrentLevelRevived || Managers::HoldBoostManager::IsStarted() ||
        isCrashed || !isScenarioStopRunning)
        return;
    // Cleared on the first collider to leave, so the others return at the test above and the
    // finish event is sent once per stop.
    isScenarioStopRunning = false;
    Delay(Tuning().cameraExitScenarioTransitionTime, [] {
        // Tested when the delay ends, not when it is set: a scenario or a hold boost may have
        // begun meanwhile, and control must then stay off.
        if (!Managers::ScenariosManager::isScenarioRunning && !Managers::HoldBoostManager::IsStarted())
            Managers::ControlManager::EnableControl(true);
    });
    Sequence().SetUpdate(true);
    Events::ScenarioStopFinished.Call();
}

void Car::UpdateScenario() {
    if (!isScenarioStopRunning || Managers::ScenariosManager::isScenarioRunning || !body)
        return;
    const float step = Engine::Time::FixedDeltaTime();
    // The share of the gap to 20 closed in this step. With a step of 0.02 it is 0.025, so a speed
    // of 10 becomes 10.25; a zero step gives 0 and avoids the division.
    const float k = step > 0 ? 0.0005f / step : 0.0f;
    const Engine::Vector3 d = character ? character->GetTargetDirection() : GetTransform().Forward();
    Engine::Vector3 v = body->Velocity();
    // Only the axis of travel is changed. A direction with no x part drives z towards +20;
    // otherwise x goes towards 20 times d.x, so a negative d.x gives a negative speed.
    if (d.x == 0)
        v.z = Engine::Mathf::Lerp(v.z, 20.0f, k);
    else
        v.x = Engine::Mathf::Lerp(v.x, d.x * 20.0f, k);
    body->SetVelocity(v);
}

// Launch and hold boost --------------------------------------------------------------------------

void Car::OnGameState() {
    OnGameStateLaunch();
}

void Car::OnGameStateLaunch() {
    // A car still in its launch has control taken away again here; OnExitLaunch gives it back.
    if (isLaunched)
        Managers::ControlManager::DisableControl();
}

void Car::OnEnterLaunch() {
    if (isLaunched)
        throw std::logic_error("Launch already has been started");
    isLaunched = isBoosted = true;
    OnEnterLaunchParticles();
    OnEnterLaunchAudio();
    Events::LaunchStarted.Call();
}

// Runs on every launch-end trigger, launched or not: it gives control back.
void Car::OnExitLaunch() {
    Managers::ControlManager::EnableControl(true);
    isLaunched = isBoosted = false;
    OnExitLaunchParticles();
    OnExitLaunchAudio();
    Events::LaunchFinished.Call();
}

void Car::UpdateLaunch() {
    // Replaces the whole angular velocity on each call, so any spin about y or z is wiped while
    // the launched car is in the menu state.
    if (isLaunched && Managers::StatesManager::currentState == Managers::StatesManager::State::Menu && body)
        body->SetAngularVelocity({-0.2f, 0, 0});
}

void Car::StartHoldBoost() {
    // From here until FinishHoldBoost, touching another character's car throws that car instead of
    // crashing this one.
    isHoldBoostStarted = true;
    OnEnterHoldBoostParticles();
}

void Car::FinishHoldBoost() {
    isHoldBoostStarted = false;
    OnExitHoldBoostParticles();
}

// Collisions and crashes -------------------------------------------------------------------------

namespace {
// A loop turns the car over on purpose: its road is no roll-over while the player is in one,
// nor for any car inside a loop's trigger (a bot's too).
bool IsInLoop(const Car& car, Character* character) {
    // The cast gives null for a null character and for one that is not a Player; such cars rely on
    // the loop's own trigger test.
    const auto* player = dynamic_cast<const Player*>(character);
    return (player && player->IsInLoop()) || Loop::IsCarInLoop(&car);
}
}  // namespace

// Collisions need a driver in a running state, unlike triggers, which need only an active car. A
// car without a character never crashes through these paths.
bool Car::CanCollide() {
    return IsActiveAndEnabled() && character && character->IsInRunOrFinish1State();
}

void Car::OnCollisionEnter(const Engine::Collision& collision) {
    if (!CanCollide() || !collision.gameObject)
        return;
    const int layer = collision.gameObject->Layer();
    // The first match wins. A road contact of an upright car, or of one in a loop, falls through
    // to the later tests and normally does nothing.
    if (layer == layers.ground)
        OnCollisionWithGround();
    else if (layer == layers.road && IsCarRolledOver() && !IsInLoop(*this, character))
        OnRollOverCollision();
    else if (!isHoldBoostStarted && IsCharacterLayer(layer))
        OnCollisionWithCharacter(collision);
    else if (layer == layers.barier)
        if (auto* barier = collision.gameObject->GetComponentInParent<ExplosionBarier>(true))
            barier->Explode(GetTransform().Forward());
}

void Car::OnWheelCollision(Engine::Collider& collider) {
    if (CanCollide() && LayerOf(collider) == layers.ground)
        OnCollisionWithGround();
}

bool Car::IsCarRolledOver() const {
    const Engine::Quaternion q = GetTransform().Rotation();
    // For a turn about one axis the component is the sine of half the angle, so the limits are
    // about 89 degrees about x and 60 about z. With a heading mixed in, the angles differ. A value
    // exactly on a limit counts as rolled over.
    return !(q.x > -0.7f && q.x < 0.7f && q.z > -0.5f && q.z < 0.5f);
}

void Car::OnCollisionWithGround() {
    if (character)
        character->OnCollisionWithGround();
    OnCrash();
}

void Car::OnRollOverCollision() {
    if (character)
        character->OnCollisionWithRoad();
    OnCrash();
}

void Car::OnCollisionWithCharacter(const Engine::Collision& collision) {
    CrashFromCharacter(collision);
}

void Car::CrashFromCharacter(const Engine::Collision& collision) {
    if (character)
        character->OnCollisionWithCar();
    OnCrash();
    // The crash already stands at this point; only the push needs a body and at least one contact,
    // since GetContact(0) has nothing to read without one.
    if (!body || collision.ContactCount() == 0)
        return;
    const Engine::Vector3 n = (collision.GetContact(0).point - GetTransform().Position()).Normalized();
    // Almost all of the push is upwards: a contact straight along z gives (0, 4000, 100). The
    // height of the contact point affects only how much of n is left for x and z.
    body->AddForce({n.x * 100.0f, 4000.0f, n.z * 100.0f}, Engine::ForceMode::Impulse);
}

void Car::ThrowCar(Engine::Collider& collider) {
    Car* other = collider.Object().GetComponentInParent<Car>(true);
    // The collider may belong to this car itself or to something that is no car; neither is
    // thrown.
    if (!other || other == this || !other->body)
        return;
    const Engine::Vector3 position = GetTransform().Position();
    const Engine::Vector3 n = (collider.GetTransform().Position() - position).Normalized();
    // Applied at the point nearest this car rather than at the centre of mass, so the other car
    // can spin as well as fly. For a level n of (1, 0, 0) the impulse is (5000, 5000, 0), up and
    // away at 45 degrees.
    other->body->AddForceAtPosition({n.x * 5000.0f, 5000.0f, n.z * 5000.0f}, collider.ClosestPoint(position),
                                    Engine::ForceMode::Impulse);
}

void Car::OnCrash() {
    // Stops later scenario stops and block changes for this car. OnCrash does not test the flag
    // itself, so a further crash contact runs it again.
    isCrashed = true;
    OnCrashParticles();
    OnCrashBeep();
}

// The block the car is on ------------------------------------------------------------------------

void Car::OnWheelEnteredRoadBlock(BlockInfo& block) {
    // The index only grows: on block 5, a wheel touching block 4 or 5 changes nothing, so several
    // wheels reaching block 6 make one change and reversing makes none.
    if (isCrashed || block.blockIndex <= currentBlockIndex)
        return;
    currentBlockIndex = block.blockIndex;
    previousGroundElement = currentGroundElement;
    currentGroundElement = &block;
    // Called last, so that listeners find the index and both ground elements already updated.
    CarChangedCurrentBlock.Call();
}

}  // namespace Tolvar::Application::Entities
