/*
 * Starts the particle systems of one effect list in list order and passes over null entries, so a
 * slot may stay unfilled.
 */
#include "game/entities/skins/car_skin_particle_controller.h"

#include "engine/render/particle_system.h"

namespace Tolvar::Application::Entities {

void CarSkinParticleController::Play(const std::vector<Engine::ParticleSystem*>& systems) {
    for (Engine::ParticleSystem* system : systems)
        if (system)
            system->Play();
}

}  // namespace Tolvar::Application::Entities
