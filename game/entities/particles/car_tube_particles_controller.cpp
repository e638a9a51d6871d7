/*
 * Switches two lists of particles, smoke and boost, as groups: both setters share a helper that
 * skips null entries and calls the virtual SetEmission, so a kind's own override still runs.
 */
#include "game/entities/particles/car_tube_particles_controller.h"

#include "game/entities/particle.h"

namespace Tolvar::Application::Entities {

namespace {
void SetAll(const std::vector<Particle*>& particles, bool enable) {
    for (Particle* p : particles)
        if (p)
            p->SetEmission(enable);
}
}  // namespace

void CarTubeParticlesController::OnCreate() {
    SetSmokeEmission(false);
    SetBoostEmission(false);
}

void CarTubeParticlesController::SetSmokeEmission(bool enable) {
    SetAll(smokeParticles, enable);
}

void CarTubeParticlesController::SetBoostEmission(bool enable) {
    SetAll(boostParticles, enable);
}

}  // namespace Tolvar::Application::Entities
