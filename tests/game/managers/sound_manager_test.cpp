// The game's sound effects answer their events with the sound settings' entries, through the
// sound service (so nothing plays with sound switched off), and keep at most one of each looping
// texture.
#include "game/managers/sound_manager.h"

#include <algorithm>
#include <functional>
#include <string>

#include "feedback_fixture.h"
#include "framework/audio/sound.h"
#include "framework/events/events.h"
#include "game/entities/coin/coin.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"

namespace FeedbackTest {

using Tolvar::Application::ChestReward;
using Tolvar::Application::Managers::LevelsManager;
using Tolvar::Application::Managers::ScenariosManager;
using Tolvar::Application::Managers::SettingsManager;
using Tolvar::Application::Managers::SoundManager;
using Tolvar::Application::Managers::StatesManager;
using Events = Tolvar::Application::Events;

namespace {
// The chest's reward record belongs to the chests; the sound only asks whether the best reward
// was announced before it, so any reference will do here.
const ChestReward& AnyReward() {
    static int storage = 0;
    return *reinterpret_cast<const ChestReward*>(&storage);
}
}  // namespace

// Feedback supplies the running game and the Sounds() and SoundsOf() queries. This fixture adds a
// silent start, so a count taken in a test covers only what that test raised.
class SoundEffects : public Feedback {
protected:
    void SetUp() override {
        Feedback::SetUp();
        Tolvar::Sound::Stop();
    }
    // Expected volumes are read from the settings entries themselves, so retuning a sound's volume
    // in the data does not break these tests.
    static const Tolvar::Application::Settings::Sound& S() { return SettingsManager::sound(); }
};

// Each row is checked twice over: one sound in total, and one sound of the expected entry.
// Together these show that the right sound played and that no second handler added another.
TEST_F(SoundEffects, EachEventPlaysItsSoundOnceAtItsPitch) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        const Reference& sound;
        float pitch;  // < 0: the reference's own
    };
    const Case cases[] = {
        {"coin", [] { Events::CoinCollected.Call(); }, S().coinCollected, -1},
        {"button", [] { Tolvar::Events::ButtonDown.Call(); }, S().defaultButtonPointerDown, -1},
        {"tap to play", [] { Events::GameState.Call(); }, S().tapToPlay, -1},
        {"toggle on", [] { Events::ToggleButtonOn.Call(); }, S().toggleButtonOn, -1},
        {"toggle off", [] { Events::ToggleButtonOff.Call(); }, S().toggleButtonOff, -1},
        {"store car", [] { Events::StoreCarSelected.Call(2); }, S().storeCarSelected, -1},
        {"denied", [] { Events::DeniedPurchase.Call(); }, S().buttonShakeAnimation, -1},
        {"lucky box", [] { Events::LuckyBoxOpened.Call(); }, S().luckyBoxOpen, -1},
        {"race started", [] { Events::MonsterRaceStarted.Call(); }, S().scenarioMonsterRaceStarted, -1},
        {"star", [] { Events::StarAnimationFinished.Call(1.3f); }, S().star, 1.3f},
        {"tube hit", [] { Events::CargoCollisionWithTube.Call(0.7f); }, S().cargoCollisionWithTube, 0.7f},
        {"chest", [] { Events::ChestOpened.Call(AnyReward()); }, S().openChest, -1},
        {"best chest",
         [] {
             // The announcement has to come before ChestOpened, and it makes no sound of its own:
             // the pair together yields a single sound, the top prize one in place of openChest.
             Events::ChestBestRewardOpened.Call();
             Events::ChestOpened.Call(AnyReward());
         },
         S().openChestWithTopPrize, -1},
        {"spine blink", [] { Tolvar::Events::SpineEvent.Call("evacuatorBlink"); }, S().evacuatorBlink, -1},
        {"rope hit", [] { Tolvar::Events::SpineEvent.Call("ropeHit"); }, S().ropeHit, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the sound of the row before would still be counted, and the total of one
        // below would fail from the second row on.
        Tolvar::Sound::Stop();
        c.raise();
        const auto played = SoundsOf(c.sound);
        ASSERT_EQ(Sounds().size(), 1u);
        // This has to stop the test on failure, because the lines below index played[0].
        ASSERT_EQ(played.size(), 1u);
        EXPECT_FLOAT_EQ(played[0]->Source().Volume(), c.sound.volume);
        // Rows with -1 leave the pitch unchecked. The star and tube rows send a pitch with the
        // event, 1.3 and 0.7, and the source must carry that same number.
        if (c.pitch > 0)
            EXPECT_FLOAT_EQ(played[0]->Source().Pitch(), c.pitch);
        EXPECT_FALSE(played[0]->Source().Loop());
    }
    // The coin leaves its sound to the manager, so a collected coin is heard once.
    EXPECT_EQ(Tolvar::Application::Entities::Coin::collectSound, nullptr);
    // An animation event of another name plays nothing.
    Tolvar::Sound::Stop();
    // SpineEvent carries every animation event by name, so the manager has to pick out the names
    // it knows and ignore the rest.
    Tolvar::Events::SpineEvent.Call("somethingElse");
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(SoundEffects, TheRaceCountdownTicksThreeTimesWithRisingPitch) {
    // Four ticks are raised but only three sounds are expected, so the countdown must leave one of
    // the four values silent.
    for (int time : {3, 2, 1, 0}) Events::MonsterRaceStartTimerTicked.Call(time);
    const auto ticks = SoundsOf(S().scenarioMonsterStartTimer);
    ASSERT_EQ(ticks.size(), 3u);
    std::vector<float> pitches;
    for (AudioNode* n : ticks) pitches.push_back(n->Source().Pitch());
    // The order in which SoundsOf lists its nodes is not relied on. Sorting lets the checks pin
    // down the three pitches, 1.0, 1.1 and 1.2, without saying which tick had which.
    std::sort(pitches.begin(), pitches.end());
    EXPECT_NEAR(pitches[0], 1.0f, 1e-5f);
    EXPECT_NEAR(pitches[1], 1.1f, 1e-5f);
    EXPECT_NEAR(pitches[2], 1.2f, 1e-5f);
}

TEST_F(SoundEffects, OnlyAFinishedLevelThatIsNotTheTutorialSoundsItsFinish) {
    // Progress this large makes IsLevelFinished() true for every row, so only the level index and
    // the scenario flag differ between them.
    LevelsManager::passedProgress = 1e6f;  // the track is covered
    struct Case {
        int level;
        bool scenario;
        const Reference* sound;  // nullptr: nothing
    } const cases[] = {
        {0, false, nullptr}, {3, false, &S().finishSound}, {3, true, &S().scenarioMonsterFinished}};
    for (const Case& c : cases) {
        // Packs the row into one number for the failure message: level 0 gives 0, level 3 gives
        // 30, and level 3 with a scenario gives 31.
        SCOPED_TRACE(c.level * 10 + c.scenario);
        Tolvar::Sound::Stop();
        LevelsManager::currentLevelIndex = c.level;
        ScenariosManager::isScenarioRunning = c.scenario;
        // Confirms the precondition before the event goes out. Otherwise silence on the tutorial
        // row could come from an unfinished level rather than from level 0.
        ASSERT_EQ(LevelsManager::IsLevelFinished(), true);
        Tolvar::Events::LevelFinished.Call(c.level);
        // For level 0 the whole list must be empty, not just free of the two finish sounds.
        if (!c.sound) {
            EXPECT_TRUE(Sounds().empty());
            continue;
        }
        EXPECT_EQ(SoundsOf(*c.sound).size(), 1u);
        // The total rules out both finish sounds playing together: a scenario replaces the
        // ordinary finish instead of adding to it.
        EXPECT_EQ(Sounds().size(), 1u);
    }
}

TEST_F(SoundEffects, TheTubeTextureFadesInPlaysAloneAndFadesOutWhenTheDustSettles) {
    // The start is raised twice on purpose. The second must not leave a second loop running, which
    // the count of looping nodes below checks.
    Events::CargoUnloadStarted.Call();
    Events::CargoUnloadStarted.Call();
    std::vector<AudioNode*> loops;
    for (AudioNode* n : SoundsOf(S().tubeTexture))
        if (n->Source().Loop())
            loops.push_back(n);
    ASSERT_EQ(loops.size(), 1u);
    // The node is kept in a local because the manager clears its own pointer when the dust
    // settles, while the test still has to watch the node fade.
    AudioNode* tube = loops[0];
    EXPECT_EQ(SoundManager::tubeTexture, tube);
    EXPECT_TRUE(tube->Source().Loop());
    // The loop starts at zero volume. After 0.1 it is strictly between zero and the settings'
    // volume, and after 0.3 in total it has reached it, so the fade-in may take any time between
    // the two.
    EXPECT_FLOAT_EQ(tube->Source().Volume(), 0);
    Frames(0.1f);
    EXPECT_GT(tube->Source().Volume(), 0.0f);
    EXPECT_LT(tube->Source().Volume(), S().tubeTexture.volume);
    Frames(0.2f);
    EXPECT_FLOAT_EQ(tube->Source().Volume(), S().tubeTexture.volume);
    Frames(5);  // a loop lives until it is stopped
    EXPECT_TRUE(tube->isCreated);

    Events::ParticleDustFinished.Call();
    // The manager lets go at once, although the node is still fading. A new start in that time
    // therefore finds no current texture to deal with.
    EXPECT_EQ(SoundManager::tubeTexture, nullptr);
    EXPECT_FALSE(SoundsOf(S().tubeOff).empty());
    Frames(0.06f);
    // At 0.06 the node is alive but already quieter, and at 0.16 it is gone: the loop fades out
    // before it is released instead of being cut off.
    EXPECT_TRUE(tube->isCreated);
    EXPECT_LT(tube->Source().Volume(), S().tubeTexture.volume);
    Frames(0.1f);
    EXPECT_FALSE(tube->isCreated);
}

TEST_F(SoundEffects, TheRopeTextureSurvivesOnlyTheReviveState) {
    using State = StatesManager::State;
    for (State next : {State::Revive, State::Menu, State::Finish}) {
        SCOPED_TRACE(static_cast<int>(next));
        Tolvar::Sound::Stop();
        Tolvar::Events::SpineEvent.Call("ropeMoving");
        Tolvar::Events::SpineEvent.Call("ropeMoving");  // replaces the first
        ASSERT_EQ(SoundsOf(S().ropeMoving).size(), 1u);
        // Taken before the state change so that the same node can be examined afterwards, whatever
        // the manager does with its pointer.
        AudioNode* rope = SoundManager::reviveRopeMoveTexture;
        ASSERT_NE(rope, nullptr);
        EXPECT_TRUE(rope->Source().Loop());
        // The state is written directly and only StateChanged is raised, so the rope's reaction is
        // tested without the other events of a real state change.
        StatesManager::currentState = next;
        Events::StateChanged.Call();
        // One comparison covers all three rows: the node must live for Revive and be released for
        // Menu and Finish.
        EXPECT_EQ(rope->isCreated, next == State::Revive);
    }
    // The evacuator leaving stops the rope first.
    Tolvar::Events::SpineEvent.Call("evacuatorMoveOut");
    EXPECT_TRUE(SoundsOf(S().ropeMoving).empty());
    EXPECT_EQ(SoundManager::reviveRopeMoveTexture, nullptr);
}

TEST_F(SoundEffects, TheHoldBoostTextureLoopsAloneUntilTheBoostEnds) {
    Events::HoldBoostStarted.Call();
    Events::HoldBoostStarted.Call();
    // The start sound is a one-shot and plays for each of the two events, while the texture
    // beneath it must stay single.
    EXPECT_EQ(SoundsOf(S().holdBoostStart).size(), 2u);
    ASSERT_NE(SoundManager::holdBoostTexture, nullptr);
    int looping = 0;
    // Loop() adds 0 or 1, so this counts looping nodes alone. The total number of sounds would not
    // do, as the start sounds may still be playing.
    for (AudioNode* n : Sounds()) looping += n->Source().Loop();
    EXPECT_EQ(looping, 1);
    Events::HoldBoostFinished.Call();
    EXPECT_EQ(SoundManager::holdBoostTexture, nullptr);
    looping = 0;
    for (AudioNode* n : Sounds()) looping += n->Source().Loop();
    EXPECT_EQ(looping, 0);
}

TEST_F(SoundEffects, WithSoundSwitchedOffNothingIsTakenFromThePools) {
    // Loops that play when sound goes off let go of their nodes, which the service takes back.
    Events::CargoUnloadStarted.Call();
    Events::HoldBoostStarted.Call();
    ASSERT_NE(SoundManager::tubeTexture, nullptr);
    // Switching off must also clear the manager's pointers. A pointer kept here would refer to a
    // node the service has taken back and may hand out for another sound.
    Tolvar::Sound::ChangeState(Tolvar::Sound::State::Disabled);
    EXPECT_EQ(SoundManager::tubeTexture, nullptr);
    EXPECT_EQ(SoundManager::holdBoostTexture, nullptr);
    Events::CoinCollected.Call();
    Events::CargoUnloadStarted.Call();
    Events::HoldBoostStarted.Call();
    Tolvar::Events::SpineEvent.Call("ropeMoving");
    EXPECT_TRUE(Sounds().empty());
    // Requests made while sound is off must leave these pointers null too, so that a later stop or
    // fade has no node to act on.
    EXPECT_EQ(SoundManager::tubeTexture, nullptr);
    EXPECT_EQ(SoundManager::holdBoostTexture, nullptr);
    EXPECT_EQ(SoundManager::reviveRopeMoveTexture, nullptr);
}

}  // namespace FeedbackTest
