// The car's particle hooks: exhaust smoke, speed lines, boost flame, crash, hold-boost burst,
// launch effects, and the sand and ice sprays of the powered wheels; the smoke and boost switch
// the skin tube's particles with the car's own. A missing particle is
// skipped. None of it changes the car's motion.
#include "engine/core/scene_object.h"
#include "game/entities/car/car.h"
#include "game/entities/particle.h"
#include "game/entities/particles/car_tube_particles_controller.h"

namespace Tolvar::Application::Entities {

namespace {
void Emit(Particle* particle, bool on) {
    if (particle)
        particle->SetEmission(on);
}

// The tube a skin mounts on the car, if any (looked up each time: skins change the tube).
CarTubeParticlesController* Tube(const Car& car) {
    return car.Object().GetComponentInChildren<CarTubeParticlesController>(true);
}
}  // namespace

void Car::OnCreateParticles() {
    for (Particle* p : {smoke, speed, boost, crash, holdBoost}) Emit(p, false);
    for (Particle* p : launch) Emit(p, false);
    for (Wheel* wheel : wheels) wheel->InitParticles();
    for (Wheel* wheel : GetPoweredWheels()) wheel->DisableParticlesEmission();
}

void Car::SetSmokeEmission(bool enable) {
    Emit(smoke, enable);
    if (CarTubeParticlesController* tube = Tube(*this))
        tube->SetSmokeEmission(enable);
}

void Car::SetBoostEmission(bool enable) {
    Emit(boost, enable);
    if (CarTubeParticlesController* tube = Tube(*this))
        tube->SetBoostEmission(enable);
}

void Car::OnEngineStartedParticles() {
    if (!isLaunched)
        SetSmokeEmission(true);
}

void Car::OnEngineStopParticles() {
    SetSmokeEmission(false);
}

void Car::OnEnterBoostParticles() {
    Emit(speed, true);
    if (isAccelerationEnabled) {
        SetSmokeEmission(false);
        SetBoostEmission(true);
    }
}

void Car::OnExitBoostParticles() {
    Emit(speed, false);
    SetSmokeEmission(true);
    SetBoostEmission(false);
}

void Car::OnEnterLaunchParticles() {
    Emit(speed, true);
    SetSmokeEmission(false);
    for (Particle* p : launch) Emit(p, true);
}

void Car::OnExitLaunchParticles() {
    SetSmokeEmission(true);
    Emit(speed, false);
    for (Particle* p : launch) Emit(p, false);
}

void Car::OnEnterHoldBoostParticles() {
    if (holdBoost) {
        holdBoost->SetEmission(true);
        Particle* burst = holdBoost;
        holdBoost->Delay(0.7f, [burst] { burst->SetEmission(false); });
        holdBoost->Sequence();
    }
    OnEnterLaunchParticles();
}

void Car::OnExitHoldBoostParticles() {
    Emit(holdBoost, false);
    OnExitLaunchParticles();
}

void Car::OnAccelerationEnabledParticles() {
    if (!isEngineStarted || isEngineStartProcessRunning || isEngineStopProcessRunning || isLaunched)
        return;
    SetSmokeEmission(!isBoosted);
    SetBoostEmission(isBoosted);
}

void Car::OnAccelerationDisabledParticles() {
    if (isEngineStartProcessRunning || isEngineStopProcessRunning || isLaunched)
        return;
    SetBoostEmission(false);
    if (isEngineStarted)
        SetSmokeEmission(true);
}

void Car::OnCrashParticles() {
    Emit(crash, true);
}

void Car::OnEnterParticles(Wheel::ParticleType type) {
    for (Wheel* wheel : GetPoweredWheels()) wheel->EnableParticle(type);
}

void Car::OnExitParticles(Wheel::ParticleType type) {
    for (Wheel* wheel : GetPoweredWheels()) wheel->DisableParticle(type);
}

}  // namespace Tolvar::Application::Entities
