// One background theme at a time: the main theme after a reset, the scenario theme swapped in
// with fades, silence from the request of a reset to its end, all only while music is on.
#include "game/managers/music_manager.h"

#include "feedback_fixture.h"
#include "framework/audio/music.h"
#include "framework/events/events.h"
#include "game/events/events.h"
#include "game/managers/settings_manager.h"
#include "game/screens/screen_finder.h"
#include "game/screens/splash.h"

namespace FeedbackTest {

using Tolvar::Application::Managers::MusicManager;
using Tolvar::Application::Managers::SettingsManager;
using Events = Tolvar::Application::Events;

// ScenarioAccepted itself would also reach the data catalogue, which has no scenario here: the
// tests call the music's handler.
class Themes : public Feedback {
protected:
    static const Tolvar::Application::Settings::Music& M() { return SettingsManager::music(); }
    void SetUp() override {
        Feedback::SetUp();
        // The resets here are the test's own: the curtain does not answer the requests.
        if (auto* curtain =
                Tolvar::Application::Screens::FindScreen<Tolvar::Application::Screens::Splash>(scene))
            curtain->Unsubscribe();
        Tolvar::Music::Stop();
        MusicManager::currentMusic = nullptr;
    }
};

TEST_F(Themes, AResetStartsTheMainThemeOnceAndARequestedResetSilencesIt) {
    Tolvar::Events::PostReset.Call();
    Tolvar::Events::PostReset.Call();  // already playing: no second copy
    ASSERT_EQ(Musics().size(), 1u);
    AudioNode* main = MusicManager::currentMusic;
    ASSERT_EQ(MusicsOf(M().mainTheme).size(), 1u);
    EXPECT_EQ(MusicsOf(M().mainTheme)[0], main);
    EXPECT_TRUE(main->Source().Loop());

    Events::RequestCustomReset.Call();
    Frames(0.06f);
    EXPECT_TRUE(main->isCreated);  // fading
    EXPECT_LT(main->Source().Volume(), M().mainTheme.volume);
    Frames(0.08f);
    EXPECT_FALSE(main->isCreated);
    EXPECT_TRUE(Musics().empty());
    Tolvar::Events::PostReset.Call();
    EXPECT_EQ(MusicsOf(M().mainTheme).size(), 1u);

    // A reset over within the fade still ends with the main theme playing, once.
    Events::RequestCustomReset.Call();
    Tolvar::Events::PostReset.Call();
    Frames(0.3f);
    ASSERT_EQ(Musics().size(), 1u);
    EXPECT_EQ(MusicsOf(M().mainTheme).size(), 1u);
    EXPECT_TRUE(MusicManager::IsPlaying());
}

TEST_F(Themes, AnAcceptedScenarioSwapsTheThemesWithFades) {
    ASSERT_GT(M().musicFadeTime, 0.1f);
    Tolvar::Events::PostReset.Call();
    AudioNode* main = MusicManager::currentMusic;
    ASSERT_NE(main, nullptr);
    MusicManager::OnScenarioAccepted();
    Frames(M().musicFadeTime / 2);
    EXPECT_TRUE(main->isCreated);
    EXPECT_LT(main->Source().Volume(), M().mainTheme.volume);
    EXPECT_TRUE(MusicsOf(M().scenarioTheme).empty());
    Frames(M().musicFadeTime / 2 + 0.04f);
    EXPECT_TRUE(MusicsOf(M().mainTheme).empty());  // its node may carry the new theme now
    ASSERT_EQ(Musics().size(), 1u);
    AudioNode* chase = MusicManager::currentMusic;
    ASSERT_EQ(MusicsOf(M().scenarioTheme).size(), 1u);
    EXPECT_LT(chase->Source().Volume(), M().scenarioTheme.volume / 2);
    Frames(M().musicFadeTime);
    EXPECT_NEAR(chase->Source().Volume(), M().scenarioTheme.volume, 1e-4f);

    // A reset requested during a swap ends it: nothing plays until the reset is over.
    Tolvar::Events::PostReset.Call();
    MusicManager::OnScenarioAccepted();
    Frames(0.1f);
    Events::RequestCustomReset.Call();
    Frames(M().musicFadeTime * 3);
    EXPECT_TRUE(Musics().empty());
}

TEST_F(Themes, WithMusicOffNothingPlaysAndSwitchingItOnStartsTheMainTheme) {
    Tolvar::Music::ChangeState(Tolvar::Music::State::Disabled);
    Tolvar::Events::PostReset.Call();
    MusicManager::OnScenarioAccepted();
    Frames(M().musicFadeTime * 2 + 0.1f);
    EXPECT_TRUE(Musics().empty());
    EXPECT_EQ(MusicManager::currentMusic, nullptr);
    // The application has started, so switching music on plays at once.
    Tolvar::Music::ChangeState(Tolvar::Music::State::Enabled);
    EXPECT_EQ(MusicsOf(M().mainTheme).size(), 1u);
}

}  // namespace FeedbackTest
