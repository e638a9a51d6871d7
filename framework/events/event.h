#pragma once
// A named, typed event. A call invokes every subscriber synchronously in subscription order.
// The cursor (invokePointer, invokeCount) belongs to the event, not to the call, so removals,
// additions and nested calls made by subscribers behave exactly as the event bus defines:
// added subscribers wait for the next call, removed ones that were still to come are skipped,
// and a nested call leaves the cursor at the end so the outer call stops after its caller.
// Subscribe, unsubscribe and call allocate nothing once the list has reached its size (the list
// never shrinks, so a warm event stays allocation-free; Reserve sizes it up front).
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tolvar {

// Marker shared by every arity; registries list their members through it.
class IEvent {
public:
    constexpr IEvent() = default;
    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;
    virtual ~IEvent() = default;
    virtual std::string_view Name() const = 0;
    virtual int SubscriberCount() const = 0;
};

template <class... Args>
class Event : public IEvent {
public:
    // A handler bound to an optional receiver. Equal when receiver and handler are the same,
    // which is how an unsubscribe finds the entry that a matching subscribe added.
    class Subscriber {
    public:
        using Function = void (*)(Args...);

        Subscriber() = default;
        // A static handler (no receiver).
        Subscriber(Function function) : invoke(&InvokeFunction) { Store(function); }
        // A member function bound to a receiver; the receiver may be of a derived class.
        template <class R, class C>
            requires std::is_base_of_v<C, R>
        Subscriber(R* receiver, void (C::*method)(Args...))
            : receiver(static_cast<C*>(receiver)), invoke(&InvokeMember<C>) {
            Store(method);
        }

        void operator()(Args... args) const { invoke(*this, args...); }
        bool operator==(const Subscriber& other) const {
            return receiver == other.receiver && invoke == other.invoke &&
                   std::memcmp(handler, other.handler, sizeof(handler)) == 0;
        }
        const void* Receiver() const { return receiver; }

    private:
        // Room for any non-virtual-base member function pointer of the platform ABIs we build on.
        static constexpr size_t storageSize = 2 * sizeof(void*);

        template <class F>
        void Store(F f) {
            static_assert(sizeof(F) <= storageSize, "handler pointer too large");
            std::memcpy(handler, &f, sizeof(F));
        }
        template <class F>
        F Load() const {
            F f;
            std::memcpy(&f, handler, sizeof(F));
            return f;
        }
        static void InvokeFunction(const Subscriber& s, Args... args) { s.template Load<Function>()(args...); }
        template <class C>
        static void InvokeMember(const Subscriber& s, Args... args) {
            auto method = s.template Load<void (C::*)(Args...)>();
            (static_cast<C*>(s.receiver)->*method)(args...);
        }

        void* receiver = nullptr;
        void (*invoke)(const Subscriber&, Args...) = nullptr;
        alignas(void*) unsigned char handler[storageSize] = {};
    };

    constexpr explicit Event(std::string_view eventName) : name(eventName) {}

    std::string_view Name() const override { return name; }
    int SubscriberCount() const override { return static_cast<int>(subscribers.size()); }
    const std::vector<Subscriber>& Subscribers() const { return subscribers; }

    // Appends; the same subscriber may be added several times and is then invoked once per entry.
    Event& Subscribe(const Subscriber& subscriber) {
        DoubleSubscriptionCheck(subscriber);
        subscribers.push_back(subscriber);
        return *this;
    }
    template <class R, class C>
    Event& Subscribe(R* receiver, void (C::*method)(Args...)) {
        return Subscribe(Subscriber(receiver, method));
    }

    // Removes the first equal entry and moves the cursor so that a call in progress goes on with
    // exactly the entries that were still to come. An entry added during the call lies beyond the
    // visited range; removing it leaves the range alone, or the call would lose its last entry.
    Event& Unsubscribe(const Subscriber& subscriber) {
        for (size_t i = 0; i < subscribers.size(); ++i) {
            if (!(subscribers[i] == subscriber)) continue;
            subscribers.erase(subscribers.begin() + static_cast<std::ptrdiff_t>(i));
            const auto removed = static_cast<int32_t>(i);
            if (removed <= invokePointer)
                --invokePointer;
            if (removed < invokeCount)
                --invokeCount;
            return *this;
        }
        return *this;
    }
    template <class R, class C>
    Event& Unsubscribe(R* receiver, void (C::*method)(Args...)) {
        return Unsubscribe(Subscriber(receiver, method));
    }

    Event& operator+=(const Subscriber& subscriber) { return Subscribe(subscriber); }
    Event& operator-=(const Subscriber& subscriber) { return Unsubscribe(subscriber); }

    // A failure raised by a subscriber ends the call and propagates; the next call starts afresh.
    virtual void Call(Args... args) {
        SaveLogs(args...);
        PrintLogs(args...);
        invokePointer = 0;
        invokeCount = static_cast<int32_t>(subscribers.size());
        if (invokeCount == 0) return;
        do {
            // A copy: the handler may grow the list and move its storage.
            const Subscriber current = subscribers[static_cast<size_t>(invokePointer)];
            current(args...);
            ++invokePointer;
        } while (invokePointer < invokeCount);
    }

    // Diagnostic hooks; nothing to do in this system.
    virtual void PrintLogs(Args...) {}
    virtual void SaveLogs(Args...) {}
    virtual void DoubleSubscriptionCheck(const Subscriber&) {}

    // Room for this many subscribers without further allocation.
    void Reserve(size_t count) { subscribers.reserve(count); }
    int32_t InvokePointer() const { return invokePointer; }
    int32_t InvokeCount() const { return invokeCount; }

private:
    std::string_view name;
    std::vector<Subscriber> subscribers;
    int32_t invokePointer = 0;
    int32_t invokeCount = 0;
};

}  // namespace Tolvar
