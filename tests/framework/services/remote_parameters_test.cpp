// Remote parameters on a desktop: the "game_settings" object taken out of the server's
// document, fetched from a server the test runs on 127.0.0.1 (and from a file) and delivered
// on the main thread; garbage, a stalled server, oversized or misshapen answers raise nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "framework/managers/settings_manager.h"
#include "framework/services/publisher/remote_parameters.h"
#include "framework/settings/application.h"
#include "services_fixture.h"
#include "tests/engine/net/local_http_server.h"

using namespace ServicesTest;
using Desktop::RemoteParametersFetch;
using TestNet::LocalHttpServer;
using TestNet::Reply;

namespace {

// Follows remote parameters from a document's text, through a fetch over HTTP or from a file, to
// the settings they change. The fixture binds the fetch with tight limits; Start() or the
// ApplicationLoaded event begins one, and FramesUntilDelivered() runs frames until it is over.
// OnReceived notes each delivery and its thread in the variables here. A failed fetch shows as a
// log line with no new entry in `received`.
std::vector<std::string> received;
std::thread::id receivedOn;

// Runs on whichever thread raises the event, so the id kept here shows where the delivery took
// place.
void OnReceived(const std::string& parameters) {
    received.push_back(parameters);
    receivedOn = std::this_thread::get_id();
}

// A tuning asset with one field, as the game's derives from the framework's.
class Tuning : public DataAssetOf<Tuning, Settings::Application::Application> {
public:
    int32_t revivesCount = 1;
    // Only the fields listed here are taken from a remote document; other keys in it are passed
    // over without an error.
    static constexpr auto Fields() { return std::tuple{MakeField("revivesCount", &Tuning::revivesCount)}; }
};

}  // namespace

class RemoteParametersWorld : public ServicesWorld {
protected:
    void SetUp() override {
        ServicesWorld::SetUp();
        received.clear();
        Events::RemoteParametersReceived += &OnReceived;
        // The limit of 0.3 seconds is what the stalled server's log line reports as "within 300
        // ms".
        settings.remoteParameters.timeoutSeconds = 0.3f;
        settings.remoteParameters.maxBytes = 1000;
        RemoteParametersFetch::Bind();
    }
    // Frames until the fetch has been delivered (the bound only stops a broken build hanging).
    void FramesUntilDelivered() {
        // 2000 rounds with a 5 ms sleep give at least 10 seconds, far beyond the 0.3 second
        // timeout, so a working fetch ends well before the bound.
        for (int i = 0; i < 2000 && RemoteParametersFetch::InFlight(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A failure here ends only this helper; the calling test carries on with its own checks.
        ASSERT_FALSE(RemoteParametersFetch::InFlight());
    }
};

TEST(RemoteParameters, TheGameSettingsObjectOfADocument) {
    // Strings holding a JSON array or object are unwrapped: "[1, 2]" becomes an array and "
    // {\"a\": true}" an object despite the leading space, while "[x" does not parse and stays
    // text. Keys come out sorted, so "m" moves ahead of "name".
    const struct {
        const char* document;
        const char* settings;  // nullptr: refused
        const char* logged;
    } cases[] = {
        {R"({"game_settings": {"playerSpeedFactor": 1.5}, "other": 1})", R"({"playerSpeedFactor":1.5})", ""},
        {R"({"game_settings": {"levels": "[1, 2]", "name": "[x", "m": " {\"a\": true}"}})",
         R"({"levels":[1,2],"m":{"a":true},"name":"[x"})", ""},
        {R"({"game_settings": "{\"revivesCount\": 2}"})", R"({"revivesCount":2})", ""},
        {"not json {", nullptr, "not JSON"},
        {"[1, 2]", nullptr, "expects a JSON object"},
        {R"({"settings": {}})", nullptr, "has no field 'game_settings'"},
        {R"({"game_settings": 3})", nullptr, "field 'game_settings': expects an object"},
        {R"({"game_settings": "[1]"})", nullptr, "field 'game_settings': expects an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        Engine::Log::ClearCaptured();
        const std::optional<std::string> settings = RemoteParameters::GameSettings(c.document, "test.json");
        if (c.settings) {
            EXPECT_EQ(settings, c.settings);
        } else {
            EXPECT_FALSE(settings.has_value());
            // The source name passed in must lead the logged reason, so that a bad document can be
            // traced to where it came from.
            EXPECT_NE(Engine::Log::Captured().find(std::string("test.json: ") + c.logged), std::string::npos)
                << Engine::Log::Captured();
        }
    }
}

TEST_F(RemoteParametersWorld, ServedOverHttpAndDeliveredOnTheMainThread) {
    LocalHttpServer server([](const std::string& path) {
        return path == "/config"
                   ? Reply{200, R"({"game_settings": {"revivesCount": 3, "levelsRemoteData": "[]"}})"}
                   : Reply{404, ""};
    });
    // The address is known only once the server is up, which is after Bind() ran in SetUp, so it
    // has to be read when ApplicationLoaded starts the fetch.
    settings.remoteParameters.address = server.Url("/config");
    Events::ApplicationLoaded.Call();
    EXPECT_TRUE(RemoteParametersFetch::InFlight());
    EXPECT_TRUE(received.empty());  // never during the call that started it
    FramesUntilDelivered();
    // The text "[]" arrives as an empty array, and the sorted keys put levelsRemoteData before
    // revivesCount.
    ASSERT_EQ(received, std::vector<std::string>{R"({"levelsRemoteData":[],"revivesCount":3})"});
    EXPECT_EQ(receivedOn, std::this_thread::get_id());
    // One event makes exactly one request; a repeated fetch would show here.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteParametersWorld, FailuresAreLoggedAndRaiseNothing) {
    LocalHttpServer server([](const std::string& path) {
        if (path == "/garbage")
            return Reply{200, "<html>not json"};
        if (path == "/stall")
            return Reply{200, {}, true};
        // 2000 spaces against a limit of 1000 bytes: the size must be reported, not the missing
        // JSON.
        if (path == "/big")
            return Reply{200, std::string(2000, ' ')};
        if (path == "/endless")
            return Reply{200, {}, false, true};
        if (path == "/shape")
            return Reply{200, R"({"game_settings": [1]})"};
        return Reply{500, "oops"};
    });
    const struct {
        std::string address;
        const char* logged;
    } cases[] = {
        {server.Url("/garbage"), "not JSON"},
        {server.Url("/stall"), "within 300 ms"},
        {server.Url("/big"), "larger than 1000 bytes"},
        {server.Url("/endless"), "larger than 1000 bytes"},
        {server.Url("/shape"), "expects an object"},
        {server.Url("/error"), "HTTP status 500"},
        {(root / "no-such-file.json").string(), "no-such-file.json"},
        {"ftp://127.0.0.1/config.json", "only files and http(s) addresses"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Engine::Log::ClearCaptured();
        RemoteParametersFetch::Start(c.address);
        EXPECT_NO_THROW(FramesUntilDelivered());
        // `received` is not cleared between rows, so a delivery from an earlier row would be
        // caught here as well.
        EXPECT_TRUE(received.empty());
        EXPECT_NE(Engine::Log::Captured().find(c.logged), std::string::npos) << Engine::Log::Captured();
    }
}

TEST_F(RemoteParametersWorld, AFileNamedOnTheCommandLineWinsOverTheSettings) {
    const std::string file = (root / "remote.json").string();
    std::ofstream(file) << R"({"game_settings": {"pipeline": 1}})";
    // Had this address been fetched, the file's pipeline value could not have arrived.
    settings.remoteParameters.address = "http://127.0.0.1:1/unused";
    RemoteParametersFetch::SetAddressOverride(file);
    Events::ApplicationLoaded.Call();
    FramesUntilDelivered();
    EXPECT_EQ(received, std::vector<std::string>{R"({"pipeline":1})"});
    // Too large a file is refused before it is read.
    std::ofstream(file) << R"({"game_settings": {"pipeline": 1}})" << std::string(2000, ' ');
    // The added spaces leave the JSON valid, so only the size can be the reason for refusing it.
    RemoteParametersFetch::Start(file);
    FramesUntilDelivered();
    // The one entry is from the first fetch; the second added nothing.
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(RemoteParametersWorld, TheSettingsTakeWhatFitsAndNothingOfADocumentThatDoesNot) {
    const fs::path res = root / "res";
    fs::create_directories(res / "Settings");
    std::ofstream(res / "Settings" / "settings.yaml") << "data: {index: com.example.cargo}\n";
    std::ofstream(res / "Settings" / "settings.application.json")
        << R"({"$type": "Tuning", "revivesCount": 1})";
    Engine::Resources::SetRoot(res.string());
    // The class is registered before Initialize(), because the settings file names it in "$type"
    // and has to be turned into a Tuning.
    DataAssets::Register<Tuning>();
    Managers::SettingsManager::Initialize();
    // The reference is held through all the fetches, so an accepted document must change this
    // object in place.
    const Tuning& tuning = Managers::SettingsManager::GetSettings<Tuning>();
    // The value after a refused row is the one left by the row before: 4, 4, 4, then 3. A fraction
    // such as 2.5 is refused for the integer field, not rounded.
    const struct {
        const char* document;
        bool fits;
        int revivesCount;  // afterwards
    } cases[] = {
        {R"({"game_settings": {"revivesCount": 4, "unknownToUs": "kept for others"}})", true, 4},
        {R"({"game_settings": {"revivesCount": "many"}})", false, 4},
        {R"({"game_settings": {"revivesCount": 2.5}})", false, 4},
        {R"({"game_settings": {"revivesCount": 3}})", true, 3},
    };
    const std::string file = (root / "remote.json").string();
    size_t fitting = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        Engine::Log::ClearCaptured();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the fetch starts.
        std::ofstream(file) << c.document;
        RemoteParametersFetch::Start(file);
        FramesUntilDelivered();
        fitting += c.fits ? 1 : 0;
        // Refused documents raise no event, so the expected count goes 1, 1, 1, 2 over the four
        // rows.
        EXPECT_EQ(received.size(), fitting);
        EXPECT_EQ(tuning.revivesCount, c.revivesCount);
        if (!c.fits)
            EXPECT_NE(Engine::Log::Captured().find("field 'revivesCount'"), std::string::npos)
                << Engine::Log::Captured();
    }
    // Settings and resource root are process-wide; left alone, later tests would find a Tuning
    // loaded from this test's folder.
    Managers::SettingsManager::ResetForTests();
    Engine::Resources::Reset();
}
