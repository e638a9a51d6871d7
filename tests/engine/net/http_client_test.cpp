// The HTTP client against a server the test runs on 127.0.0.1: answers arrive through Poll on
// the polling thread, every failure is an answer with a reason (never an exception), the size
// cap and the time limit hold against a server that will not stop or will not speak, and only
// http(s) is spoken.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/http_client.h"
#include "local_http_server.h"

using Engine::HttpClient;
using Engine::HttpRequest;
using Engine::HttpResponse;
using TestNet::LocalHttpServer;
using TestNet::Reply;

namespace {

// Polls until the client has nothing pending; the bound only keeps a broken build from hanging.
void PollUntilDone(HttpClient& client) {
    for (int i = 0; i < 2000 && client.Pending() > 0; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client.Poll();
}

HttpResponse FetchOne(const HttpRequest& request) {
    HttpClient client;
    HttpResponse answer;
    answer.error = "callback never ran";
    client.Fetch(request, [&](const HttpResponse& r) { answer = r; });
    PollUntilDone(client);
    return answer;
}

}  // namespace

TEST(HttpClient, AnswersByCase) {
    LocalHttpServer server([](const std::string& path) {
        if (path == "/ok")
            return Reply{200, R"({"game_settings": {}})"};
        if (path == "/big")
            return Reply{200, std::string(5000, 'x')};
        if (path == "/endless")
            return Reply{200, {}, false, true};
        if (path == "/stall")
            return Reply{200, {}, true};
        return Reply{404, "missing"};
    });
    const struct {
        const char* name;
        std::string url;
        bool ok;
        const char* reason;  // part of the error
    } cases[] = {
        {"whole answer", server.Url("/ok"), true, ""},
        {"not found", server.Url("/nothing"), false, "HTTP status 404"},
        {"announced too large", server.Url("/big"), false, "larger than 1000 bytes"},
        {"endless body", server.Url("/endless"), false, "larger than 1000 bytes"},
        {"stalled server", server.Url("/stall"), false, "within 300 ms"},
        {"no server", "http://127.0.0.1:1/none", false, "127.0.0.1:1"},
        {"file scheme refused", "file:///etc/hostname", false, "file:///etc/hostname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = c.url;
        request.maxBytes = 1000;
        request.timeoutMilliseconds = 300;
        const HttpResponse answer = FetchOne(request);
        EXPECT_EQ(answer.ok, c.ok) << answer.error;
        if (c.ok) {
            EXPECT_EQ(answer.status, 200);
            EXPECT_EQ(answer.body, R"({"game_settings": {}})");
        } else {
            EXPECT_TRUE(answer.body.empty());
            EXPECT_NE(answer.error.find(c.reason), std::string::npos) << answer.error;
        }
    }
}

TEST(HttpClient, CallbacksRunOnThePollingThreadOnlyWhenPolled) {
    LocalHttpServer server([](const std::string&) { return Reply{200, "[1]"}; });
    HttpClient client;
    int answers = 0;
    std::thread::id where;
    for (int i = 0; i < 3; ++i)
        client.Fetch({server.Url("/a")}, [&](const HttpResponse& r) {
            EXPECT_TRUE(r.ok) << r.error;
            where = std::this_thread::get_id();
            ++answers;
        });
    // Nothing runs behind the owner's back, however long the workers take.
    while (server.Requests() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(answers, 0);
    PollUntilDone(client);
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST(HttpClient, DestroyingTheClientCancelsWithoutCallingBack) {
    LocalHttpServer server([](const std::string&) { return Reply{200, {}, true}; });
    bool called = false;
    {
        HttpClient client;
        HttpRequest request{server.Url("/stall")};
        request.timeoutMilliseconds = 60000;
        client.Fetch(request, [&](const HttpResponse&) { called = true; });
        while (server.Requests() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(called);
}
