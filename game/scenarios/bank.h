#pragma once
// The bank robbery. Its Start: the user's car stops dead where it is, its driver parked;
// the camera swings up over the bank (the scenario settings' start move, real time) while the
// rig glides to the stop; then the getaway convertible appears at the block's player spawn and
// races off, the camera is handed back to it 2.1 s later and control returns 3 s after that.
// When the camera leaves the bank, the user's parked car is put away: it stood in the lane the
// police take out of town, and the chasing police car crashed into it.
#include "game/scenarios/scenario.h"

namespace Tolvar::Application::Settings {
class Bank;
}

namespace Tolvar::Application::Entities {
class Player;
}

namespace Tolvar::Application::Scenarios {

class Bank : public Scenario {
public:
    static constexpr float rigMoveTime = 1.0f;
    static constexpr float handBackDelay = 2.1f;
    static constexpr float controlDelay = 3.0f;
    static constexpr float getawaySpeed = 30.0f;
    static constexpr float cameraReturnTime = 1.4f;
    // Road kept behind the user's car (beyond the usual cleaning distance) while the police chase.
    static constexpr float chaseRoadKept = 80.0f;

    class Start : public HostedState<Bank, Scenario::Start> {
    public:
        Engine::Vector3 savedPositionDamping;
        Engine::Vector3 savedRotationDamping;
        Entities::Player* formerDriver = nullptr;
        void OnEnter(State* previous) override;
        void SpawnPlayer();
        void HandCameraBack();
    };

    static const Settings::Bank& settings();

protected:
    void DeclareStates(StateRegistration<ScenarioState>& states) override;
};

}  // namespace Tolvar::Application::Scenarios
