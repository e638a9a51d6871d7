// Start-up order, the first-use rule, the director's flags and its mapping of the engine's
// frame and lifecycle notifications to events.
#include "framework/director/director.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "framework/director/init_once.h"
#include "framework/director/startup.h"
#include "framework/events/events.h"

namespace {

using Tolvar::BootConfig;
using Tolvar::Events;
using Tolvar::InitOnce;
using Tolvar::ManagerEntry;
using Tolvar::Directors::Director;
using Names = std::vector<std::string>;

Names trace;

// A manager that records its initialisation and its ApplicationLoaded / ApplicationStarted turns.
template <int Id>
struct FakeManager {
    // Every Id makes a class with its own statics, so the seven managers don't share a guard, a
    // name or a hook.
    static inline InitOnce once;
    static inline const char* name = "";
    // Optional hook, run inside the initialiser, that lets a test make one manager use another
    // before its own turn is over.
    static inline void (*during)() = nullptr;
    static void Initialize() {
        // The name is recorded before the hook runs, so a manager started by the hook appears
        // after its caller in the trace. The subscription comes last, so that same manager
        // subscribes before its caller.
        once.Run([] {
            trace.push_back(std::string("init ") + name);
            if (during) during();
            Events::ApplicationLoaded += &OnLoaded;
        });
    }
    static void OnLoaded() { trace.push_back(std::string("loaded ") + name); }
};

void Bind() { trace.push_back("bind"); }
void After() { trace.push_back("after"); }

struct Sequence : ::testing::Test {
    Engine::Scene scene;
    void SetUp() override {
        FakeManager<0>::name = "Music";
        FakeManager<1>::name = "Analytics";
        FakeManager<2>::name = "StatesManager";
        FakeManager<3>::name = "AdManager";
        FakeManager<4>::name = "LevelsManager";
        FakeManager<5>::name = "TweensManager";
        FakeManager<6>::name = "AudioManager";
    }
    // Fills every stage with fakes. Service order is fixed by the list, while the two manager
    // lists are left unsorted on purpose so that the test can see them run by name.
    void Boot() {
        static const Tolvar::Initializer bindings[] = {&Bind};
        static const ManagerEntry services[] = {{"Music", &FakeManager<0>::Initialize},
                                                {"Analytics", &FakeManager<1>::Initialize}};
        // Written out of order: the run order has to become AdManager, LevelsManager,
        // StatesManager.
        static const ManagerEntry game[] = {{"StatesManager", &FakeManager<2>::Initialize},
                                            {"AdManager", &FakeManager<3>::Initialize},
                                            {"LevelsManager", &FakeManager<4>::Initialize}};
        static const ManagerEntry framework[] = {{"TweensManager", &FakeManager<5>::Initialize},
                                                 {"AudioManager", &FakeManager<6>::Initialize}};
        static const Tolvar::Initializer after[] = {&After};
        BootConfig config;
        // Keeps the framework's own lists out of the run, so the trace holds only what is listed
        // here.
        config.useFrameworkLists = false;
        config.bindings = bindings;
        config.services = services;
        config.gameManagers = game;
        config.managers = framework;
        config.afterDirector = after;
        Tolvar::Boot(scene, config);
    }
};

// Sorting by name stays inside each list: StatesManager still runs before AudioManager, because
// game managers come before framework ones. The load handlers run in the order in which they were
// subscribed, which is the order of initialisation, and the last stage waits for all of them.
TEST_F(Sequence, RunsStagesInOrderAndManagersByName) {
    Boot();
    EXPECT_EQ(trace, (Names{"bind", "init Music", "init Analytics", "init AdManager", "init LevelsManager",
                            "init StatesManager", "init AudioManager", "init TweensManager", "loaded Music",
                            "loaded Analytics", "loaded AdManager", "loaded LevelsManager", "loaded StatesManager",
                            "loaded AudioManager", "loaded TweensManager", "after"}));
    ASSERT_NE(scene.Find("events"), nullptr);
    ASSERT_NE(scene.Find("director"), nullptr);
    EXPECT_NE(scene.Find("events")->GetComponent<Events>(), nullptr);
    EXPECT_NE(scene.Find("director")->GetComponent<Director>(), nullptr);
    EXPECT_TRUE(Director::IsApplicationLoaded());
    EXPECT_TRUE(Director::IsApplicationStarted());
}

TEST_F(Sequence, ManagerUsedEarlyIsInitialisedOnceAtThatUse) {
    // AdManager's initialiser uses StatesManager, whose own turn comes later.
    FakeManager<3>::during = [] { FakeManager<2>::Initialize(); };
    Boot();
    // The first eight entries are the binding and the seven initialisations; the load handlers and
    // the last stage are left out.
    const Names inits(trace.begin(), trace.begin() + 8);
    // StatesManager moves up from behind LevelsManager to right behind AdManager. It doesn't
    // appear again at its own turn, because InitOnce has already run it.
    EXPECT_EQ(inits, (Names{"bind", "init Music", "init Analytics", "init AdManager", "init StatesManager",
                            "init LevelsManager", "init AudioManager", "init TweensManager"}));
}

// Each starts as the opposite of what the test expects, so a handler that is never called fails
// both checks.
bool loadedSeenByStarted = false, startedSeenByStarted = true;
void PeekFlags() {
    loadedSeenByStarted = Director::IsApplicationLoaded();
    startedSeenByStarted = Director::IsApplicationStarted();
}

// PeekFlags runs during ApplicationStarted. By then the loaded flag is already true, but the
// started flag has to wait until the handlers of that event are through, even one that was
// subscribed before the director existed.
TEST(DirectorStart, FlagsTurnTrueAfterEveryOtherHandler) {
    Events::ApplicationStarted += &PeekFlags;
    Engine::Scene scene;
    EXPECT_FALSE(Director::IsApplicationLoaded());
    Tolvar::Startup::CreateSceneObjects(scene);
    EXPECT_TRUE(loadedSeenByStarted);
    EXPECT_FALSE(startedSeenByStarted);
    EXPECT_TRUE(Director::IsApplicationStarted());
}

void Fail() { throw std::runtime_error("load failed"); }

// The exception passes out through CreateSceneObjects. The loaded flag is set only after the
// handlers have finished, so it stays false, and the start phase isn't reached.
TEST(DirectorStart, FailingLoadHandlerLeavesTheFlagFalse) {
    Events::ApplicationLoaded += &Fail;
    Engine::Scene scene;
    EXPECT_THROW(Tolvar::Startup::CreateSceneObjects(scene), std::runtime_error);
    EXPECT_FALSE(Director::IsApplicationLoaded());
    EXPECT_FALSE(Director::IsApplicationStarted());
}

Names frames;
void OnUpdate() { frames.push_back("Update"); }
void OnLateUpdate() { frames.push_back("LateUpdate"); }
// The argument goes into the recorded text, so a test can check the value as well as the call.
void OnPaused(bool value) { frames.push_back(value ? "Paused(true)" : "Paused(false)"); }
void OnResumed() { frames.push_back("Resumed"); }
void OnFinished() { frames.push_back("Finished"); }

TEST(DirectorFrames, UpdateThenLateUpdateEveryFrame) {
    Engine::Scene scene;
    Tolvar::Startup::CreateSceneObjects(scene);
    // Subscribed after the scene objects exist, so only the two RunFrame calls below can add
    // entries.
    Events::Update += &OnUpdate;
    Events::LateUpdate += &OnLateUpdate;
    scene.RunFrame(1.0f / 60.0f);
    scene.RunFrame(1.0f / 60.0f);
    // Two frames are needed to show that the events alternate, and aren't gathered into all
    // updates followed by all late updates.
    EXPECT_EQ(frames, (Names{"Update", "LateUpdate", "Update", "LateUpdate"}));
}

// Losing focus and pausing both arrive as ApplicationPaused carrying false, so the argument
// doesn't tell a handler which of them happened. Gaining focus and unpausing likewise share
// ApplicationResumed.
TEST(DirectorFrames, FocusPauseAndQuitMapToEvents) {
    Engine::Scene scene;
    Tolvar::Startup::CreateSceneObjects(scene);
    Events::ApplicationPaused += &OnPaused;
    Events::ApplicationResumed += &OnResumed;
    Events::ApplicationFinished += &OnFinished;
    struct Step {
        void (*raise)();
        const char* expected;
    };
    const Step steps[] = {
        {[] { Engine::Application::RaiseFocus(false); }, "Paused(false)"},
        {[] { Engine::Application::RaisePause(true); }, "Paused(false)"},
        {[] { Engine::Application::RaisePause(false); }, "Resumed"},
        {[] { Engine::Application::RaiseFocus(true); }, "Resumed"},
        {[] { Engine::Application::RaiseQuit(); }, "Finished"},
    };
    for (const Step& s : steps) {
        // Each step is compared with exactly one entry, so a notification that raised two events
        // would fail here.
        frames.clear();
        s.raise();
        EXPECT_EQ(frames, Names{s.expected});
    }
    // Quitting is the last step, and it has to put both flags back to false.
    EXPECT_FALSE(Director::IsApplicationLoaded());
    EXPECT_FALSE(Director::IsApplicationStarted());
}

}  // namespace
