/*
 * Holds three independent helpers that each act on a component of their own object: a body's
 * centre of mass, a sprite's colour and a body's extra gravity. Each does nothing while its
 * component is missing.
 */
#include "game/entities/mechanisms/track_helpers.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"

namespace Tolvar::Application::Entities {

void Trailer::Awake() {
    Entity::Awake();
    body = GetComponent<Engine::Rigidbody>();
}

void Trailer::UpdateCar() {
    // Changing massCenter has no effect on the body until this call passes it on.
    if (body)
        body->SetCenterOfMass(massCenter);
}

void FlashLight::Awake() {
    Entity::Awake();
    // A renderer assigned beforehand is kept.
    if (!spriteRenderer)
        spriteRenderer = GetComponent<Engine::SpriteRenderer>();
}

void FlashLight::SetColor(Engine::Color color) {
    if (spriteRenderer)
        spriteRenderer->color = color;
}

}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application {

void GravityScale::Awake() {
    cachedRigidbody = Object().GetComponent<Engine::Rigidbody>();
}

void GravityScale::FixedUpdate() {
    // Looks again on each physics step while there is no body, so one added after Awake is still
    // picked up.
    if (!cachedRigidbody)
        cachedRigidbody = Object().GetComponent<Engine::Rigidbody>();
    // Given as an acceleration, so the body's mass does not matter: scale 0.5 adds half the
    // world's gravity.
    if (cachedRigidbody)
        cachedRigidbody->AddForce(Engine::Physics::Gravity() * scale, Engine::ForceMode::Acceleration);
}

}  // namespace Tolvar::Application
