// The reward ladder and the presents' cycle across runs, on a clock the test sets: first-launch
// delays, steps and wraps, missed steps with and without reset, the presents' waits and wrap,
// and what a clock moved backwards or far forwards between runs does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/helpers/data_error.h"
#include "framework/helpers/times.h"
#include "framework/managers/present_manager.h"
#include "framework/managers/rewards_manager.h"
#include "framework/managers/storage_manager.h"

using namespace Tolvar;
using namespace Tolvar::Managers;
namespace fs = std::filesystem;
using RState = RewardsManager::State;
using PState = PresentManager::State;

namespace {

// The longest jump in these tests, 400 days, adds 34,560,000 seconds and ends at 1,734,560,000,
// which still fits a signed 32-bit integer.
constexpr int32_t kStart = 1'700'000'000;  // local seconds
constexpr int32_t kDay = 86400;

// Kept outside the fixture because the handlers in SetUp are captureless lambdas, turned into
// function pointers by the unary plus, and cannot reach a fixture member. Each one appends its
// word and a space, so both the order and the repeats of announcements show up in a comparison.
std::string heard;

// Plays the part of the game around the two managers. A test writes a settings file, initialises a
// manager, moves the clock with Pass and then lets the manager react in Frame; Restart puts a
// process boundary between two such stretches.
class TimedGifts : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Whatever an earlier run left under the same id is deleted first, so the store starts
        // empty.
        root = fs::temp_directory_path() / ("tolvar-gifts-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "res/Settings");
        Engine::Resources::SetRoot((root / "res").string());
        Engine::Prefs::Open(PrefsPath());
        SetNow(kStart);
        heard.clear();
        Events::RewardStateAvailable += +[] { heard += "Available "; };
        Events::RewardStateWaiting += +[] { heard += "Waiting "; };
        Events::PresentBecameAvailable += +[] { heard += "Present "; };
    }
    void TearDown() override {
        RewardsManager::ResetForTests();
        PresentManager::ResetForTests();
        Times::SetNowForTests(-1);
        Engine::Prefs::Reset();
        Engine::Resources::Reset();
        fs::remove_all(root);
    }

    std::string PrefsPath() const { return (root / "prefs.sqlite").string(); }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the resources are unloaded and scanned again. Writing the same name
        // twice replaces the earlier text.
        std::ofstream(root / "res/Settings" / name) << text;
        Engine::Resources::UnloadAll();
        Engine::Resources::Rescan();
    }
    // Writes a ladder of three steps paying 10, 20 and 30, so the index runs from 0 to 2 before it
    // wraps. The reset argument has no default, which keeps this overload apart from the one below
    // that takes nothing and reads the position.
    void Ladder(bool reset, int32_t interval = 60, int32_t delay = 0) const {
        Write("settings.rewards.yaml",
              "shouldResetWhenStepMissed: " + std::string(reset ? "true" : "false") + "\ntimeBetweenSteps: " +
                  std::to_string(interval) + "\ntimeDelayWhenFirstLaunch: " + std::to_string(delay) +
                  "\nstepValues: [{stepRewardCurrency: 10}, {stepRewardCurrency: 20}, "
                  "{stepRewardCurrency: 30}]\n");
    }
    void Presents() const {
        Write("settings.present.yaml",
              "values: [{time: 10, currency: 1}, {time: 20, currency: 2}, "
              "{time: 30, currency: 3}]\n");
    }
    void SetNow(int64_t seconds) {
        // The fixture counts in seconds while the clock takes milliseconds; the 64-bit parameter
        // matters because kStart * 1000 is far beyond 32 bits.
        now = seconds;
        Times::SetNowForTests(seconds * 1000);
    }
    void Pass(int64_t seconds) { SetNow(now + seconds); }
    // Moving the clock does not open a reward step by itself: the rewards manager looks at the
    // time when this event fires, so Pass has to be followed by Frame.
    static void Frame() { Events::Update.Call(); }
    // The next process start: the store read back from its file, the managers fresh.
    void Restart() {
        // The clock is left alone, so time goes on from where the previous run stopped. Only what
        // reached the preferences file survives, and heard is emptied so that it holds the new
        // run's announcements alone.
        Engine::Prefs::Close();
        RewardsManager::ResetForTests();
        PresentManager::ResetForTests();
        Engine::Prefs::Open(PrefsPath());
        heard.clear();
    }
    // Gives the position as index/circle: "2/0" is the third step of the first round, "0/1" the
    // first step of the second.
    static std::string Ladder() {
        return std::to_string(RewardsManager::GetCurrentIndex()) + "/" +
               std::to_string(RewardsManager::GetCurrentCircle());
    }

    fs::path root;
    int64_t now = 0;
};

}  // namespace

TEST_F(TimedGifts, FirstLaunchDelayShiftsTheFirstStep) {
    // The stored time starts at kStart - 60 - delay and a step opens one interval after it. With 0
    // the interval is already over; with 100 it is overdue, so the first frame opens the step too.
    // With -3600 the stored time is kStart + 3540, so the step opens at kStart + 3600; with -30 it
    // opens at kStart + 30.
    const struct {
        int32_t delay;
        int32_t secondsUntilOpen;  // after the first frame
    } cases[] = {{0, 0}, {100, 0}, {-3600, 3600}, {-30, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        Engine::Prefs::DeleteAll();
        Restart();
        SetNow(kStart);
        Ladder(false, 60, c.delay);
        RewardsManager::Initialize();
        EXPECT_EQ(RewardsManager::GetState(), RState::None);
        EXPECT_EQ(StorageManager::GetInt("rewards.time"), kStart - 60 - c.delay);
        // Stops one second short of the opening, so a wait cut short by even a second is caught
        // before the last second passes.
        Pass(c.secondsUntilOpen > 0 ? c.secondsUntilOpen - 1 : 0);
        Frame();
        if (c.secondsUntilOpen > 0) {
            EXPECT_EQ(RewardsManager::GetState(), RState::None) << "a negative delay is not cut short";
            Pass(1);
            Frame();
        }
        EXPECT_EQ(RewardsManager::GetState(), RState::Available);
        EXPECT_EQ(Ladder(), "0/0");
        // Opening moves the stored time to the moment of opening, whatever the delay was; the next
        // interval is counted from there.
        EXPECT_EQ(StorageManager::GetInt("rewards.time"), now);
        EXPECT_EQ(RewardsManager::GetStepValues(0), 10);
    }
}

TEST_F(TimedGifts, TakenStepsClimbTheLadderAndWrapIntoTheNextCircle) {
    Ladder(false);
    RewardsManager::Initialize();
    Frame();
    // The position after each wait, starting from 0/0. Index 2 is the last of three steps, so the
    // third wait sets the index back to 0 and raises the circle to 1. Taking a reward only changes
    // the state to Waiting; the position moves when the next step opens.
    const char* expected[] = {"1/0", "2/0", "0/1", "1/1"};
    for (const char* after : expected) {
        RewardsManager::ReceiveReward();
        EXPECT_EQ(RewardsManager::GetState(), RState::Waiting);
        Pass(59);
        Frame();
        EXPECT_EQ(RewardsManager::GetState(), RState::Waiting) << "one second early";
        Pass(1);
        Frame();
        EXPECT_EQ(RewardsManager::GetState(), RState::Available);
        EXPECT_EQ(Ladder(), after);
    }
    // The last step opened in this very second and is still untaken, so its interval ends 60
    // seconds from now.
    EXPECT_EQ(RewardsManager::GetNextStepTime(), now + 60);
}

TEST_F(TimedGifts, AMissedStepRestartsTheLadderOnlyWithResetOn) {
    for (const bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset on" : "reset off");
        Engine::Prefs::DeleteAll();
        Restart();
        Ladder(reset);
        RewardsManager::Initialize();
        Frame();
        RewardsManager::ReceiveReward();
        Pass(60);
        Frame();
        ASSERT_EQ(Ladder(), "1/0");
        heard.clear();
        Pass(60);  // step 1 stays untaken through a whole interval
        Frame();
        EXPECT_EQ(RewardsManager::GetState(), RState::Available);
        // An open step counts as missed once a full interval passes without it being taken. With
        // reset on the ladder falls from index 1 to 0; with reset off the same step is offered
        // again. Either way it does not climb.
        EXPECT_EQ(Ladder(), reset ? "0/0" : "1/0");
        // The state was Available before the interval ran out and still is, yet the new offer is
        // announced, and just once.
        EXPECT_EQ(heard, "Available ");
        EXPECT_EQ(StorageManager::GetInt("rewards.time"), now);
    }
}

TEST_F(TimedGifts, ReceivingOutsideAvailableFailsAndStoresNothing) {
    Ladder(false);
    RewardsManager::Initialize();
    try {
        RewardsManager::ReceiveReward();  // still None before the first frame
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        // The text is compared whole, emoji included, so a change of wording in the manager has to
        // be repeated here.
        EXPECT_STREQ(e.what(), "Can't receive reward when state of RewardsManager is not State.Available 😓");
    }
    Frame();
    RewardsManager::ReceiveReward();
    EXPECT_THROW(RewardsManager::ReceiveReward(), std::logic_error);
    EXPECT_EQ(RewardsManager::GetState(), RState::Waiting);
    // The flag comes from the one successful call; the refused second call has not cleared it.
    EXPECT_TRUE(StorageManager::GetBool("rewards.received"));
}

TEST_F(TimedGifts, ATakenStepStaysTakenAcrossRuns) {
    Ladder(true);
    RewardsManager::Initialize();
    Frame();
    RewardsManager::ReceiveReward();
    Restart();
    Pass(30);
    RewardsManager::Initialize();
    // The state is restored from the store and announced by Initialize itself, before any frame
    // has run.
    EXPECT_EQ(heard, "Waiting ");
    Frame();
    EXPECT_EQ(RewardsManager::GetState(), RState::Waiting);
    EXPECT_EQ(Ladder(), "0/0");
    // The two halves of the wait, 30 seconds before the new run's first frame and 30 after it, add
    // up to one interval. Reset is on, but a taken step is not a missed one, so the ladder climbs
    // to 1 instead of falling back.
    Pass(30);
    Frame();
    EXPECT_EQ(RewardsManager::GetState(), RState::Available);
    EXPECT_EQ(Ladder(), "1/0");
}

// The clock between two runs. The ladder's rule: one evaluation opens one step, and the wait
// for the next step is never longer than one interval (the longest the settings ask for here).
TEST_F(TimedGifts, RewardClockMovedBetweenRunsNeitherPaysTwiceNorLocks) {
    // After a move backwards the stored time lies in the future; counted from there, the next step
    // would stay shut for a month and a minute. After a move forwards many intervals are over at
    // once: ten of them open one step, 1/0, not ten. An untaken step 0 stays at 0/0 with either
    // reset setting.
    const struct {
        const char* name;
        bool reset;
        bool takeBefore;      // the open step was taken before the clock moved
        int64_t move;         // seconds the clock moves between the runs
        const char* atStart;  // state and ladder right after the next start's first frame
        int64_t untilNext;    // then: seconds until the following step opens
    } cases[] = {
        {"backwards a month, step taken", false, true, -30 * kDay, "Waiting 0/0", 60},
        {"backwards a month, step open", false, false, -30 * kDay, "Available 0/0", 60},
        {"forwards ten intervals, step taken", false, true, 600, "Available 1/0", 60},
        {"forwards ten intervals, step open, reset off", false, false, 600, "Available 0/0", 60},
        {"forwards ten intervals, step open, reset on", true, false, 600, "Available 0/0", 60},
        {"forwards a year, step taken", true, true, 365 * kDay, "Available 1/0", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Prefs::DeleteAll();
        Restart();
        SetNow(kStart);
        Ladder(c.reset);
        RewardsManager::Initialize();
        Frame();
        if (c.takeBefore)
            RewardsManager::ReceiveReward();
        Restart();
        Pass(c.move);
        RewardsManager::Initialize();
        Frame();
        // Drops what the first frame announced. The clock stands still for the second frame, so
        // another announcement would mean the jump was being worked off in several portions.
        heard.clear();
        Frame();
        EXPECT_EQ(heard, "") << "the jump is settled by one evaluation";
        const std::string state = RewardsManager::GetState() == RState::Available ? "Available " : "Waiting ";
        EXPECT_EQ(state + Ladder(), c.atStart);
        // Cases that start with an open step take it here, so the checks below begin from Waiting
        // in each case.
        if (RewardsManager::GetState() == RState::Available)
            RewardsManager::ReceiveReward();
        const std::string before = Ladder();
        Pass(c.untilNext - 1);
        Frame();
        EXPECT_EQ(RewardsManager::GetState(), RState::Waiting) << "opened early";
        Pass(1);
        Frame();
        EXPECT_EQ(RewardsManager::GetState(), RState::Available) << "locked";
        // The position has to move as well: being offered the same step again would pay it twice.
        EXPECT_NE(Ladder(), before);
    }
}

TEST_F(TimedGifts, PresentsCycleEachWithItsOwnWait) {
    Presents();
    PresentManager::Initialize();
    EXPECT_EQ(StorageManager::GetInt("present.time"), kStart);
    EXPECT_EQ(PresentManager::GetTime(), kStart + 10);
    // Each present waits its own time, counted from the moment the previous one was received. The
    // openings fall at kStart + 10, + 30, + 60 and + 70, and the index goes 1, 2, 0, 1.
    const int32_t waits[] = {10, 20, 30, 10};  // the last wraps to the first
    for (int32_t wait : waits) {
        SCOPED_TRACE("wait " + std::to_string(wait));
        heard.clear();
        Pass(wait - 1);
        Frame();
        EXPECT_EQ(heard, "");
        EXPECT_FALSE(PresentManager::IsPresentAvailable());
        Pass(1);
        Frame();
        // A second frame with the present still uncollected must not announce it again.
        Frame();
        EXPECT_EQ(heard, "Present ") << "announced once";
        EXPECT_TRUE(PresentManager::IsPresentAvailable());
        // Receiving is reported through the event; the manager answers by moving to the next
        // present and starting its wait at the current time.
        Events::PresentReceived.Call();
        const int32_t next = PresentManager::GetIndex();
        EXPECT_EQ(PresentManager::GetTime(), now + PresentManager::GetData().values[next].time);
    }
    EXPECT_EQ(PresentManager::GetIndex(), 1);
}

TEST_F(TimedGifts, APresentIsHandedOutOnceAndKeptAcrossRuns) {
    Presents();
    PresentManager::Initialize();
    Pass(10);
    // No frame has run since the clock moved: whether a present is due is judged from the time
    // itself. The first event moves the index to 1, whose wait of 20 seconds makes the second
    // event come too early.
    Events::PresentReceived.Call();
    Events::PresentReceived.Call();  // not due: ignored
    EXPECT_EQ(PresentManager::GetIndex(), 1);
    Restart();
    Pass(5);
    PresentManager::Initialize();
    EXPECT_EQ(PresentManager::GetIndex(), 1);
    EXPECT_EQ(PresentManager::GetState(), PState::Waiting);
    // The wait still counts from the moment of receiving, kStart + 10. Five seconds of it have
    // passed, and the restart neither shortens nor renews it.
    EXPECT_EQ(PresentManager::GetTime(), kStart + 10 + 20);
}

TEST_F(TimedGifts, PresentClockMovedBetweenRuns) {
    for (const int64_t move : {-30 * kDay, 400 * kDay}) {
        SCOPED_TRACE(move);
        Engine::Prefs::DeleteAll();
        Restart();
        SetNow(kStart);
        Presents();
        PresentManager::Initialize();
        Restart();
        Pass(move);
        PresentManager::Initialize();
        // Going back leaves the stored start in the future, so the wait begins anew from the
        // current time. Going 400 days forward makes the present due at once, which is why only
        // the first case needs ten more seconds.
        if (move < 0) {
            EXPECT_EQ(PresentManager::GetState(), PState::Waiting);
            EXPECT_EQ(PresentManager::GetTime(), now + 10)
                << "the wait starts again, no longer than its time";
            Pass(10);
        }
        EXPECT_TRUE(PresentManager::IsPresentAvailable());
        Events::PresentReceived.Call();
        EXPECT_FALSE(PresentManager::IsPresentAvailable()) << "one jump pays one present";
        EXPECT_EQ(PresentManager::GetTime(), now + 20);
    }
}

TEST_F(TimedGifts, BadSettingsNameTheFileAndTheField) {
    const struct {
        const char* file;
        const char* text;
        const char* message;
    } cases[] = {
        {"settings.rewards.yaml", "timeBetweenSteps: 0\nstepValues: [{stepRewardCurrency: 1}]\n",
         "Settings/settings.rewards: field 'timeBetweenSteps': must be at least 1 second"},
        {"settings.rewards.yaml", "timeBetweenSteps: 60\nstepValues: []\n",
         "Settings/settings.rewards: field 'stepValues': needs at least one step"},
        {"settings.rewards.yaml", "timeBetweenStep: 60\n",
         "Settings/settings.rewards: field 'timeBetweenStep'"},
        {"settings.rewards.yaml", "timeBetweenSteps: soon\n", "field 'timeBetweenSteps': expects an integer"},
        {"settings.present.yaml", "values: [{time: -1, currency: 1}]\n",
         "Settings/settings.present: field 'values[0].time': must not be negative"},
        {"settings.present.yaml", "values: [{time: 1, coins: 1}]\n", "field 'values[0].coins'"},
        {"settings.present.yaml", "",
         "Settings/settings.present: field 'values': needs at least one present"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Restart();
        // Clears the file of the previous case, so the message can only come from the one written
        // next.
        fs::remove_all(root / "res/Settings");
        fs::create_directories(root / "res/Settings");
        Write(c.file, c.text);
        try {
            if (std::string(c.file) == "settings.rewards.yaml")
                RewardsManager::Initialize();
            else
                PresentManager::Initialize();
            FAIL() << "no error";
        } catch (const DataError& e) {
            // Looks for a part of the message, because some cases give the field alone and others
            // the file with it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The store has been empty since SetUp, so a key found here would come from a failed
        // Initialize that wrote before it had checked its settings.
        EXPECT_FALSE(StorageManager::HasKey("rewards.time")) << "nothing stored";
    }
    Restart();
    fs::remove_all(root / "res/Settings");
    Engine::Resources::Rescan();
    EXPECT_THROW(RewardsManager::Initialize(), DataError);  // missing
}
