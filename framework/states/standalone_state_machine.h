#pragma once
// A plain object that is a state machine (scenarios). The owner class overrides DeclareStates
// and lists exactly its own nested states; the table is built on first use, so the owner's
// override is in force (a subclass owner has only the states it lists itself).
// Per-frame calls reach the current state when the owner forwards them.
#include "framework/states/state_machine_host.h"

namespace Tolvar {

template <class T>
class StandaloneStateMachine : public StateMachineHost<T> {
public:
    StandaloneStateMachine() = default;
    StandaloneStateMachine(const StandaloneStateMachine&) = delete;
    StandaloneStateMachine& operator=(const StandaloneStateMachine&) = delete;

    virtual void Update() { this->Controller().Update(); }
    virtual void LateUpdate() { this->Controller().LateUpdate(); }
    virtual void FixedUpdate() { this->Controller().FixedUpdate(); }
};

}  // namespace Tolvar
