#pragma once
// The visible wheel of a car, paired with its wheel collider (on another object: moving the
// visual must never move the suspension mount). Every physics step, in this order: the ground
// hit is reported to the car (a steering wheel on a "Road" collider names the block it stands
// on; every wheel names the collider, so the car can crash on "Ground") and the stand type is
// updated (static road, moving platform, air); the visual takes the collider's pose; touch-down
// is reported; the sand and ice sprays follow the wheel; skid marks are laid.
//
// Skid marks: a brakeable wheel braking on the ground above forward speed 10 starts a segment;
// it continues, at any speed, while the brakes stay on and the wheel is grounded; it ends when
// the brakes are released or the wheel lifts off. Crossing between a static road and a moving
// platform ends the segment and starts the next one at the same point, parented to the
// platform (or to the scene root), so the part on the platform rides with it.
//
// The wheel also owns the sideways grip of its collider: sand and ice lower the friction
// curve's extremum value only; the default is the value found when the wheel was created.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/physics/wheel_collider.h"
#include "framework/entities/node.h"
#include "game/entities/entity.h"
#include "game/serialization/car_records.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class Car;
class Particle;
class ParticleSand;
class ParticleIce;
class TeredTrailRenderer;

class Wheel : public ::Tolvar::Entities::Node {
public:
    enum class ParticleType : int32_t { None = 0, Sand = 1, Ice = 2 };
    enum class WheelStandsType : int32_t { Air = 0, StaticPlatform = 1, DynamicPlatform = 2 };

    static constexpr float trailStartSpeed = 10.0f;
    static constexpr float trailPointDrop = 0.3f;
    static constexpr float trailPointAhead = 0.2f;
    static constexpr float trailAlphaPerSpeed = 0.1f;

    // Stored.
    Engine::WheelCollider* collider = nullptr;
    bool isSteering = false;
    bool isPowered = false;
    bool isBrakeable = false;
    ParticleSand* sand = nullptr;
    ParticleIce* ice = nullptr;
    float particleOffset = WheelRecord::defaultParticleOffset;

    // State.
    Engine::Vector3 transformLocalPosition;
    Engine::Quaternion transformLocalRotation;
    TeredTrailRenderer* trail = nullptr;
    Car* car = nullptr;
    float defaultSidewaysFriction = 1.0f;
    bool isWasGroundedBefore = false;
    Engine::Collider* currentRoadCollider = nullptr;
    std::array<std::pair<ParticleType, Particle*>, 2> particles{};
    WheelStandsType currentStandType = WheelStandsType::Air;

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void FixedUpdate() override;

    virtual void UpdateTransform();
    virtual void UpdateGrounded();
    virtual void UpdateTrails(const Engine::WheelHit& hit);
    virtual void UpdateTrailPoint(const Engine::WheelHit& hit);
    virtual void UpdateRoad(const Engine::WheelHit& hit);
    virtual void UpdateWheelStadsType(const Engine::WheelHit& hit);
    virtual void ChangeWheelStandsType(WheelStandsType type);
    virtual void OnGroundTypeChanged(WheelStandsType previous, WheelStandsType current);
    virtual void SetSidewaysFriction(float extremumValue);
    virtual void SetDefaultSidewaysFriction();
    virtual void InitParticles();
    virtual void EnableParticle(ParticleType type);
    virtual void DisableParticle(ParticleType type);
    virtual void DisableParticlesEmission();
    virtual void UpdateParticles();

    bool IsGrounded() const { return collider && collider->IsGrounded(); }
    // The moving platform `collider` belongs to (its object's or a parent's), or nullptr.
    static Engine::Transform* PlatformOf(const Engine::Collider* collider);

private:
    Particle* ParticleOf(ParticleType type) const;
    // Layer numbers, resolved at creation.
    int roadLayer = -1;
};

// A skid mark's element kind, with no members of its own.
class WheelTrail : public Element {};

}  // namespace Tolvar::Application::Entities
