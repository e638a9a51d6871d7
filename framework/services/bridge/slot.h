#pragma once
// Operation slots: how a service reaches its platform without knowing it. A service holds one
// slot per operation; a platform binding appends functions to it once, at the registration
// stage of start-up, and a service may put its own default in first. Appending never replaces.
//   ActionSlot<void(Args...)>  a call runs every appended function, in the order appended;
//                              an empty slot does nothing.
//   QuerySlot<R(Args...)>      a call runs every appended function in order as well, and answers
//                              with the value of the last one; an empty slot has no answer.
// Binding allocates; calling does not (beyond what the bound functions do).
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Tolvar {

template <class Signature>
class ActionSlot;

template <class... Args>
class ActionSlot<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;

    void Add(Function function) {
        if (function)
            functions.push_back(std::move(function));
    }
    ActionSlot& operator+=(Function function) {
        Add(std::move(function));
        return *this;
    }
    bool IsBound() const { return !functions.empty(); }
    size_t Count() const { return functions.size(); }
    void Clear() { functions.clear(); }

    void operator()(Args... args) const {
        // By index: a bound function may append to the slot it is called from.
        for (size_t i = 0; i < functions.size(); ++i) functions[i](args...);
    }

private:
    std::vector<Function> functions;
};

template <class Signature>
class QuerySlot;

template <class R, class... Args>
class QuerySlot<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    void Add(Function function) {
        if (function)
            functions.push_back(std::move(function));
    }
    QuerySlot& operator+=(Function function) {
        Add(std::move(function));
        return *this;
    }
    bool IsBound() const { return !functions.empty(); }
    size_t Count() const { return functions.size(); }
    void Clear() { functions.clear(); }

    // Every function runs; the last one's value is the answer (none when the slot is empty).
    std::optional<R> Ask(Args... args) const {
        std::optional<R> answer;
        for (size_t i = 0; i < functions.size(); ++i) answer = functions[i](args...);
        return answer;
    }
    // The answer, or `fallback` when the slot is empty.
    R AskOr(R fallback, Args... args) const {
        std::optional<R> answer = Ask(args...);
        return answer ? std::move(*answer) : std::move(fallback);
    }

private:
    std::vector<Function> functions;
};

}  // namespace Tolvar
