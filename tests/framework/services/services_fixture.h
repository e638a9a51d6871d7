#pragma once
// A small world for the services: a preference store and a data folder of their own, a scene
// with the "events" receiver and the interface event system (so overlay buttons can be tapped
// through the pointer), the services reset as at a fresh process start, and the events they
// raise written down in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/button.h"
#include "framework/events/events.h"
#include "framework/services/adverts/ad.h"
#include "framework/services/adverts/adverts.h"
#include "framework/services/adverts/desktop_adverts.h"
#include "framework/services/bridge/dependencies_manager.h"
#include "framework/services/bridge/desktop_dialog.h"
#include "framework/services/bridge/native_messages.h"
#include "framework/services/device/alert.h"
#include "framework/services/device/gyroscope.h"
#include "framework/services/device/internal.h"
#include "framework/services/device/internet.h"
#include "framework/services/device/media.h"
#include "framework/services/device/notifications.h"
#include "framework/services/device/share.h"
#include "framework/services/device/vibration.h"
#include "framework/services/publisher/desktop_privacy.h"
#include "framework/services/publisher/desktop_remote_parameters.h"
#include "framework/services/publisher/permissions.h"
#include "framework/services/publisher/publisher.h"
#include "framework/services/services_settings.h"

namespace ServicesTest {

namespace fs = std::filesystem;
using namespace Tolvar;

// Every framework event a service raises, by name, in the order raised.
inline std::string heard;

struct Ear {
    std::string_view name;
    void Heard() {
        heard += name;
        heard += ' ';
    }
};

inline void Hear(std::initializer_list<Event<>*> events) {
    static std::deque<Ear> ears;  // stable addresses: the events keep pointers to them
    for (Event<>* e : events) {
        ears.push_back({e->Name()});
        *e += {&ears.back(), &Ear::Heard};
    }
}

inline void Listen() {
    heard.clear();
    Hear({&Events::VibrationEnabled, &Events::VibrationDisabled, &Events::VibrationStateChanged,
          &Events::GyroscopeEnabled, &Events::GyroscopeDisabled, &Events::GyroscopeStateChanged,
          &Events::ReviewOpened, &Events::TwitterOpened, &Events::AdShowed, &Events::AdHidden,
          &Events::AdEnabled, &Events::AdDisabled, &Events::PublisherAggressivePromotionEnabled,
          &Events::PromotionHidden, &Events::PrivacyAccepted, &Events::PrivacyRejected,
          &Events::NotificationsPermissionsAccepted});
    Events::PromotionShowed +=
        +[](bool shown) { heard += shown ? "PromotionShowed(true) " : "PromotionShowed(false) "; };
}

inline void ResetServices() {
    Vibration::ResetForTests();
    Gyroscope::ResetForTests();
    Alert::ResetForTests();
    Internal::ResetForTests();
    Internet::ResetForTests();
    Media::ResetForTests();
    Notifications::ResetForTests();
    Share::ResetForTests();
    Ad::ResetForTests();
    Banner::ResetForTests();
    Interstitial::ResetForTests();
    Incentivized::ResetForTests();
    Permissions::ResetForTests();
    Publisher::ResetForTests();
    NativeMessages::ResetForTests();
    Managers::DependenciesManager::ResetForTests();
    Desktop::HouseAdverts::ResetForTests();
    Desktop::PrivacyConsent::ResetForTests();
    Desktop::RemoteParametersFetch::ResetForTests();
    Desktop::Dialog::ResetForTests();
}

class ServicesWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::Reset();
        Engine::Tweens::Reset();
        Engine::Input::Reset();
        root = fs::temp_directory_path() / ("tolvar-services-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        Engine::Application::SetPersistentDataPath((root / "data").string());
        Engine::Prefs::Open(PrefsPath());
        settings.storeDetailsAddress = "https://apps.example/details";
        settings.packageIdentifier = "com.example.cargo";
        Settings::Services::UseForTests(&settings);
        ResetServices();
        NativeMessages::Initialize();
        scene.EmplaceSystem<Engine::TweenSystem>();
        scene.EmplaceSystem<Engine::EventSystem>();
        scene.CreateObject(std::string(Events::instanceName)).AddComponent<Events>();
        Listen();
    }
    void TearDown() override {
        Settings::Services::UseForTests(nullptr);
        Engine::Prefs::Reset();
        fs::remove_all(root);
    }

    std::string PrefsPath() const { return (root / "prefs.sqlite").string(); }
    std::string DataFile(const char* name) const { return (root / "data" / name).string(); }

    // As the next process start would: the store read back from its file, the services fresh.
    void Restart() {
        Engine::Prefs::Close();
        ResetServices();
        Engine::Prefs::Open(PrefsPath());
        NativeMessages::Initialize();
    }

    // A frame of the application: Update (where native messages and fetches are delivered).
    void Frame() {
        Engine::Input::BeginFrame();
        scene.RunFrame(1.0f / 60.0f);
        Events::Update.Call();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // A tap on the button's middle through the pointer and the interface event system.
    void Tap(Entities::Button& button) {
        const Engine::Rect r = Engine::RectTransform::Of(button.Object()).ScreenRect();
        const Engine::Vector2 middle(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerDown(middle);
        scene.RunFrame(1.0f / 60.0f);
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerUp(middle);
        scene.RunFrame(1.0f / 60.0f);
    }

    fs::path root;
    Settings::Services settings;
    Engine::Scene scene;
};

}  // namespace ServicesTest
