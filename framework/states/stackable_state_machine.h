#pragma once
#include "framework/states/standalone_state_machine.h"

namespace Tolvar {

// A standalone machine that can push a state and come back to the one it left.
template <class T>
class StackableStateMachine : public StandaloneStateMachine<T> {
public:
    template <class S>
    void PushState() {
        this->Controller().PushState(StateName<S>());
    }
    void PopState() { this->Controller().PopState(); }
    void SetPreviousState() { this->Controller().SetPreviousState(); }
};

}  // namespace Tolvar
