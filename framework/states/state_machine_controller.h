#pragma once
// The machinery every state machine delegates to: one instance per state class, the current
// state, and a stack of at most five states left by PushState. Switching allocates nothing.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/states/state.h"

namespace Tolvar {

template <class T>
class StateMachineController {
    static_assert(std::is_base_of_v<State, T>, "the family's state base derives from State");

public:
    static constexpr int maxStackSize = 5;

    StateMachineController() {
        states.reserve(20);
        stateStack.reserve(maxStackSize + 1);
    }

    // Registers one instance of S under its simple name; the first becomes current (not entered).
    template <class S>
    void Add(IStateMachine* machine) {
        static_assert(std::is_base_of_v<T, S>, "a state of this machine derives from its state base");
        static_assert(std::is_default_constructible_v<S>,
                      "states are built with their parameterless constructor");
        const std::string& name = StateName<S>();
        if (Find(name))
            throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
        auto state = std::make_unique<S>();
        static_cast<State&>(*state).BindHost(machine, std::is_same_v<T, State>);
        if (!currentState)
            currentState = state.get();
        states.emplace_back(name, std::move(state));
    }

    T& GetState(std::string_view name) {
        if (T* state = Find(name))
            return *state;
        throw std::out_of_range("The given key '" + std::string(name) + "' was not present in the states.");
    }

    // current = S and S entered with no previous state; the old one is not exited.
    void SetState(std::string_view name) {
        T& next = GetState(name);
        currentState = &next;
        next.OnEnter(nullptr);
    }

    void ChangeState(std::string_view name) {
        T& next = GetState(name);
        T* previous = currentState;
        if (previous)
            previous->OnExit(&next);
        currentState = &next;
        next.OnEnter(previous);
    }

    // The previous state is remembered (not exited); the stack keeps the five most recent.
    void PushState(std::string_view name) {
        T& next = GetState(name);
        T* previous = currentState;
        currentState = &next;
        next.OnEnter(previous);
        stateStack.push_back(previous);
        if (static_cast<int>(stateStack.size()) > maxStackSize)
            stateStack.erase(stateStack.begin());
    }

    // Back to the last pushed-from state; the entry stays on the stack.
    void PopState() {
        if (stateStack.empty())
            throw std::out_of_range("The state stack is empty.");
        T* target = stateStack.back();
        T* old = currentState;
        if (old)
            old->OnExit(target);
        currentState = target;
        if (target)
            target->OnEnter(old);
    }

    void SetPreviousState() { PopState(); }

    void Update() {
        if (currentState)
            currentState->Update();
    }
    void LateUpdate() {
        if (currentState)
            currentState->LateUpdate();
    }
    void FixedUpdate() {
        if (currentState)
            currentState->FixedUpdate();
    }

    // In registration order.
    const std::vector<std::pair<std::string, std::unique_ptr<T>>>& States() const { return states; }
    const std::vector<T*>& StateStack() const { return stateStack; }

    T* currentState = nullptr;

private:
    T* Find(std::string_view name) const {
        const auto it = std::find_if(states.begin(), states.end(),
                                     [&](const auto& entry) { return entry.first == name; });
        return it == states.end() ? nullptr : it->second.get();
    }

    std::vector<std::pair<std::string, std::unique_ptr<T>>> states;  // a handful: a flat list beats a map
    std::vector<T*> stateStack;                                      // oldest first
};

// What an owner's DeclareStates receives: Add<A, B, C>() in declaration order.
template <class T>
class StateRegistration {
public:
    StateRegistration(StateMachineController<T>& controller, IStateMachine& machine)
        : controller(controller), machine(machine) {}

    template <class... S>
    StateRegistration& Add() {
        (controller.template Add<S>(&machine), ...);
        return *this;
    }

private:
    StateMachineController<T>& controller;
    IStateMachine& machine;
};

}  // namespace Tolvar
