#pragma once
// States of an owner that behaves differently by state. Concrete states are classes nested in
// their owner; the owner lists them in declaration order (DeclareStates), the first listed
// being the initial state. A state does no work of its own beyond running its listeners.
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/kind.h"
#include "framework/events/event.h"

namespace Tolvar {

class State;

// The simple class name of S ("Run" for Player::Run): the key states are looked up by.
template <class S>
const std::string& StateName() {
    static const std::string name =
        Engine::ComponentKinds::ShortNameOf(Engine::ComponentKinds::FullNameOf(typeid(S)));
    return name;
}

class IStateMachine {
public:
    virtual ~IStateMachine() = default;

    // By simple class name; an unknown name fails (no such key).
    virtual State& GetStateNamed(std::string_view name) = 0;
    virtual void SetStateNamed(std::string_view name) = 0;
    virtual void ChangeStateNamed(std::string_view name) = 0;

    template <class S>
    S& GetState() {
        return static_cast<S&>(GetStateNamed(StateName<S>()));
    }
    template <class S>
    void SetState() {
        SetStateNamed(StateName<S>());
    }
    template <class S>
    void ChangeState() {
        ChangeStateNamed(StateName<S>());
    }
};

class State {
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    // Listeners: entry receives the previous state, exit the next one (nullptr when none).
    Event<State*> enter{"enter"};
    Event<State*> exit{"exit"};
    Event<> update{"update"};
    Event<> lateUpdate{"lateUpdate"};
    Event<> fixedUpdate{"fixedUpdate"};

    virtual void OnEnter(State* previousState) { enter.Call(previousState); }
    virtual void OnExit(State* nextState) { exit.Call(nextState); }
    virtual void Update() { update.Call(); }
    virtual void LateUpdate() { lateUpdate.Call(); }
    virtual void FixedUpdate() { fixedUpdate.Call(); }

    // Asks the host to change to S. Only bound when the owner family's state base is State
    // itself; other families switch through their own typed host.
    template <class S>
    void GoTo() {
        if (!host)
            throw std::logic_error("State " + StateName<State>() + " has no host to change state with");
        host->ChangeStateNamed(StateName<S>());
    }

    // Host binding, called once by the machine that owns the state. `bindOwn` is true when the
    // family's state base is State, the only case in which State's own host is set.
    virtual void BindHost(IStateMachine* machine, bool bindOwn) {
        if (bindOwn)
            host = machine;
    }

protected:
    IStateMachine* host = nullptr;
};

// A state whose `host` is its owner's class, reached without casts. Owner is the machine class
// (or a base of it); the binding casts the machine to it.
template <class Owner, class Base = State>
class HostedState : public Base {
public:
    void BindHost(IStateMachine* machine, bool bindOwn) override {
        host = dynamic_cast<Owner*>(machine);
        Base::BindHost(machine, bindOwn);
    }

protected:
    Owner* host = nullptr;
};

}  // namespace Tolvar
