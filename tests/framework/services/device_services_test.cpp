// The slot mechanism and the device services: what runs bound and unbound, the persisted
// switches, the review page that opens once, sharing (overlapping shares, no network, the
// desktop's files and reply), notifications kept in the preference store, the store link.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/haptics.h"
#include "engine/resources/resources.h"
#include "framework/helpers/converter.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/device/desktop_notifications.h"
#include "services_fixture.h"

using namespace ServicesTest;
using Managers::StorageManager;

namespace {

// Binary mode keeps the bytes of a PNG as they are. A file that cannot be opened reads as an empty
// string, so a missing file shows up as a failed comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Slots, AnActionRunsEveryFunctionAQueryAnswersWithTheLast) {
    for (int bound = 0; bound <= 3; ++bound) {
        SCOPED_TRACE(bound);
        std::vector<int> ran;
        ActionSlot<void(int)> action;
        QuerySlot<int(int)> query;
        for (int i = 0; i < bound; ++i) {
            // With two functions bound, action(1) records 1 and 11, then Ask(2) records 100 and
            // 101 and answers 12, the value of the last one. The ranges differ so that the record
            // shows which slot ran.
            action += [&ran, i](int x) { ran.push_back(i * 10 + x); };
            query += [&ran, i](int x) {
                ran.push_back(100 + i);
                return i * 10 + x;
            };
        }
        action(1);
        const std::optional<int> answer = query.Ask(2);
        std::vector<int> expected;
        for (int i = 0; i < bound; ++i) expected.push_back(i * 10 + 1);
        for (int i = 0; i < bound; ++i) expected.push_back(100 + i);
        EXPECT_EQ(ran, expected);  // both kinds run every function, in the order appended
        if (bound == 0) {
            EXPECT_FALSE(answer.has_value());
            // With nothing bound there is no answer to give, so the first argument of AskOr comes
            // back. The arguments for the functions follow it.
            EXPECT_EQ(query.AskOr(-1, 2), -1);
        } else {
            EXPECT_EQ(answer, (bound - 1) * 10 + 2);
        }
    }
}

TEST_F(ServicesWorld, SwitchesPersistAcrossARestartAndAnnounceEachChange) {
    // Both switches go through the same steps, so the table holds their functions, their key and
    // the prefix of their event names.
    struct Case {
        const char* name;
        const char* key;
        SwitchState::State (*toggle)();
        SwitchState::State (*change)(SwitchState::State);
        SwitchState::State (*get)();
        std::string prefix;
    };
    const Case cases[] = {
        {"vibration", "states.vibration", &Vibration::ToggleState, &Vibration::ChangeState,
         &Vibration::GetState, "Vibration"},
        {"gyroscope", "states.gyroscope", &Gyroscope::ToggleState, &Gyroscope::ChangeState,
         &Gyroscope::GetState, "Gyroscope"},
    };
    using State = SwitchState::State;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is shared by both rows, so what the first one raised must not count for the
        // second.
        heard.clear();
        EXPECT_EQ(c.get(), State::Enabled);  // the default of an absent key
        EXPECT_EQ(c.change(State::Enabled), State::Enabled);
        EXPECT_EQ(heard, "");  // no change, nothing announced
        EXPECT_EQ(c.toggle(), State::Disabled);
        // The event for the new state comes first and the general one after it. Listeners may
        // depend on that order, so the text is compared whole.
        EXPECT_EQ(heard, c.prefix + "Disabled " + c.prefix + "StateChanged ");
        Restart();
        EXPECT_EQ(c.get(), State::Disabled);
        heard.clear();
        EXPECT_EQ(c.toggle(), State::Enabled);
        EXPECT_EQ(c.toggle(), State::Disabled);
        EXPECT_EQ(heard, c.prefix + "Enabled " + c.prefix + "StateChanged " + c.prefix + "Disabled " +
                             c.prefix + "StateChanged ");
        // Disabled is stored as 1. The -1 would come back only if the key were missing, so it
        // cannot be taken for a stored state.
        EXPECT_EQ(Engine::Prefs::GetInt(c.key, -1), 1);
        // A value this program never writes is read as the default, and said so.
        StorageManager::SetInt(c.key, 7);
        // Emptied just before the restart, so the key found in the log must come from reading the
        // 7.
        Engine::Log::ClearCaptured();
        Restart();
        EXPECT_EQ(c.get(), State::Enabled);
        EXPECT_NE(Engine::Log::Captured().find(c.key), std::string::npos);
    }
}

TEST_F(ServicesWorld, VibrationDisabledCallsNothingAndTheGyroscopeReadsZero) {
    std::vector<Vibration::Style> pulses;
    Vibration::vibrate += [&](Vibration::Style s) { pulses.push_back(s); };
    Gyroscope::isAvailable += [] { return true; };
    // Three different components, so a reading of y gives 2 and cannot be confused with x or z.
    Gyroscope::rotationRate += [] { return Engine::Vector3(1, 2, 3); };
    Vibration::Vibrate(Vibration::Style::Light);
    EXPECT_EQ(Gyroscope::GetRotation().y, 2.0f);
    Vibration::ChangeState(Vibration::State::Disabled);
    Gyroscope::ChangeState(Gyroscope::State::Disabled);
    Vibration::Vibrate(Vibration::Style::Heavy);
    // Only the pulse sent before the switch went off arrives; the Heavy one is dropped before it
    // reaches the slot.
    EXPECT_EQ(pulses, std::vector<Vibration::Style>{Vibration::Style::Light});
    EXPECT_EQ(Gyroscope::GetRotation().y, 0.0f);
    // The switch silences the readings but does not hide the device: availability is still what
    // the platform answers.
    EXPECT_TRUE(Gyroscope::IsAvailable());
    // Unbound: nothing to vibrate with, no gyroscope.
    ResetServices();
    EXPECT_FALSE(Vibration::IsAvailable());
    EXPECT_FALSE(Gyroscope::IsAvailable());
    EXPECT_EQ(Gyroscope::GetRotation().x, 0.0f);
    // The desktop binding: a machine without a haptic device says so and vibrates nothing.
    Desktop::BindVibration();
    Vibration::Vibrate(Vibration::Style::Medium);
    // Compared with the haptics layer and not with a fixed value, because the machine running the
    // test may or may not have such a device.
    EXPECT_EQ(Vibration::IsAvailable(), Engine::Haptics::Available());
}

TEST_F(ServicesWorld, TheFirstReviewOpensTheReviewPageLaterOnesTheStore) {
    std::string calls;
    Media::openReview +=
        [&](const std::string& app, const std::string& bundle) { calls += "review(" + bundle + ") "; };
    Media::openStore +=
        [&](const std::string& app, const std::string& bundle) { calls += "store(" + bundle + ") "; };
    Media::OpenReview();
    // The first call leaves this mark in the store, and finding it is what sends the second call
    // to the store page. The event raised is the same for both.
    EXPECT_EQ(StorageManager::GetInt("media.review"), 1);
    Media::OpenReview();
    EXPECT_EQ(calls, "review(com.example.cargo) store(com.example.cargo) ");
    EXPECT_EQ(heard, "ReviewOpened ReviewOpened ");
    // The store remembers it across a restart; unbound, the event is still raised.
    Restart();
    heard.clear();
    Media::OpenReview();
    Media::OpenTwitter();
    EXPECT_EQ(heard, "ReviewOpened TwitterOpened ");
    EXPECT_EQ(StorageManager::GetInt("media.review"), 1);
}

TEST_F(ServicesWorld, TwoSharesBeforeEitherReplyBothRepliesReachTheSecond) {
    // A share needs a network: with 0 here both would fail at once, as the next test shows, and
    // nothing would wait for a reply.
    Internet::reachability += [] { return 2; };
    Desktop::BindInternal();  // the store link
    std::vector<std::string> shared;
    Share::shareText += [&](const std::string& text) { shared.push_back(text); };
    std::vector<Share::Result> first, second;
    Share::ShareText("one", [&](Share::Result r) { first.push_back(r); });
    // A reply does not say which share it belongs to, and only the latest callback is kept. The
    // second share therefore takes the first one's place, and its callback stays in use after one
    // reply, so it hears both.
    Share::ShareTextWithLink("two", [&](Share::Result r) { second.push_back(r); });
    NativeMessages::Post("OnShare", "Succeed");
    NativeMessages::Post("OnShare", "Cancelled");
    Frame();
    EXPECT_EQ(shared,
              (std::vector<std::string>{"one", "two\nhttps://apps.example/details?id=com.example.cargo"}));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<Share::Result>{Share::Result::Succeed, Share::Result::Cancelled}));
}

TEST_F(ServicesWorld, SharingWithoutANetworkFailsAndTouchesNothing) {
    Internet::reachability += [] { return 0; };
    int calls = 0;
    Share::sharePicture += [&](const std::string&) { ++calls; };
    Share::shareText += [&](const std::string&) { ++calls; };
    std::vector<Share::Result> results;
    Share::ShareTexture([&](Share::Result r) { results.push_back(r); });
    Share::ShareLink([&](Share::Result r) { results.push_back(r); });
    // No frame has been run, so Failed is delivered during the call itself and not through the
    // queue of native messages.
    EXPECT_EQ(results, (std::vector<Share::Result>{Share::Result::Failed, Share::Result::Failed}));
    EXPECT_EQ(calls, 0);
    // The refusal leaves no picture in the data folder either.
    EXPECT_FALSE(fs::exists(DataFile("share.picture.png")));
}

TEST_F(ServicesWorld, DesktopShareWritesThePictureAndRepliesThroughTheNativePath) {
    // A 2x2 texture resource named "share".
    Engine::Texture texture;
    texture.Resize(2, 2);
    texture.SetPixel(1, 1, Engine::Color{1, 0, 0, 1});
    fs::create_directories(root / "res");
    const std::vector<uint8_t> png = Converter::ConvertTexture2D2Bitmap(texture);
    std::ofstream(root / "res" / "share.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Set once the file is in place, so the texture is found without a rescan. The share below
    // names no texture and uses the resource called "share".
    Engine::Resources::SetRoot((root / "res").string());
    Internet::reachability += [] { return 2; };
    Desktop::BindInternal();
    Desktop::BindShare();

    std::vector<Share::Result> results;
    auto record = [&](Share::Result r) { results.push_back(r); };
    Share::ShareTextureWithTextAndLink("look", record);
    Frame();
    const std::string picture = ReadFile(DataFile("share.picture.png"));
    // The first four bytes of the PNG signature. The hex escape ends before the P, which is not a
    // hex digit.
    EXPECT_EQ(picture.substr(0, 4), "\x89PNG");
    // The resource is loaded and encoded again, so the file is checked against the texture that
    // was shared and not just against the bytes written above.
    const std::vector<uint8_t> expected = Converter::ConvertTexture2Bitmap("share");
    EXPECT_EQ(picture, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(ReadFile(DataFile("share.text.txt")),
              "look\nhttps://apps.example/details?id=com.example.cargo");
    // No such texture: logged, Failed, nothing handed to the platform.
    Share::ShareTexture("no/such/texture", record);
    Frame();
    // One result for each share, in order: Succeed from the desktop's reply and Failed for the
    // missing texture.
    EXPECT_EQ(results, (std::vector<Share::Result>{Share::Result::Succeed, Share::Result::Failed}));
    EXPECT_NE(Engine::Log::Captured().find("no/such/texture"), std::string::npos);
    // The root lies in this test's own folder, so later tests must not go on looking there.
    Engine::Resources::Reset();
}

TEST_F(ServicesWorld, NotificationsUnboundCannotAnswerTheDesktopKeepsThemInTheStore) {
    // The question has no answer to fall back on when nothing is bound, so it throws, while the
    // request to create a notification is simply dropped.
    EXPECT_THROW(Notifications::IsPermissionsGranted(), std::logic_error);
    Notifications::CreateNotification("ignored", 1);  // unbound: nothing
    Desktop::BindNotifications();
    EXPECT_FALSE(Notifications::IsPermissionsGranted());
    Notifications::RequestPermissions();
    Frame();
    // The desktop grants the permission without asking anybody. The grant is kept in the store, so
    // it still holds after the restart below.
    EXPECT_EQ(heard, "NotificationsPermissionsAccepted ");
    Notifications::CreateNotification("Your chest is ready", 1700000000);
    // The bar and the spaces must survive being stored and read back, so the text cannot be kept
    // in a plain list joined by separators.
    Notifications::CreateNotification("Come back | drive", 1700003600);
    Restart();
    // A restart leaves the slots empty, so the desktop has to be bound again before it can answer
    // from the store.
    Desktop::BindNotifications();
    EXPECT_TRUE(Notifications::IsPermissionsGranted());
    const auto pending = Desktop::DesktopNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].text, "Come back | drive");
    EXPECT_EQ(pending[1].time, 1700003600);
    Notifications::ClearNotifications();
    Notifications::CancelPermissions();
    Restart();
    Desktop::BindNotifications();
    EXPECT_TRUE(Desktop::DesktopNotifications::Pending().empty());
    EXPECT_FALSE(Notifications::IsPermissionsGranted());
    // A damaged stored list reads as empty, with a warning naming the key.
    StorageManager::SetString(Desktop::DesktopNotifications::pendingKey, "[{\"text\": 3}");
    EXPECT_TRUE(Desktop::DesktopNotifications::Pending().empty());
    EXPECT_NE(Engine::Log::Captured().find(Desktop::DesktopNotifications::pendingKey), std::string::npos);
}

TEST_F(ServicesWorld, InternalAnswersTheStoreLinkAndTheBuildOnlyWhenBound) {
    EXPECT_EQ(Internal::GetStoreLink(), "");
    EXPECT_EQ(Internal::GetBuild(), "");
    Desktop::BindInternal();
    // Changed after binding, and the next link already uses it: the identifier is read for each
    // request, not kept when the slot is filled. Its & and = turn into %26 and %3D.
    settings.packageIdentifier = "com.example.cargo&x=1";
    // The identifier cannot add query members to the address.
    EXPECT_EQ(Internal::GetStoreLink(), "https://apps.example/details?id=com.example.cargo%26x%3D1");
    const std::string build = Internal::GetBuild();
    ASSERT_FALSE(build.empty());
    // The number differs between builds, so only its form is checked: not empty, and nothing but
    // digits.
    EXPECT_EQ(build.find_first_not_of("0123456789"), std::string::npos) << build;
}
