// The event call's cursor semantics, identity of subscribers, and failures inside handlers.
#include "framework/events/event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/alloc_counter.h"

namespace {

using Tolvar::Event;

// A recording subscriber whose handler may run one scripted action on its event.
struct Probe {
    std::string name;
    // Points to a log shared by the probes of a fixture, so the order of names is the order of
    // calls.
    std::vector<std::string>* log;
    std::function<void()> action;
    void Handle() {
        log->push_back(name);
        if (action) {
            // The action is copied before it runs because a script may set it to null from inside;
            // without the copy, the closure would be destroyed while still executing.
            auto a = action;
            a();
        }
    }
};

struct Fixture {
    Event<> event{"Test"};
    std::vector<std::string> log;
    // Each probe keeps the address of the log, and the event keeps the address of each probe, so a
    // fixture must stay where it was built.
    Probe p{"P", &log, {}}, q{"Q", &log, {}}, r{"R", &log, {}}, s{"S", &log, {}};
    void Add(Probe& probe) { event += {&probe, &Probe::Handle}; }
    void Remove(Probe& probe) { event -= {&probe, &Probe::Handle}; }
    // Clears the log first, so the result holds this call alone. If a handler throws, nothing is
    // returned and the log has to be read directly.
    std::vector<std::string> Call() {
        log.clear();
        event.Call();
        return log;
    }
};

using Names = std::vector<std::string>;

TEST(Event, CallVisitsSubscribersInOrderWithArguments) {
    Event<int, const std::string&> e{"Args"};
    std::vector<std::string> got;
    struct R {
        std::vector<std::string>* out;
        void On(int n, const std::string& s) { out->push_back(s + std::to_string(n)); }
    } a{&got}, b{&got};
    e += {&a, &R::On};
    e += {&b, &R::On};
    const std::string text = "x";
    e.Call(7, text);
    EXPECT_EQ(got, (Names{"x7", "x7"}));
    EXPECT_EQ(e.Name(), "Args");
}

TEST(Event, CallWithNoSubscribersDoesNothing) {
    Event<bool> e{"Empty"};
    e.Call(true);
    EXPECT_EQ(e.SubscriberCount(), 0);
}

// Each case: what one handler does during the first call, and what the two calls see.
struct CursorCase {
    const char* title;
    // A plain function pointer is enough because the scripts capture nothing; they get the fixture
    // as an argument.
    void (*script)(Fixture&);
    Names first;
    Names second;
};

// The cases show that a removal counts at once and an addition only from the next call. When P
// removes R, R is not reached in the same call; when P adds S, S waits for the second. When Q
// removes P, the entries behind it move up, yet R is still visited, and only once.
const CursorCase cursorCases[] = {
    {"Q removes itself", [](Fixture& f) { f.q.action = [&f] { f.Remove(f.q); }; }, {"P", "Q", "R"}, {"P", "R"}},
    {"P removes R", [](Fixture& f) { f.p.action = [&f] { f.Remove(f.r); }; }, {"P", "Q"}, {"P", "Q"}},
    {"Q removes P", [](Fixture& f) { f.q.action = [&f] { f.Remove(f.p); }; }, {"P", "Q", "R"}, {"Q", "R"}},
    {"P adds S",
     [](Fixture& f) {
         f.p.action = [&f] {
             f.Add(f.s);
             f.p.action = nullptr;
         };
     },
     {"P", "Q", "R"},
     {"P", "Q", "R", "S"}},
    {"Q removes a stranger", [](Fixture& f) { f.q.action = [&f] { f.Remove(f.s); }; }, {"P", "Q", "R"},
     {"P", "Q", "R"}},
    {"P removes itself and R",
     [](Fixture& f) {
         f.p.action = [&f] {
             // Q takes P's place in the list after this removal and must still be the next one
             // called.
             f.Remove(f.p);
             f.Remove(f.r);
         };
     },
     {"P", "Q"},
     {"Q"}},
    {"Q adds S, then removes S",
     [](Fixture& f) {
         f.q.action = [&f] {
             f.Add(f.s);
             // S is already gone when the call goes on, and this must not cost R its turn.
             f.Remove(f.s);
         };
     },
     {"P", "Q", "R"},
     {"P", "Q", "R"}},
    {"R removes P and Q",
     [](Fixture& f) {
         f.r.action = [&f] {
             f.Remove(f.p);
             f.Remove(f.q);
             f.r.action = nullptr;
         };
     },
     {"P", "Q", "R"}, {"R"}},
};

TEST(Event, CursorCasesDuringACall) {
    for (const CursorCase& c : cursorCases) {
        Fixture f;
        f.Add(f.p);
        f.Add(f.q);
        f.Add(f.r);
        // The script only stores actions; they run inside the first call. An action that is not
        // cleared runs again in the second call, where removing an entry that is already gone must
        // change nothing.
        c.script(f);
        EXPECT_EQ(f.Call(), c.first) << c.title;
        EXPECT_EQ(f.Call(), c.second) << c.title;
    }
}

TEST(Event, DuplicateIsInvokedPerEntryAndOneUnsubscribeRemovesTheFirst) {
    Fixture f;
    f.Add(f.p);
    f.Add(f.q);
    // The same receiver and handler may be added twice, and each entry is called.
    f.Add(f.p);
    EXPECT_EQ(f.Call(), (Names{"P", "Q", "P"}));
    f.Remove(f.p);
    // The first P entry was removed, not the last, which is why Q now comes before P.
    EXPECT_EQ(f.Call(), (Names{"Q", "P"}));
}

TEST(Event, NestedCallRunsAllFromTheFirstAndEndsTheOuterCall) {
    Fixture f;
    f.Add(f.p);
    f.Add(f.q);
    f.Add(f.r);
    int depth = 0;
    f.q.action = [&] {
        // Only the first run of Q nests. The outer call reaches P and Q, the nested one runs P, Q
        // and R, and the outer call then ends without calling R a second time.
        if (depth++ == 0) f.event.Call();
    };
    EXPECT_EQ(f.Call(), (Names{"P", "Q", "P", "Q", "R"}));
}

TEST(Event, FailureEndsTheCallAndTheNextCallStartsAfresh) {
    Fixture f;
    f.Add(f.p);
    f.Add(f.q);
    f.Add(f.r);
    bool fail = true;
    f.q.action = [&] {
        if (fail) throw std::runtime_error("boom");
    };
    // The event is called directly here because the throw would keep the fixture's Call from
    // returning the log.
    f.log.clear();
    EXPECT_THROW(f.event.Call(), std::runtime_error);
    EXPECT_EQ(f.log, (Names{"P", "Q"}));
    fail = false;
    // The call starts at P again, neither continuing at R nor staying blocked by the earlier
    // failure.
    EXPECT_EQ(f.Call(), (Names{"P", "Q", "R"}));
}

int staticCount = 0;
void StaticHandler() { ++staticCount; }
// Adds 100 instead of 1, so the final count tells which of the two functions ran.
void OtherStaticHandler() { staticCount += 100; }

TEST(Event, IdentityIsReceiverAndHandler) {
    Event<> e{"Identity"};
    struct R {
        int n = 0;
        void A() { ++n; }
        void B() { n += 10; }
    } x, y;
    e += {&x, &R::A};
    e += {&y, &R::A};
    e += {&x, &R::B};
    e += &StaticHandler;
    e += &OtherStaticHandler;
    // Both halves have to match: y is subscribed with A and B is subscribed for x, but the pair of
    // y and B does not exist.
    e -= {&y, &R::B};  // no such entry
    e -= {&x, &R::A};
    e -= &OtherStaticHandler;
    e.Call();
    // A adds 1 and B adds 10, so 10 means that only B is still bound to x.
    EXPECT_EQ(x.n, 10);
    EXPECT_EQ(y.n, 1);
    EXPECT_EQ(staticCount, 1);
}

TEST(Event, BoundToABaseMethodThroughADerivedReceiver) {
    struct B {
        int n = 0;
        void On() { ++n; }
    };
    struct D : B {};
    Event<> e{"Derived"};
    D d;
    // The handler belongs to the base while the receiver is the derived type; subscribing and
    // unsubscribing must still form the same identity.
    e += {&d, &B::On};
    e.Call();
    e -= {&d, &B::On};
    e.Call();
    EXPECT_EQ(d.n, 1);
}

TEST(Event, WarmSubscribeUnsubscribeAndCallAllocateNothing) {
    Event<int> e{"Warm"};
    struct R {
        int sum = 0;
        void On(int v) { sum += v; }
    };
    // Sized once and never grown, since the event holds the addresses of its elements.
    std::vector<R> receivers(64);
    for (auto& r : receivers) e += {&r, &R::On};
    // The first round lets the event's storage grow to 64 entries, and emptying it must keep that
    // storage for the counted rounds.
    for (auto& r : receivers) e -= {&r, &R::On};
    Engine::Testing::AllocScope scope;
    for (int round = 0; round < 10; ++round) {
        for (auto& r : receivers) e += {&r, &R::On};
        e.Call(1);
        // Receivers with even indices leave between the two calls, so they get 1 call a round and
        // the odd ones 2: after 10 rounds, sums of 10 and 20.
        for (size_t i = 0; i < receivers.size(); i += 2) e -= {&receivers[i], &R::On};
        e.Call(1);
        for (size_t i = 1; i < receivers.size(); i += 2) e -= {&receivers[i], &R::On};
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(receivers[0].sum, 10);
    EXPECT_EQ(receivers[1].sum, 20);
}

}  // namespace
