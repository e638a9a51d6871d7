#pragma once
// A scene node that is a state machine (characters). The owner class overrides DeclareStates
// and lists exactly its own nested states; the table is built on first use. The engine's frame
// update, late update and physics step of the object reach the current state.
#include "framework/entities/node.h"
#include "framework/states/state_machine_controller.h"

namespace Tolvar {

template <class T>
class StateMachine : public Entities::Node, public IStateMachine {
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

    void Update() override { Controller().Update(); }
    void LateUpdate() override { Controller().LateUpdate(); }
    void FixedUpdate() override { Controller().FixedUpdate(); }

protected:
    virtual void DeclareStates(StateRegistration<T>& states) = 0;

private:
    StateMachineController<T> controller;
    bool built = false;
};

}  // namespace Tolvar
