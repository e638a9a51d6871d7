#pragma once
// A loose piece of the level's load: its own rigid body on the "Cargo" layer, riding in the
// car's bed. While counted in the car it takes the car's horizontal velocity every physics step
// (its own vertical one, unless the car is boosted or pitched past 50 degrees), so the load keeps
// up with the car without being glued to it. Below y = -20 it removes itself. At the finish
// the manager flies it to the tube; MoveInsideTube shows it passing the glass and removes it.
//
// In a loop the bed turns over faster than its floor and walls could carry loose pieces round,
// so a loop hands the load over to the bed (HoldInBed): every physics step the piece is given
// the velocities that keep it where it lay in the bed when the car went in — still a body that
// collides, only steered. The hold ends by itself once the car is out of every loop or has
// crashed, so jumps and crashes elsewhere still throw the load out.
//
// CargoBlowable: a piece that, landing on the ground or the road faster than explosionTarget,
// flashes and after a random delay in [explosionDelayMin, explosionDelayMax] explodes (raises
// CargoExploded and removes itself) — once; later contacts are ignored.
#include "engine/core/quaternion.h"
#include "engine/render/material.h"
#include "game/entities/entity.h"

namespace Engine {
class MeshRenderer;
class Rigidbody;
struct Collision;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class Car;

class Cargo : public Entity {
public:
    static constexpr const char* finalColorPropertyName = "_FinalColor";
    static constexpr float destroyHeight = -20.0f;
    static constexpr float maxFollowPitch = 50.0f;
    static constexpr float tubeMoveTime = 0.2f;

    Engine::Rigidbody* body = nullptr;
    Engine::MeshRenderer* meshRenderer = nullptr;
    Engine::MaterialPropertyBlock mpBlock;
    bool collisionWithCarFirstTime = false;
    bool inPlayerCar = false;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnLiftActivated();
    virtual void IsInPlayerCar(bool inCar) { inPlayerCar = inCar; }
    // A white flash: after 0.2 s full white, fading to none over 0.4 s.
    virtual void AnimateColor();
    // Jumps to start, moves to finish over 0.2 s, then removes itself.
    virtual void MoveInsideTube(Engine::Vector3 start, Engine::Vector3 finish);
    // "_FinalColor" = (1, 1, 1, alpha): a white overlay, 0 for none.
    virtual void ChangeColor(float alpha);
    void Update() override;
    void FixedUpdate() override;
    virtual void UpdateVelocity();
    static float ConvertToAngle90(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }
    void OnCollisionEnter(const Engine::Collision& collision) override;
    Engine::Rigidbody* Body() const { return body; }
    // Held at its present place in the car's bed while the car is in a loop.
    void HoldInBed(const Car& car);
    bool IsHeldInBed() const { return heldInBed; }
    // Gone from the level: unsubscribed and switched off (the block takes it back at the reset).
    void Remove();

private:
    // One step of the hold; false once it has ended.
    bool FollowBed();

    bool heldInBed = false;
    Engine::Vector3 bedPosition;  // the piece's pose in the car body's space
    Engine::Quaternion bedRotation;
};

class CargoBlowable : public Cargo {
public:
    float explosionTarget = 10.0f;
    float explosionDelayMin = 0.5f;
    float explosionDelayMax = 1.0f;
    bool isBlowStarted = false;

    void OnCreate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    virtual void Explode();
};

}  // namespace Tolvar::Application::Entities
