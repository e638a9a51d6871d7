// The backend client against a server on 127.0.0.1 that the test runs: the request's form,
// answers delivered on the main thread at an Update, error replies returned with their status,
// and every way a server can misbehave (silent, slow, garbage, huge, endless, a redirect to
// another address) ending as an error through the callback with the token never shown.
// Exception reports, bad settings, and method names that would change the address.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/helpers/build.h"
#include "framework/helpers/data_error.h"
#include "framework/services/backend/api.h"
#include "framework/services/backend/backend_settings.h"
#include "tests/engine/net/local_http_server.h"

using namespace Tolvar;
using TestNet::LocalHttpServer;
using Tolvar::Api::BackendSettings;
using Tolvar::Api::Reply;
namespace fs = std::filesystem;

namespace {

// In the form Check accepts, and distinctive enough that a test can search an error text or the
// captured log for it without a chance match.
constexpr const char* kToken = "Abc123Def456Ghi789Jkl";  // 21 letters and digits

// The client's state is static, so it is reset at both ends of each test. A test starts its own
// server first and then sets settings.basement from the server's address.
class Backend : public ::testing::Test {
protected:
    void SetUp() override {
        Api::Api::ResetForTests();
        settings.token = kToken;
        // Short limits keep the failing cases quick: a server that stays silent costs about 400
        // ms, and the huge answer of 5002 bytes is well past the 2048 allowed.
        settings.timeoutMilliseconds = 400;
        settings.connectTimeoutMilliseconds = 300;
        settings.maxBytes = 2048;
        // The client gets a pointer, so what a test changes in settings after SetUp still reaches
        // the next request. TearDown resets the client while settings still exists.
        Api::Api::UseSettingsForTests(&settings);
        Engine::Log::ClearCaptured();
    }
    void TearDown() override {
        Api::Api::ResetForTests();
        Build::ResetForTests();
        Engine::Resources::Reset();
    }
    // Frames until the answers are in (the bound only stops a broken build from hanging).
    static void FramesUntilAnswered() {
        // At most 1000 rounds of 5 ms, so about five seconds, against a timeout of 400 ms. Answers
        // are delivered inside Update, so waiting without calling it would not bring Pending down.
        for (int i = 0; i < 1000 && Api::Api::Pending() > 0; ++i) {
            Events::Update.Call();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    Reply Ask(const std::string& method, Api::Parameters parameters = {}) {
        Reply answer;
        // Stays in place if the callback does not run, so a lost answer is named in the failure
        // output instead of looking like an empty reply.
        answer.error = "no answer";
        Api::Api::Get(method, std::move(parameters), [&](const Reply& r) { answer = r; });
        FramesUntilAnswered();
        return answer;
    }

    BackendSettings settings;
};

// The paths the server was asked for, read on the test's thread.
struct Seen {
    std::mutex lock;
    std::vector<std::string> paths;
    void Add(const std::string& path) {
        std::lock_guard<std::mutex> guard(lock);
        paths.push_back(path);
    }
    // Hands out a copy made under the lock, so the caller can index it while the server's thread
    // is still adding paths.
    std::vector<std::string> All() {
        std::lock_guard<std::mutex> guard(lock);
        return paths;
    }
};

}  // namespace

TEST_F(Backend, ARequestHasTheFixedFormAndIsAnsweredAtAnUpdate) {
    Seen seen;
    LocalHttpServer server([&](const std::string& path) {
        seen.Add(path);
        return TestNet::Reply{200, R"({"ok": true})"};
    });
    // This base ends in a slash, while the one in the exception report test does not. Both must
    // give a single slash before the method: /v1/levels.get/ and /api/exceptions.create/.
    settings.basement = server.Url("/v1/");
    bool answered = false;
    std::thread::id where;
    // A parameter with two values appears in the address twice. The & and = inside the first tag
    // must arrive as %26 and %3D, or they would split it into further query members.
    Api::Api::Get("levels.get", {{"level", {"3"}}, {"tag", {"a&b=c", "two"}}}, [&](const Reply& r) {
        answered = true;
        where = std::this_thread::get_id();
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.text, R"({"ok": true})");
    });
    while (seen.All().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The server has the request by now, but its reply may still be on the way. The pause lets it
    // arrive, so a callback run straight from a network thread would show in the next check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered) << "only at an Update";
    FramesUntilAnswered();
    EXPECT_TRUE(answered);
    EXPECT_EQ(where, std::this_thread::get_id());
    ASSERT_EQ(seen.All().size(), 1u);
    EXPECT_EQ(seen.All()[0],
              std::string("/v1/levels.get/?level=3&tag=a%26b%3Dc&tag=two&mode=production&token=") + kToken +
                  "&platform=android&less=true");
}

// ok says that a JSON answer arrived, not that the server accepted the request: a 500 with a JSON
// body gives ok true and the text unchanged, so callers have to look at status themselves.
TEST_F(Backend, AnErrorReplyComesBackWithItsStatus) {
    LocalHttpServer server([](const std::string&) {
        return TestNet::Reply{500, R"({"error": {"code": "E1", "message": "broken"}})"};
    });
    settings.basement = server.Url("");
    const Reply r = Ask("levels.get");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.text, R"({"error": {"code": "E1", "message": "broken"}})");
}

TEST_F(Backend, AMisbehavingServerIsAnErrorThroughTheCallback) {
    int stolen = 0;
    // The target of the redirect. It counts whatever reaches it, so a count of 0 shows that the
    // request, which carries the token in its query, was not repeated at another address.
    LocalHttpServer elsewhere([&](const std::string&) {
        ++stolen;
        return TestNet::Reply{200, "{}"};
    });
    LocalHttpServer server([&](const std::string& path) {
        TestNet::Reply r;
        // The method name becomes the first path segment, so the case picks the server's
        // behaviour. rfind with position 0 can only match at the start, which makes it a prefix
        // test.
        if (path.rfind("/silent/", 0) == 0)
            r.stall = true;
        else if (path.rfind("/slow/", 0) == 0)
            r = TestNet::Reply{200, R"({"a": "a slow answer that takes far too long"})", false, false, "",
                               40};
        else if (path.rfind("/garbage/", 0) == 0)
            r = TestNet::Reply{200, "<html>\x01\x02 not json"};
        else if (path.rfind("/huge/", 0) == 0)
            r = TestNet::Reply{200, "[" + std::string(5000, '1') + "]"};
        else if (path.rfind("/endless/", 0) == 0)
            r.endless = true;
        else if (path.rfind("/moved/", 0) == 0)
            r = TestNet::Reply{302, "", false, false, elsewhere.Url("/steal")};
        return r;
    });
    // The 400 ms and 2048 bytes in these texts are the limits from SetUp and have to change with
    // them. A slow answer gives the same reason as a silent one: the time limit covers the whole
    // answer, not just the wait for its beginning.
    const struct {
        const char* method;
        const char* reason;
    } cases[] = {
        {"silent", "within 400 ms"},     {"slow", "within 400 ms"},
        {"garbage", "not JSON"},         {"huge", "larger than 2048 bytes"},
        {"endless", "larger than 2048"}, {"moved", "redirected (HTTP status 302)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        settings.basement = server.Url("");
        const Reply r = Ask(c.method);
        EXPECT_FALSE(r.ok);
        // What was received of a refused answer is not passed on, so a caller cannot take half a
        // body or a page of HTML for data.
        EXPECT_TRUE(r.text.empty());
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(std::string("backend ") + c.method), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find(kToken), std::string::npos) << "the token shows: " << r.error;
    }
    // A port where no server is expected to listen, so the connection itself fails. This error has
    // to name the address that was tried.
    settings.basement = "http://127.0.0.1:1";
    EXPECT_NE(Ask("levels.get").error.find("127.0.0.1:1"), std::string::npos);
    EXPECT_EQ(stolen, 0) << "the redirect was followed";
    EXPECT_EQ(Engine::Log::Captured().find(kToken), std::string::npos) << "the token is in the log";
}

TEST_F(Backend, NothingIsSentWhereTheAddressWouldChange) {
    int requests = 0;
    LocalHttpServer server([&](const std::string&) {
        ++requests;
        return TestNet::Reply{200, "{}"};
    });
    settings.basement = server.Url("");
    // Pasted into the address, these would change its path, query, fragment or host, or leave the
    // method out. The name is checked before anything is sent, which the count at the end
    // confirms.
    for (const char* method : {"../admin", "a/b", "a?b=1", "a#b", "", "@evil.example", "a b"}) {
        SCOPED_TRACE(method);
        const Reply r = Ask(method);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("a method is a plain name"), std::string::npos) << r.error;
    }
    settings.basement.clear();
    EXPECT_NE(Ask("levels.get").error.find("no backend address in Settings/settings.backend"),
              std::string::npos);
    EXPECT_EQ(requests, 0);
}

TEST_F(Backend, QuittingCancelsWhatIsInFlight) {
    LocalHttpServer server([](const std::string&) { return TestNet::Reply{200, {}, true}; });
    settings.basement = server.Url("");
    // Far longer than the test runs, so the request cannot end by timing out: only
    // ApplicationFinished can clear it.
    settings.timeoutMilliseconds = 30000;
    bool called = false;
    Api::Api::Get("levels.get", {}, [&](const Reply&) { called = true; });
    while (server.Requests() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Events::ApplicationFinished.Call();
    EXPECT_EQ(Api::Api::Pending(), 0u);
    // Gives an answer that was still queued its chance to run. Pending was already 0 before this
    // Update, and the callback must stay silent after quitting.
    Events::Update.Call();
    EXPECT_FALSE(called);
}

TEST_F(Backend, ExceptionReportsCarryTheBuildTheConditionAndTheTrace) {
    Seen seen;
    LocalHttpServer server([&](const std::string& path) {
        seen.Add(path);
        return TestNet::Reply{200, R"({"id": 1})"};
    });
    settings.basement = server.Url("/api");
    const fs::path root = fs::temp_directory_path() / ("tolvar-backend-" + std::to_string(::getpid()));
    fs::create_directories(root / "Settings");

    // Without build info the report fails, through the callback, and nothing is sent.
    Engine::Resources::SetRoot(root.string());
    // Forgets any build info read earlier, so the report has to look in the new root, whose
    // Settings folder is still empty.
    Build::ResetForTests();
    Reply r;
    Api::Exceptions::Create("boom", "at main", [&](const Reply& reply) { r = reply; });
    FramesUntilAnswered();
    EXPECT_EQ(r.error, "Build info is only available when you build with Tolvar Continues Integration.");
    EXPECT_TRUE(seen.All().empty());

    std::ofstream(root / "Settings/build.yaml") << "id: 42\nnumber: 7\nversion: \"1.0\"\n";
    // The file was added after the root was set, so the resources must be scanned again, and the
    // build info forgotten again, before the next report can find it.
    Engine::Resources::Rescan();
    Build::ResetForTests();
    Api::Exceptions::Create("Null reference", std::string(10000, 't'),
                            [&](const Reply& reply) { r = reply; });
    FramesUntilAnswered();
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, R"({"id": 1})");
    ASSERT_EQ(seen.All().size(), 1u);
    const std::string path = seen.All()[0];
    // The build member carries the id, 42, and not the number, 7.
    EXPECT_EQ(path.rfind("/api/exceptions.create/?build=42&condition=Null%20reference&trace=ttt", 0), 0u)
        << path;
    // 10000 characters go in and 4096 come out. With trace= directly before them and &mode
    // directly after, the match fixes the length exactly.
    EXPECT_NE(path.find("trace=" + std::string(4096, 't') + "&mode=production"), std::string::npos)
        << "the trace is cut";
    fs::remove_all(root);
}

TEST(BackendSettingsFile, BadValuesNameTheField) {
    const struct {
        std::string basement;
        std::string token;
        const char* field;
    } cases[] = {
        {"http://api.example.com", "", "basement"},
        {"ftp://api.example.com", "", "basement"},
        {"https://user@api.example.com", "", "basement"},
        {"https://api.example.com/v1?x=1", "", "basement"},
        {"https://api.example.com:http", "", "basement"},
        {"https://", "", "basement"},
        {"https://api.example.com", "short", "token"},
        {"https://api.example.com", "Abc123Def456Ghi789Jk!", "token"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basement + " " + c.token);
        BackendSettings s;
        s.basement = c.basement;
        s.token = c.token;
        try {
            s.Check("Settings/settings.backend");
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.FieldName(), c.field) << e.what();
            EXPECT_EQ(e.File(), "Settings/settings.backend");
            // Searching for an empty string matches at position 0, so without this condition a row
            // that has no token would fail.
            if (!c.token.empty()) {
                EXPECT_EQ(std::string(e.what()).find(c.token), std::string::npos) << "the token shows";
            }
        }
    }
    for (const char* good :
         {"https://api.example.com", "https://api.example.com:8443/v1/", "http://127.0.0.1:8080/x"}) {
        BackendSettings s;
        s.basement = good;
        s.token = kToken;
        EXPECT_NO_THROW(s.Check("Settings/settings.backend")) << good;
    }
}

TEST(BackendSettingsFile, TheEnvironmentGivesTheToken) {
    Api::Api::ResetForTests();
    setenv(BackendSettings::tokenVariable, kToken, 1);
    EXPECT_EQ(Api::Api::Settings().token, kToken);
    // Settings are kept once loaded, so the changed variable is only read after a reset.
    Api::Api::ResetForTests();
    setenv(BackendSettings::tokenVariable, "not-a-token", 1);
    try {
        (void)Api::Api::Settings();
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        // File() names the place the bad value came from, which here is the variable and not a
        // settings file.
        EXPECT_EQ(e.File(), BackendSettings::tokenVariable);
        EXPECT_EQ(std::string(e.what()).find("not-a-token"), std::string::npos);
    }
    // The environment belongs to the whole process, so a leftover bad token would make later tests
    // that load the settings throw.
    unsetenv(BackendSettings::tokenVariable);
}
