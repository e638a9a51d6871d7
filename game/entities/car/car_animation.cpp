// The visual body's idle bounce (an endless 0.18 s dip whose speed follows the engine and the
// car's speed: a standing car with its engine running bounces, a moving one does not) and the
// beep: every 0.4 s a car that may beep looks 30 units ahead for another character's car and, on
// one, flashes its headlight and sounds its horn twice.
#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/entities/car/car.h"
#include "game/settings/car_settings.h"

namespace Tolvar::Application::Entities {

namespace {
float Uniform(float min, float max) {
    return min + (max - min) * Engine::Random::Value();
}
}  // namespace

void Car::OnCreateAnimation() {
    if (!bodies)
        return;
    bodies->StopTweens(true, false);
    Engine::Transform& t = bodies->GetTransform();
    const Engine::Vector3 p = t.LocalPosition();
    t.SetLocalPosition({p.x, 0, p.z});
    bodies->MoveLocalBy(0.09f, {0, -0.05f, 0});
    bodies->MoveLocalBy(0.09f, {0, 0.05f, 0});
    bodies->Name(animationSequenceName);
    bodies->Loops();
    bodies->Sequence();
    bodies->SetTweenSpeed(animationSequenceName, 0);
}

void Car::OnEngineStartAnimation() {
    if (!bodies || !settings)
        return;
    bodies->SetTweenSpeed(animationSequenceName, 2);
    Node* b = bodies;
    const float time = settings->engineTimeStart;
    bodies->Delay(time / 3);
    bodies->Value(time * 2 / 3, 2, 1, [b](float v) { b->SetTweenSpeed(animationSequenceName, v); });
    bodies->Sequence();
}

void Car::OnEngineStopAnimation() {
    if (!bodies || !settings)
        return;
    bodies->SetTweenSpeed(animationSequenceName, 2);
    Node* b = bodies;
    const float time = settings->engineTimeStop;
    bodies->Value(time / 3, 2, 5, [b](float v) { b->SetTweenSpeed(animationSequenceName, v); });
    bodies->Value(time * 2 / 3, 5, 0, [b](float v) { b->SetTweenSpeed(animationSequenceName, v); });
    bodies->Sequence();
}

void Car::UpdateAnimations() {
    if (!bodies || isEngineStartProcessRunning || isEngineStopProcessRunning)
        return;
    if (isOnLift)
        bodies->SetTweenSpeed(animationSequenceName, 0);
    else if (isEngineStarted)
        bodies->SetTweenSpeed(animationSequenceName, std::clamp(1 - GetCurrentSpeed(), 0.0f, 1.0f));
}

void Car::OnCreateBeep() {
    isBeeping = false;
    beepTexture = nullptr;  // a horn of an earlier life of this car went back with it
    if (headlight)
        headlight->Deactivate();
    Delay(beepInterval, [this] { UpdateBeep(); });
    Loops();
    sequenceUpdate = Sequence();
}

void Car::UpdateBeep() {
    if (!settings || !settings->isBeepsAllowed || isBeeping)
        return;
    const Engine::Transform& t = GetTransform();
    const Engine::Vector3 forward = t.Forward();
    const uint32_t characters =
        Engine::Layers::GetMask("Character", "Character.Colliders", "Character.Decorations");
    if (!Engine::Physics::Raycast(t.Position() + Engine::Vector3{0, 1, 0} + forward * beepRayAhead, forward,
                                  beepRayLength, characters))
        return;
    isBeeping = true;
    Finish([this] { StartBeep(); });
    Delay(Uniform(0.05f, 0.25f));
    Finish([this] { StopBeep(); });
    Delay(0.2f);
    Finish([this] { StartBeep(); });
    Delay(Uniform(0.55f, 1.25f));
    Finish([this] { StopBeep(); });
    Delay(Uniform(0.5f, 3.0f));
    Finish([this] { isBeeping = false; });
    sequenceBeep = Sequence();
}

void Car::StartBeep() {
    if (headlight)
        headlight->Activate();
    OnBeepStartedAudio();
}

void Car::StopBeep() {
    if (headlight)
        headlight->Deactivate();
    OnBeepStoppedAudio();
}

// A crashed car never beeps again.
void Car::OnCrashBeep() {
    sequenceUpdate.Kill();
    sequenceBeep.Kill();
    sequenceUpdate = {};
    sequenceBeep = {};
    StopBeep();
}

}  // namespace Tolvar::Application::Entities
