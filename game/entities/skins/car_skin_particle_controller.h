#pragma once
// The show car's upgrade effects in the store: one set of particle systems per upgrade group,
// each started when that group goes up a level.
#include <vector>

#include "engine/core/component.h"
#include "game/entities/particle.h"

namespace Engine {
class ParticleSystem;
}

namespace Tolvar::Application::Entities {

class CarSkinParticleController : public Engine::Component {
public:
    std::vector<Engine::ParticleSystem*> wheelsParticles;
    std::vector<Engine::ParticleSystem*> bumperParticles;
    std::vector<Engine::ParticleSystem*> glassParticles;
    std::vector<Engine::ParticleSystem*> tubeParticles;

    void PlayWheelEffect() { Play(wheelsParticles); }
    void PlayBumpersEffect() { Play(bumperParticles); }
    void PlayGlassEffect() { Play(glassParticles); }
    void PlayTubeEffect() { Play(tubeParticles); }

private:
    static void Play(const std::vector<Engine::ParticleSystem*>& systems);
};

// The particle kinds of the upgrade effects: pools and templates of their own, no behaviour.
class ParticleUpgradeWheel : public Particle {};
class ParticleUpgradeBumper : public Particle {};
class ParticleUpgradeBumperCar9 : public Particle {};
class ParticleUpgradeGlass : public Particle {};
class ParticleUpgradeTube : public Particle {};

}  // namespace Tolvar::Application::Entities
