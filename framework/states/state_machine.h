#pragma once
// A scene node that is a state machine (characters). The owner class overrides DeclareStates
// and lists exactly its own nested states; the table is built on first use. The engine's frame
// update, late update and physics step of the object reach the current state.
#include "framework/entities/node.h"
#include "framework/states/state_machine_host.h"

namespace Tolvar {

template <class T>
class StateMachine : public Entities::Node, public StateMachineHost<T> {
public:
    void Update() override { this->Controller().Update(); }
    void LateUpdate() override { this->Controller().LateUpdate(); }
    void FixedUpdate() override { this->Controller().FixedUpdate(); }
};

}  // namespace Tolvar
