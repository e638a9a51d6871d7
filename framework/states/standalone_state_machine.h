#pragma once
// A plain object that is a state machine (scenarios). The owner class overrides DeclareStates
// and lists exactly its own nested states; the table is built on first use, so the owner's
// override is in force (a subclass owner has only the states it lists itself).
// Per-frame calls reach the current state when the owner forwards them.
#include "framework/states/state_machine_controller.h"

namespace Tolvar {

template <class T>
class StandaloneStateMachine : public IStateMachine {
public:
    StandaloneStateMachine() = default;
    StandaloneStateMachine(const StandaloneStateMachine&) = delete;
    StandaloneStateMachine& operator=(const StandaloneStateMachine&) = delete;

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

    virtual void Update() { Controller().Update(); }
    virtual void LateUpdate() { Controller().LateUpdate(); }
    virtual void FixedUpdate() { Controller().FixedUpdate(); }

protected:
    // Lists the owner's nested states in declaration order: states.Add<A, B, C>().
    virtual void DeclareStates(StateRegistration<T>& states) = 0;

private:
    StateMachineController<T> controller;
    bool built = false;
};

}  // namespace Tolvar
