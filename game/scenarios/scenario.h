#pragma once
// A special scenario as a small state machine: Idle until it is accepted, then Reset() enters the
// concrete scenario's Start state, which stages the hand-over from the user's car to the
// scenario's own (Bank, Monster). Its timed steps run on real time (the stop's slow motion is
// still easing back) as tweens targeted at the scenario, so Clear() (every pre-reset) ends them,
// and the characters the scenario took over or made go back to their pools there.
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/tween/tweens.h"
#include "framework/states/standalone_state_machine.h"
#include "framework/states/state.h"

namespace Tolvar::Application::Generation {
class ScenarioBlockInfo;
}

namespace Tolvar::Application::Entities {
class CameraMain;
class Character;
class Player;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Scenarios {

class Scenario;

class ScenarioState : public HostedState<Scenario> {};

class Scenario : public StandaloneStateMachine<ScenarioState> {
public:
    class Idle : public HostedState<Scenario, ScenarioState> {};
    class Start : public HostedState<Scenario, ScenarioState> {
    public:
        Generation::ScenarioBlockInfo* currentGroundElement = nullptr;
        Engine::Vector3 playerTargetDirection{0, 0, 1};
        // The block's spawns and rotation as they were at the start: the block itself may be
        // released behind the user's car before the scenario's cars come.
        struct Pose {
            Engine::Vector3 position;
            Engine::Quaternion rotation = Engine::Quaternion::Identity();
        };
        Pose playerSpawn, botSpawn;
        Engine::Quaternion blockRotation = Engine::Quaternion::Identity();
        bool hasSpawns = false;
        void OnEnter(State* previous) override;
    };

    virtual ~Scenario() = default;

    // Enters the concrete scenario's Start state.
    void Reset() { ChangeState<Start>(); }
    // Ends the pending steps and returns the characters the scenario holds.
    virtual void Clear();

    // The characters released at Clear (the user's former driver, the scenario's bots).
    void Hold(Entities::Character* character);

    // The user's former driver stops hearing touches (its car and the rest of its handlers stay).
    static void Deafen(Entities::Player& former);
    // A sequence on real time owned by this scenario.
    Engine::Sequence NewSequence();
    static Entities::CameraMain* GetCamera();

protected:
    void DeclareStates(StateRegistration<ScenarioState>& states) override;

private:
    std::vector<Entities::Character*> held;
};

}  // namespace Tolvar::Application::Scenarios
