// The coin balance: what each operation raises and runs, when the balance reaches the store (every
// payment or spending at once, a drive's coins at its finish, every reset), and the number format.
#include "game/managers/currency_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "game/events/events.h"
#include "game/managers/format_manager.h"

namespace {

using Tolvar::Action;
using Tolvar::Application::Events;
using Tolvar::Application::Managers::CurrencyManager;
using Tolvar::Application::Managers::FormatManager;
namespace fs = std::filesystem;

// Handlers and the callers' actions append here in the order they run, so one comparison checks
// both which events came and in what sequence. It sits outside the fixture because plain functions
// and captureless lambdas have to reach it.
std::vector<std::string> raised;
// Logs before running the action, which gives the order "changed", "action". The action can be
// empty, as when a coin is collected or the balance is loaded, hence the check.
void OnChanged(const Action& action) {
    raised.push_back("changed");
    if (action)
        action();
}
// Running `done` is what leads to the caller's action and then to the plain change event, so the
// expected order is "animated", "action", "changed".
void OnAnimated(const Action& done) {
    raised.push_back("animated");
    done();  // the counter's animation ends at once here
}

struct Currency : ::testing::Test {
    // The process id keeps test processes running side by side from sharing one store.
    fs::path file = fs::temp_directory_path() / ("tolvar-currency-" + std::to_string(::getpid()) + ".sqlite");

    // The store is opened on a path with no file before Load reads the balance, so each test
    // starts from zero. The log is cleared last, leaving nothing from the set-up in it.
    void SetUp() override {
        Engine::Prefs::Reset();
        fs::remove(file);
        Engine::Prefs::Open(file.string());
        CurrencyManager::Initialize();
        CurrencyManager::Load();
        Events::CurrencyChanged += &OnChanged;
        Events::CurrencyChangedWithAnimation += &OnAnimated;
        raised.clear();
    }
    // The events are static and outlive the fixture; a handler left attached would log each event
    // twice in the next test.
    void TearDown() override {
        Events::CurrencyChanged -= &OnChanged;
        Events::CurrencyChangedWithAnimation -= &OnAnimated;
        Engine::Prefs::Reset();
        fs::remove(file);
    }
    // The application killed and started again: nothing unsaved survives.
    int32_t BalanceAfterKill() {
        Engine::Prefs::Reset();
        // A value no test expects: if Load failed to set the balance, Get would return this and
        // not the figure left in memory.
        CurrencyManager::currency = -12345;
        Engine::Prefs::Open(file.string());
        CurrencyManager::Load();
        return CurrencyManager::Get();
    }
};

}  // namespace

TEST_F(Currency, EachOperationChangesTheBalanceAndRaisesItsEvents) {
    using Op = void (*)(const Action&);
    const struct {
        const char* name;
        Op op;
        int32_t balance;
        std::vector<std::string> raised;  // "action" where the caller's action runs
    } cases[] = {
        {"Add", [](const Action& a) { CurrencyManager::Add(5, a); }, 5, {"changed", "action"}},
        {"Remove", [](const Action& a) { CurrencyManager::Remove(5, a); }, -5, {"changed", "action"}},
        {"AddWithAnimation",
         [](const Action& a) { CurrencyManager::AddWithAnimation(5, a); },
         5,
         {"animated", "action", "changed"}},
        {"RemoveWithAnimation",
         [](const Action& a) { CurrencyManager::RemoveWithAnimation(5, a); },
         -5,
         {"animated", "action", "changed"}},
        {"AddWithoutEvents", [](const Action&) { CurrencyManager::AddWithoutEvents(5); }, 5, {}},
        {"RemoveWithoutEvents", [](const Action&) { CurrencyManager::RemoveWithoutEvents(5); }, -5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kill at the end of the previous case left 5 or -5 loaded, so the balance goes back
        // to 0 first.
        CurrencyManager::currency = 0;
        raised.clear();
        c.op([] { raised.push_back("action"); });
        EXPECT_EQ(CurrencyManager::Get(), c.balance);
        // Compared before BalanceAfterKill, whose Load can raise a change of its own and lengthen
        // the log.
        EXPECT_EQ(raised, c.raised);
        // Written at once: a kill right after the change keeps it.
        EXPECT_EQ(BalanceAfterKill(), c.balance);
    }
}

TEST_F(Currency, ACollectedCoinAddsExactlyOne) {
    CurrencyManager::Add(10);
    raised.clear();
    Events::CoinCollected.Call();
    EXPECT_EQ(CurrencyManager::Get(), 11);
    EXPECT_EQ(raised, std::vector<std::string>{"changed"});
    EXPECT_EQ(BalanceAfterKill(), 10) << "a drive's coins are written at its finish, not per coin";
    Events::CoinCollected.Call();  // the restarted game's balance is the stored 10
    // The stored 10 plus the one coin collected after the restart makes 11, and the finish writes
    // it.
    Events::FinishState.Call();
    EXPECT_EQ(BalanceAfterKill(), 11);
}

TEST_F(Currency, TheBalanceIsStoredAtEveryResetAndFinish) {
    // Set behind the manager's back, so only the moment under test can write it.
    const struct {
        const char* moment;
        void (*raise)();
    } moments[] = {
        {"reset", [] { Events::Reset.Call(); }},
        {"finish", [] { Events::FinishState.Call(); }},
    };
    // Raised before each use, so the reset has to store 41 and the finish 42; a value left in the
    // store by the first moment cannot satisfy the second.
    int32_t value = 40;
    for (const auto& m : moments) {
        SCOPED_TRACE(m.moment);
        CurrencyManager::currency = ++value;
        m.raise();
        EXPECT_EQ(BalanceAfterKill(), value);
    }
}

TEST_F(Currency, AMissingKeyLoadsAsZeroAndRaisesTheChange) {
    // Only memory holds the 99, as nothing has written the key in this test's new store; Load has
    // to replace it with 0.
    CurrencyManager::currency = 99;
    raised.clear();
    CurrencyManager::Load();
    EXPECT_EQ(CurrencyManager::Get(), 0);
    EXPECT_EQ(raised, std::vector<std::string>{"changed"});
}

// One decimal is kept and the rest cut off, not rounded: 999999 gives 999.9K, not 1000K. A zero
// decimal is dropped, so 1099 gives 1K. Millions are the largest unit, so the greatest int32_t
// reads 2147.4M.
TEST(FormatManager, LargeNumbersAreShortenedAndTruncated) {
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {
        {0, "0"},        {999, "999"},      {-5, "-5"},        {1000, "1K"},
        {1099, "1K"},    {1100, "1.1K"},    {12345, "12.3K"},  {999999, "999.9K"},
        {1000000, "1M"}, {1250000, "1.2M"}, {1999999, "1.9M"}, {2147483647, "2147.4M"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatManager::GetNumberFormated(c.number), c.text) << c.number;
}
