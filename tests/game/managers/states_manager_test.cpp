// The game-state machine: the state table, forced changes, the Store -> Clear ordering and
// re-entrant changes, driven through the real start-up and reset cycle.
#include "game/managers/states_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "framework/director/director.h"
#include "game/boot/boot.h"
#include "game/events/events.h"
#include "game/managers/revive_manager.h"

namespace {

using Tolvar::Application::Events;
using Tolvar::Application::Managers::ReviveManager;
using Tolvar::Application::Managers::StatesManager;
using State = StatesManager::State;
using Names = std::vector<std::string>;

// The log is at file scope because the handlers that fill it are plain functions with no object to
// write to.
Names raised;

// Each N makes a separate function, which is how a handler without arguments can tell which event
// called it. N indexes the names below, so the numbers used in SetUp must follow their order:
// Record<5> logs "StoreState".
template <int N>
void Record() {
    static const char* const names[] = {"MenuState",      "GameState",  "FinishState",  "PreloadState",
                                        "SettingsState",  "StoreState", "ReviveState",  "RateState",
                                        "ChestRoomState", "LuckyState", "StateChanged", "Clear"};
    raised.push_back(names[N]);
}

struct States : ::testing::Test {
    Engine::Scene scene;
    // The handlers go in before Boot, since booting already changes the state and those first
    // events are to be recorded as well.
    void SetUp() override {
        Events::MenuState += &Record<0>;
        Events::GameState += &Record<1>;
        Events::FinishState += &Record<2>;
        Events::PreloadState += &Record<3>;
        Events::SettingsState += &Record<4>;
        Events::StoreState += &Record<5>;
        Events::ReviveState += &Record<6>;
        Events::RateState += &Record<7>;
        Events::ChestRoomState += &Record<8>;
        Events::LuckyState += &Record<9>;
        Events::StateChanged += &Record<10>;
        Events::Clear += &Record<11>;
        Tolvar::Application::Boot(scene);
    }
    // Runs an action and returns what it raised.
    template <class F>
    Names Do(F action) {
        // Dropping what was logged earlier, the boot included, leaves exactly the events of this
        // action. The result is a copy, so the next call cannot alter it.
        raised.clear();
        action();
        return raised;
    }
    void Expect(State current, State previous) {
        EXPECT_EQ(StatesManager::currentState, current);
        EXPECT_EQ(StatesManager::previousState, previous);
    }
};

TEST_F(States, StartUpEntersPreloadFromNone) {
    // Boot ran in SetUp; its events were recorded there.
    EXPECT_EQ(raised, (Names{"PreloadState", "StateChanged"}));
    Expect(State::Preload, State::None);
}

TEST_F(States, PreloaderResetYieldsMenuAndTheExplicitMenuRequestIsANoOp) {
    // Every reset first gathers the elements back (Clear).
    EXPECT_EQ(Do([] { Tolvar::Events::RequestReset(); }), (Names{"Clear", "MenuState", "StateChanged"}));
    Expect(State::Menu, State::Preload);
    // An unforced request for the current state does nothing at all: no events, and previousState
    // keeps Preload instead of becoming Menu.
    EXPECT_EQ(Do([] { StatesManager::ChangeState(State::Menu); }), Names{});
    Expect(State::Menu, State::Preload);
    // A reset while already in Menu is forced: it raises again and records Menu as previous.
    EXPECT_EQ(Do([] { Tolvar::Events::RequestReset(); }), (Names{"Clear", "MenuState", "StateChanged"}));
    Expect(State::Menu, State::Menu);
}

// One row: the request, what it raises, and the fields after it.
struct Row {
    const char* title;
    // A plain function pointer, so the lambdas in the table cannot capture; they reach the game
    // through its static members.
    void (*action)();
    Names raised;
    State current;
    State previous;
};

void To(State s) {
    StatesManager::ChangeState(s);
}

// The rows are one continuous run, not separate cases: each starts in the state the row before
// left, and the first starts in Preload after booting. Adding or moving a row therefore changes
// the expected `previous` of the next. For instance, "settings back" returns to Menu only because
// "settings again" left previousState alone. Lose, None and the value 42 have no event of their
// own and raise StateChanged alone.
const Row flow[] = {
    {"reset",
     [] { Tolvar::Events::RequestReset(); },
     {"Clear", "MenuState", "StateChanged"},
     State::Menu,
     State::Preload},
    {"settings",
     [] { To(State::Settings); },
     {"SettingsState", "StateChanged"},
     State::Settings,
     State::Menu},
    {"settings again", [] { To(State::Settings); }, {}, State::Settings, State::Menu},
    {"settings back",
     [] { To(StatesManager::previousState); },
     {"MenuState", "StateChanged"},
     State::Menu,
     State::Settings},
    {"store", [] { To(State::Store); }, {"Clear", "StoreState", "StateChanged"}, State::Store, State::Menu},
    {"store back",
     [] { Tolvar::Events::RequestReset(); },
     {"Clear", "MenuState", "StateChanged"},
     State::Menu,
     State::Store},
    {"game", [] { To(State::Game); }, {"GameState", "StateChanged"}, State::Game, State::Menu},
    {"finish", [] { To(State::Finish); }, {"FinishState", "StateChanged"}, State::Finish, State::Game},
    {"rate",
     [] { Tolvar::Events::PublisherAggressivePromotionEnabled.Call(); },
     {"RateState", "StateChanged"},
     State::Rate,
     State::Finish},
    {"rate closed",
     [] { StatesManager::ChangeStateToPrevious(); },
     {"FinishState", "StateChanged"},
     State::Finish,
     State::Rate},
    {"chest room",
     [] { To(State::ChestRoom); },
     {"ChestRoomState", "StateChanged"},
     State::ChestRoom,
     State::Finish},
    {"lucky box",
     [] { To(State::LuckyBox); },
     {"LuckyState", "StateChanged"},
     State::LuckyBox,
     State::ChestRoom},
    {"revive", [] { To(State::Revive); }, {"ReviveState", "StateChanged"}, State::Revive, State::LuckyBox},
    {"revived reset",
     [] {
         // With both flags set, the same reset that otherwise leads to Menu enters Game, so a
         // revived player goes straight back to playing.
         ReviveManager::isReviveRequested = true;
         ReviveManager::isCurrentLevelRevived = true;
         Tolvar::Events::RequestReset();
     },
     {"Clear", "GameState", "StateChanged"},
     State::Game,
     State::Revive},
    {"forced same state",
     [] { StatesManager::ChangeState(State::Game, true); },
     {"GameState", "StateChanged"},
     State::Game,
     State::Game},
    {"lose", [] { To(State::Lose); }, {"StateChanged"}, State::Lose, State::Game},
    {"none", [] { To(State::None); }, {"StateChanged"}, State::None, State::Lose},
    {"outside the enumeration",
     [] { To(static_cast<State>(42)); },
     {"StateChanged"},
     static_cast<State>(42),
     State::None},
};

TEST_F(States, FlowTable) {
    for (const Row& row : flow) {
        // A failed row does not end the loop, but later rows build on its state, so the first
        // failure reported is the one to look at. The fields are compared here rather than through
        // Expect so that each message carries the row's title.
        EXPECT_EQ(Do(row.action), row.raised) << row.title;
        EXPECT_EQ(StatesManager::currentState, row.current) << row.title;
        EXPECT_EQ(StatesManager::previousState, row.previous) << row.title;
    }
}

// A MenuState handler that requests Game: the inner change completes before the outer
// StateChanged, and every StateChanged handler sees the newest state.
std::vector<State> seenByStateChanged;
// The condition holds only if currentState is already Menu when MenuState is raised, so the test
// also fixes that order: the state is stored first and announced after.
void MenuToGame() {
    if (StatesManager::currentState == State::Menu)
        StatesManager::ChangeState(State::Game);
}
void SeeState() {
    seenByStateChanged.push_back(StatesManager::currentState);
}

TEST_F(States, ChangeRequestedFromAHandlerCompletesFirst) {
    Events::MenuState += &MenuToGame;
    Events::StateChanged += &SeeState;
    // The reset raises Clear, stores Menu and raises MenuState. MenuToGame then asks for Game,
    // whose GameState and StateChanged run inside that call. Only then does the outer change raise
    // its own StateChanged, which is why two stand at the end.
    EXPECT_EQ(Do([] { Tolvar::Events::RequestReset(); }),
              (Names{"Clear", "MenuState", "GameState", "StateChanged", "StateChanged"}));
    // The outer StateChanged comes second yet also sees Game, as the outer change does not write
    // Menu back once its handlers return.
    EXPECT_EQ(seenByStateChanged, (std::vector<State>{State::Game, State::Game}));
    Expect(State::Game, State::Menu);
}

TEST_F(States, BootedGameRunsFramesAndFinishesOnQuit) {
    int updates = 0;
    // The handler below is turned into a plain function pointer by the unary plus and so cannot
    // capture `updates`; it reaches the count through this static pointer.
    static int* counter = nullptr;
    counter = &updates;
    Tolvar::Events::Update += +[] { ++*counter; };
    for (int i = 0; i < 30; ++i) scene.RunFrame(1.0f / 60.0f);
    // Update is raised exactly once per frame, so 30 frames give 30 calls.
    EXPECT_EQ(updates, 30);
    EXPECT_TRUE(Tolvar::Directors::Director::IsApplicationStarted());
    Engine::Application::RaiseQuit();
    EXPECT_FALSE(Tolvar::Directors::Director::IsApplicationLoaded());
    EXPECT_FALSE(Tolvar::Directors::Director::IsApplicationStarted());
    // Quitting resets the director's flags but does not take the framework's objects out of the
    // scene.
    EXPECT_NE(scene.Find("events"), nullptr);
    EXPECT_NE(scene.Find("director"), nullptr);
}

}  // namespace
