#pragma once
// What every state-machine owner shares: the controller, built on first use from the owner's
// DeclareStates (so the most derived owner's list is in force), and the lookups by state class
// and by name.
#include "framework/states/state_machine_controller.h"

namespace Tolvar {

template <class T>
class StateMachineHost : public IStateMachine {
public:
    StateMachineController<T>& Controller() {
        if (!built) {
            built = true;
            StateRegistration<T> registration(controller, *this);
            DeclareStates(registration);
        }
        return controller;
    }
    T* CurrentState() { return Controller().currentState; }

    State& GetStateNamed(std::string_view name) override { return Controller().GetState(name); }
    void SetStateNamed(std::string_view name) override { Controller().SetState(name); }
    void ChangeStateNamed(std::string_view name) override { Controller().ChangeState(name); }

    template <class S>
    S& GetState() {
        return static_cast<S&>(Controller().GetState(StateName<S>()));
    }
    template <class S>
    void SetState() {
        Controller().SetState(StateName<S>());
    }
    template <class S>
    void ChangeState() {
        Controller().ChangeState(StateName<S>());
    }

protected:
    // Lists the owner's nested states in declaration order: states.Add<A, B, C>().
    virtual void DeclareStates(StateRegistration<T>& states) = 0;

private:
    StateMachineController<T> controller;
    bool built = false;
};

}  // namespace Tolvar
