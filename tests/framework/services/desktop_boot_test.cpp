// The desktop bindings join the start-up at its first stage: after a boot over the game's
// content every service has its slots filled, the services settings asset is read, the
// dependency records exist, and a first run asks for privacy consent unless adverts are off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "framework/director/startup.h"
#include "framework/services/desktop_bindings.h"
#include "game/boot/game_registration.h"
#include "services_fixture.h"

using namespace ServicesTest;

namespace {

struct Booted {
    explicit Booted(bool adverts) {
        path = fs::temp_directory_path() / ("tolvar-services-boot-" + std::to_string(::getpid()) + ".sqlite");
        fs::remove(path);
        Engine::Prefs::Open(path.string());
        Desktop::Configure({adverts, ""});
        // The shipped content names the game's settings and block classes.
        static const Tolvar::Initializer game[] = {&Tolvar::Application::RegisterGame};
        BootConfig config;
        config.bindings = game;
        Tolvar::Boot(scene, config);
    }
    ~Booted() {
        Engine::Prefs::Reset();
        fs::remove(path);
    }
    fs::path path;
    Engine::Scene scene;
};

}  // namespace

TEST(DesktopBoot, EveryBindingFillsItsSlotsAtTheFirstStage) {
    Booted boot(true);
    EXPECT_TRUE(Vibration::vibrate.IsBound());
    EXPECT_TRUE(Alert::show.IsBound());
    EXPECT_TRUE(Internal::build.IsBound() && Internal::storeLink.IsBound());
    EXPECT_TRUE(Media::openReview.IsBound() && Media::openLink.IsBound());
    EXPECT_TRUE(Notifications::isPermissionsGranted.IsBound());
    EXPECT_TRUE(Share::shareText.IsBound() && Share::sharePictureWithText.IsBound());
    EXPECT_TRUE(Interstitial::show.IsBound() && Incentivized::show.IsBound());
    EXPECT_TRUE(Permissions::showPrivacySettings.IsBound());
    EXPECT_TRUE(Publisher::enableAggressivePromotion.IsBound());
    // Not bound on a desktop: their unbound behaviour holds.
    EXPECT_FALSE(Banner::show.IsBound());
    EXPECT_FALSE(Gyroscope::IsAvailable());

    // The content's services settings, and the records made once the scene loaded.
    EXPECT_EQ(Internal::GetPackageName(), "com.tolvar.cargo");
    EXPECT_EQ(Events::PackageIdentifier(), "com.tolvar.cargo");  // for the purchase replies
    EXPECT_TRUE(Managers::DependenciesManager::IsDependencyIncluded("tolvar-publisher"));
    EXPECT_TRUE(Interstitial::IsAvailable("ad_interstitial_store"));
    EXPECT_EQ(Desktop::Dialog::ShowingTitle(), "Your privacy");
}

TEST(DesktopBoot, WithAdvertsOffNothingIsServedAndNobodyIsAsked) {
    Booted boot(false);
    EXPECT_FALSE(Interstitial::IsAvailable("ad_interstitial_store"));
    EXPECT_FALSE(Incentivized::IsAvailable("ad_rewarded_revive"));
    EXPECT_FALSE(Desktop::Dialog::IsShowing());
}
