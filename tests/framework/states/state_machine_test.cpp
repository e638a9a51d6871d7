/*
 * Runs the state machines through small owner classes whose states write their calls into a shared
 * journal or count them on their host. An owner lists its state types in DeclareStates; the
 * machine then gives out its states by type or by name and moves between them through ChangeState,
 * SetState, PushState, PopState or a state's own GoTo. Door builds on State itself, Robot and
 * Walker on a base with a typed host. The journal outlives a single test, so a test that reads it
 * must clear it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/states/stackable_state_machine.h"
#include "framework/states/standalone_state_machine.h"

using namespace Tolvar;

namespace {

std::vector<std::string> journal;

// Declared ahead because Logged calls it, while its body needs the complete Door::Logged.
std::string NameOf(State* state);

// A family whose state base is State itself: GoTo works through State's own host.
class Door : public StackableStateMachine<State> {
public:
    class Logged : public State {
    public:
        void OnEnter(State* previous) override {
            journal.push_back(Label() + ".enter(" + NameOf(previous) + ")");
            State::OnEnter(previous);
        }
        void OnExit(State* next) override {
            journal.push_back(Label() + ".exit(" + NameOf(next) + ")");
            State::OnExit(next);
        }
        virtual std::string Label() const = 0;
        int updates = 0;
        void Update() override {
            ++updates;
            State::Update();
        }
    };
    // Label is private in A and B, yet NameOf can call it: access is checked against Logged, where
    // it is public.
    class A : public Logged {
        std::string Label() const override { return "A"; }
    };
    class B : public Logged {
        std::string Label() const override { return "B"; }
    };
    class C : public Logged {
    public:
        std::string Label() const override { return "C"; }
        void Open() { GoTo<A>(); }
    };

protected:
    // The order counts: A is listed first and so is the starting state, which the expected
    // journals below rely on.
    void DeclareStates(StateRegistration<State>& states) override { states.Add<A, B, C>(); }
};

// Takes null or a state derived from Logged. Null becomes "none", which is what a state entered
// through SetState sees as its previous one.
std::string NameOf(State* state) {
    if (!state) return "none";
    return dynamic_cast<Door::Logged*>(state)->Label();
}

// A family with its own state base and a typed host, as characters and scenarios have.
class Robot;
class RobotState : public HostedState<Robot> {};

class Robot : public StandaloneStateMachine<RobotState> {
public:
    class Idle : public RobotState {
    public:
        Robot* Host() const { return host; }
        // State has a host member of its own, separate from the typed one that Host returns, so
        // the name must be qualified to reach it.
        bool OwnHostBound() const { return State::host != nullptr; }
    };
    class Walk : public HostedState<Robot, RobotState> {
    public:
        void OnEnter(State* previous) override {
            // Counts every entry, so changing from Walk to Walk shows up as a second step.
            ++host->steps;
            RobotState::OnEnter(previous);
        }
    };
    int steps = 0;

protected:
    void DeclareStates(StateRegistration<RobotState>& states) override { states.Add<Idle, Walk>(); }
};

// A subclass owner has exactly the states it lists itself.
class Drone : public Robot {
public:
    class Hover : public RobotState {};

protected:
    // Hover comes first and is the starting state. Idle is reused from Robot; Walk is not listed,
    // so asking a Drone for it throws.
    void DeclareStates(StateRegistration<RobotState>& states) override { states.Add<Hover, Idle>(); }
};

class Twice : public StandaloneStateMachine<State> {
public:
    class A : public State {};
    // Only a scope for a second, distinct type whose simple name is also A.
    struct Other {
        class A : public State {};
    };

protected:
    void DeclareStates(StateRegistration<State>& states) override { states.Add<A, Other::A>(); }
};

}  // namespace

TEST(StateMachine, StartsInTheFirstDeclaredStateWithoutEnteringIt) {
    journal.clear();
    Door door;
    EXPECT_EQ(door.CurrentState(), &door.GetState<Door::A>());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(StateName<Door::A>(), "A");
    EXPECT_EQ(&door.GetStateNamed("B"), &door.GetState<Door::B>());

    Drone drone;
    EXPECT_EQ(drone.Controller().States().size(), 2u);
    EXPECT_NE(dynamic_cast<Drone::Hover*>(drone.CurrentState()), nullptr);
    EXPECT_THROW(drone.GetState<Robot::Walk>(), std::out_of_range);
}

// On a change the old state exits first and is told the next one, then the new state enters and is
// told the previous one: from A to B gives A.exit(B), B.enter(A).
TEST(StateMachine, SwitchingCallsExitAndEntryInOrder) {
    struct Case {
        const char* name;
        void (*act)(Door&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"change", [](Door& d) { d.ChangeState<Door::B>(); }, {"A.exit(B)", "B.enter(A)"}},
        {"change to the same state again",
         [](Door& d) {
             d.ChangeState<Door::B>();
             // A change to the current state is not skipped: B exits towards itself and enters
             // again.
             d.ChangeState<Door::B>();
         },
         {"A.exit(B)", "B.enter(A)", "B.exit(B)", "B.enter(B)"}},
        {"set enters without exiting", [](Door& d) { d.SetState<Door::C>(); }, {"C.enter(none)"}},
        {"GoTo through State's host",
         [](Door& d) {
             d.SetState<Door::C>();
             d.GetState<Door::C>().Open();
         },
         {"C.enter(none)", "C.exit(A)", "A.enter(C)"}},
        {"push does not exit", [](Door& d) { d.PushState<Door::B>(); }, {"B.enter(A)"}},
        {"pop twice returns to the same state",
         [](Door& d) {
             // The push records A. The first pop goes from B back to A but leaves that entry in
             // place, so the second pop finds A again and A exits and enters itself.
             d.PushState<Door::B>();
             d.PopState();
             d.PopState();
         },
         {"B.enter(A)", "B.exit(A)", "A.enter(B)", "A.exit(A)", "A.enter(A)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Door door;
        // Cleared once the door exists, so the journal holds only what the case itself causes.
        journal.clear();
        c.act(door);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST(StateMachine, StackKeepsTheFiveMostRecentPreviousStates) {
    Door door;
    // A -> B -> C -> A -> B -> C -> A: six pushes, previous states A B C A B C.
    door.PushState<Door::B>();
    door.PushState<Door::C>();
    door.PushState<Door::A>();
    door.PushState<Door::B>();
    door.PushState<Door::C>();
    door.PushState<Door::A>();
    std::vector<std::string> stack;
    for (State* s : door.Controller().StateStack()) stack.push_back(NameOf(s));
    // The six pushes recorded A B C A B C; with room for five, the oldest A is dropped.
    EXPECT_EQ(stack, (std::vector<std::string>{"B", "C", "A", "B", "C"}));
    // Goes back to the newest entry, C, and again leaves the entry on the stack, hence still five
    // below.
    door.PopState();
    EXPECT_EQ(NameOf(door.CurrentState()), "C");
    EXPECT_EQ(door.Controller().StateStack().size(), 5u);

    Door fresh;
    // Without an earlier push there is no state to return to, and the pop throws.
    EXPECT_THROW(fresh.PopState(), std::out_of_range);
}

TEST(StateMachine, HostBindingAndListeners) {
    Robot robot;
    auto& idle = robot.GetState<Robot::Idle>();
    EXPECT_EQ(idle.Host(), &robot);
    EXPECT_FALSE(idle.OwnHostBound());  // the family base is not State: GoTo has no host
    EXPECT_THROW(idle.GoTo<Robot::Walk>(), std::logic_error);
    robot.ChangeState<Robot::Walk>();
    robot.ChangeState<Robot::Walk>();
    EXPECT_EQ(robot.steps, 2);

    // Static because the listeners are captureless lambdas, turned into plain function pointers by
    // the +, and those cannot use automatic locals. The initialisers run only once, so ticks is
    // set to zero again for a repeated run.
    static int ticks = 0;
    static State* entered = nullptr;
    ticks = 0;
    Door door;
    auto& b = door.GetState<Door::B>();
    b.update += +[] { ++ticks; };
    b.enter += +[](State* previous) { entered = previous; };
    door.Update();  // A is current
    EXPECT_EQ(ticks, 0);
    door.ChangeState<Door::B>();
    EXPECT_EQ(entered, &door.GetState<Door::A>());
    door.Update();
    door.Update();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(b.updates, 2);
}

// Building Twice succeeds; the clash of the two A types surfaces when Controller() is called.
TEST(StateMachine, SecondStateOfTheSameSimpleNameFails) {
    Twice twice;
    EXPECT_THROW(twice.Controller(), std::invalid_argument);
}

#include "engine/core/scene.h"
#include "framework/states/state_machine.h"

namespace {

class Walker;
class WalkerState : public HostedState<Walker> {};

class Walker : public StateMachine<WalkerState> {
public:
    class Stand : public WalkerState {
    public:
        void Update() override {
            ++host->standFrames;
            WalkerState::Update();
        }
    };
    class Step : public WalkerState {
    public:
        // Step counts each kind of engine call separately, so a call forwarded to the wrong method
        // would show in the wrong counter.
        void Update() override { ++host->stepFrames; }
        void LateUpdate() override { ++host->lateFrames; }
        void FixedUpdate() override { ++host->fixedSteps; }
    };
    int standFrames = 0, stepFrames = 0, lateFrames = 0, fixedSteps = 0;

protected:
    void DeclareStates(StateRegistration<WalkerState>& states) override { states.Add<Stand, Step>(); }
};

}  // namespace

// A frame of zero length still updates the current state once. After the change Stand's count
// stays at 1, since only the current state hears the frame.
TEST(StateMachine, NodeForwardsTheEngineCallsToTheCurrentState) {
    Engine::Scene scene;
    Walker& walker = scene.CreateObject("walker").AddComponent<Walker>();
    scene.RunFrame(0.0f);
    EXPECT_EQ(walker.standFrames, 1);
    walker.ChangeState<Walker::Step>();
    scene.RunFrame(0.05f);  // two physics steps of 0.02 s and one frame
    EXPECT_EQ(walker.standFrames, 1);
    EXPECT_EQ(walker.stepFrames, 1);
    EXPECT_EQ(walker.lateFrames, 1);
    EXPECT_EQ(walker.fixedSteps, 2);
    EXPECT_EQ(&walker.GetStateNamed("Step"), walker.CurrentState());
}
