/*
 * Runs a wheel's physics step: FixedUpdate reads one ground hit and passes it to the road, stand
 * type and trail steps, with the visual's pose updated before the trail point is taken from it.
 * The stand type and the trail's traicng flag carry state between steps. OnCreate must find the
 * car and add the trail before this can work, and OnDestroy removes that trail again.
 */
#include "game/entities/car/wheel.h"

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/entities/car/car.h"
#include "game/entities/car/tered_trail_renderer.h"
#include "game/entities/dynamic_platform.h"
#include "game/entities/particle.h"
#include "game/generation/block_info.h"

namespace Tolvar::Application::Entities {

void Wheel::OnCreate() {
    Node::OnCreate();
    car = Object().GetComponentInParent<Car>(true);
    transformLocalPosition = GetTransform().LocalPosition();
    transformLocalRotation = GetTransform().LocalRotation();
    defaultSidewaysFriction = collider ? collider->SidewaysFriction().extremumValue : 1.0f;
    // Added anew at each creation and removed in OnDestroy, so a reused wheel does not gather
    // several.
    trail = &Object().AddComponent<TeredTrailRenderer>();
    roadLayer = Engine::Layers::NameToLayer(Car::layerRoadName);
    isWasGroundedBefore = false;
    currentRoadCollider = nullptr;
    currentStandType = WheelStandsType::Air;
}

void Wheel::OnDestroy() {
    Node::OnDestroy();
    // The laid segments stay in the world until their holders go back to their pool.
    if (trail)
        Object().GetScene().Destroy(*trail);
    trail = nullptr;
}

// Sends leftover segments back to their pool when the wheel is enabled again; an enable that comes
// before OnCreate has no trail yet.
void Wheel::OnEnable() {
    Node::OnEnable();
    if (trail)
        trail->Clear();
}

void Wheel::FixedUpdate() {
    // The helpers below use collider and car unchecked and rely on this test.
    if (!isCreated || !collider || !car)
        return;
    Engine::WheelHit hit;
    if (collider->GetGroundHit(hit)) {
        UpdateRoad(hit);
        UpdateWheelStadsType(hit);
    } else {
        // Without contact the trail step must not see a half-filled hit; PlatformOf then gets a
        // null collider and returns null.
        hit = {};
    }
    UpdateTransform();
    UpdateGrounded();
    UpdateParticles();
    UpdateTrails(hit);
}

void Wheel::UpdateTransform() {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    collider->GetWorldPose(position, rotation);
    // The wheel's rotation at creation is applied on top of the collider's, so a visual modelled
    // at an angle keeps it.
    GetTransform().SetPositionAndRotation(position, rotation * transformLocalRotation);
}

void Wheel::UpdateGrounded() {
    if (collider->IsGrounded()) {
        // Reports the landing once per touch-down; the flag is rearmed below when the wheel leaves
        // the ground.
        if (!isWasGroundedBefore) {
            isWasGroundedBefore = true;
            car->OnWheelGrounded();
        }
        return;
    }
    // A change to Air matches neither crossing in OnGroundTypeChanged, so no point is laid here;
    // UpdateTrails ends the mark.
    if (currentStandType != WheelStandsType::Air) {
        OnGroundTypeChanged(currentStandType, WheelStandsType::Air);
        currentStandType = WheelStandsType::Air;
    }
    isWasGroundedBefore = false;
}

void Wheel::UpdateRoad(const Engine::WheelHit& hit) {
    if (!hit.collider)
        return;
    if (isSteering && hit.collider->Layer() == roadLayer) {
        currentRoadCollider = hit.collider;
        // Road colliders belong to a block; one without is not reported.
        if (auto* block = hit.collider->Object().GetComponentInParent<Generation::BlockInfo>(true))
            car->OnWheelEnteredRoadBlock(*block);
    }
    car->OnWheelCollision(*hit.collider);
}

Engine::Transform* Wheel::PlatformOf(const Engine::Collider* collider) {
    if (!collider)
        return nullptr;
    auto* platform = collider->Object().GetComponentInParent<IDynamicPlatform>(true);
    // The platform is found through an interface, so a cross-cast is needed to reach its
    // transform; a null platform stays null.
    auto* component = dynamic_cast<Engine::Component*>(platform);
    return component ? &component->GetTransform() : nullptr;
}

void Wheel::UpdateWheelStadsType(const Engine::WheelHit& hit) {
    // Contact with another layer leaves the previous stand type in force while the wheel stays
    // grounded.
    if (!hit.collider || hit.collider->Layer() != roadLayer)
        return;
    ChangeWheelStandsType(PlatformOf(hit.collider) ? WheelStandsType::DynamicPlatform
                                                   : WheelStandsType::StaticPlatform);
}

void Wheel::ChangeWheelStandsType(WheelStandsType type) {
    if (type == currentStandType)
        return;
    OnGroundTypeChanged(currentStandType, type);
    currentStandType = type;
}

void Wheel::OnGroundTypeChanged(WheelStandsType previous, WheelStandsType current) {
    if (!trail || !trail->traicng)
        return;
    // Takes a fresh hit because the callers pass only the two types.
    Engine::WheelHit hit;
    if (!collider->GetGroundHit(hit))
        hit = {};
    using T = WheelStandsType;
    // The same point is offered to the old segment and then to the new one, so the two ribbons can
    // meet at the crossing. Swapping Finish and the first update would drop the old segment's last
    // point, as UpdatePoint ignores points once traicng is off.
    if (previous == T::DynamicPlatform && current == T::StaticPlatform) {
        UpdateTrailPoint(hit);
        trail->Finish();
        trail->Begin(nullptr);
        UpdateTrailPoint(hit);
    } else if (previous == T::StaticPlatform && current == T::DynamicPlatform) {
        UpdateTrailPoint(hit);
        trail->Finish();
        trail->Begin(PlatformOf(hit.collider));
        UpdateTrailPoint(hit);
    }
}

// The start speed is tested only while no mark is being laid. Braking at 12 begins one, and it
// goes on at 5 with the brakes held; braking first at 5, or at exactly 10, begins none.
void Wheel::UpdateTrails(const Engine::WheelHit& hit) {
    if (!isBrakeable || !trail)
        return;
    const bool grounded = collider->IsGrounded();
    if (grounded && trail->traicng) {
        UpdateTrailPoint(hit);
        // Tested after the point is laid, so the mark reaches the place where the brakes were
        // released.
        if (collider->BrakeTorque() <= 0)
            trail->Finish();
    } else if (grounded && collider->BrakeTorque() > 0 && car->GetCurrentSpeed() > trailStartSpeed) {
        trail->Begin(PlatformOf(hit.collider));
        UpdateTrailPoint(hit);
    } else if (!grounded && trail->traicng) {
        trail->Finish();
    }
}

void Wheel::UpdateTrailPoint(const Engine::WheelHit& hit) {
    const Engine::Transform& carTransform = car->GetTransform();
    const Engine::Vector3 forward = carTransform.Forward();
    // The point lies 0.3 below the wheel's position in world height and 0.2 ahead along the car's
    // forward axis, not the wheel's, which turns as it rolls.
    const Engine::Vector3 position =
        GetTransform().Position() + Engine::Vector3{0, -trailPointDrop, 0} + forward * trailPointAhead;
    // On flat ground: the car's sideways axis.
    const Engine::Vector3 tangent =
        Engine::Quaternion::Euler(0, carTransform.EulerAngles().y, 90) * hit.normal;
    // Opacity follows speed: 4 gives 0.4, and 10 or more ends at 1 after UpdatePoint's clamp, so a
    // mark fades as the car slows.
    trail->UpdatePoint(position, tangent, car->GetCurrentSpeed() * trailAlphaPerSpeed);
}

void Wheel::SetSidewaysFriction(float extremumValue) {
    if (!collider)
        return;
    // The curve is copied, changed and set back, so its other values survive.
    Engine::WheelFrictionCurve curve = collider->SidewaysFriction();
    curve.extremumValue = extremumValue;
    collider->SetSidewaysFriction(curve);
}

void Wheel::SetDefaultSidewaysFriction() {
    SetSidewaysFriction(defaultSidewaysFriction);
}

// Until this runs both slots hold None and null, and the particle methods do nothing. An unset
// sand or ice stays null in its slot and is skipped as well.
void Wheel::InitParticles() {
    particles = {std::pair<ParticleType, Particle*>{ParticleType::Sand, sand},
                 std::pair<ParticleType, Particle*>{ParticleType::Ice, ice}};
}

Particle* Wheel::ParticleOf(ParticleType type) const {
    for (const auto& [key, particle] : particles)
        if (key == type)
            return particle;
    return nullptr;
}

void Wheel::EnableParticle(ParticleType type) {
    if (Particle* p = ParticleOf(type))
        p->EnableEmission();
}

void Wheel::DisableParticle(ParticleType type) {
    if (Particle* p = ParticleOf(type))
        p->DisableEmission();
}

void Wheel::DisableParticlesEmission() {
    for (const auto& [key, particle] : particles)
        if (particle)
            particle->DisableEmission();
}

// Copies the wheel's local position, so a spray lines up with the wheel only when both share a
// parent.
void Wheel::UpdateParticles() {
    const Engine::Vector3 local = GetTransform().LocalPosition();
    for (const auto& [key, particle] : particles)
        if (particle)
            particle->GetTransform().SetLocalPosition({local.x, local.y + particleOffset, local.z});
}

}  // namespace Tolvar::Application::Entities
