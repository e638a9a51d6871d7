/*
 * Sends backend calls as HTTP requests and delivers their replies from the frame's Update. Get and
 * Create both go through Request, which checks the settings and the method name, builds the URL
 * and hands it to the HTTP client. Problems found before sending are queued as ready replies, so
 * the caller hears of them by callback as well. Poll drives both paths: first the client, then the
 * queue. One State object holds the client, the queue, the counter and the settings, and is used
 * without a lock.
 */
#include "framework/services/backend/api.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/helpers/build.h"
#include "framework/helpers/yaml.h"
#include "framework/services/backend/backend_settings.h"

namespace Tolvar::Api {

namespace {

struct State {
    bool subscribed = false;
    std::unique_ptr<Engine::HttpClient> client;
    std::vector<std::pair<Callback, Reply>> ready;  // answers waiting for the next Update
    size_t inFlight = 0;
    const BackendSettings* testSettings = nullptr;
    std::optional<BackendSettings> loaded;
};

State& S() {
    static State state;
    return state;
}

// Besides Initialize, Request and Later call this, so replies are delivered even when Initialize
// was never called; the flag keeps the handlers from being added twice.
void Subscribe() {
    State& s = S();
    if (s.subscribed)
        return;
    s.subscribed = true;
    Events::Update += &Api::OnUpdate;
    Events::ApplicationFinished += &Api::OnApplicationFinished;
}

std::string Masked(std::string text, const std::string& token) {
    if (token.empty())
        return text;
    // The search resumes after the three stars just written, so it moves forward through the text
    // and ends.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 3))
        text.replace(at, token.size(), "***");
    return text;
}

// The method becomes one path segment of the URL. A '/', '?' or '&' would change the request's
// path or parameters, and "." and ".." would be read as steps in the path.
bool IsPlainMethod(std::string_view method) {
    if (method.empty() || method == "." || method == "..")
        return false;
    for (char c : method)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-'))
            return false;
    return true;
}

// Queues the reply for a later Poll, so a callback does not run while its caller is still inside
// Get or Create.
void Later(Callback done, Reply reply) {
    Subscribe();
    S().ready.emplace_back(std::move(done), std::move(reply));
}

void Fail(std::string_view method, Callback done, const std::string& why) {
    Reply reply;
    reply.error = "backend " + std::string(method) + ": " + why;
    Engine::Log::Warning(reply.error);
    Later(std::move(done), std::move(reply));
}

// May throw DataError, because the first use of Settings reads and checks the file; other problems
// reach the callback.
void Request(std::string_view method, Parameters parameters, Callback done) {
    const BackendSettings& settings = Api::Settings();
    if (settings.basement.empty()) {
        Fail(method, std::move(done), std::string("no backend address in ") + BackendSettings::filePath);
        return;
    }
    if (!IsPlainMethod(method)) {
        Fail(method, std::move(done), "a method is a plain name (letters, digits, '.', '_', '-')");
        return;
    }
    std::string base = settings.basement;
    while (!base.empty() && base.back() == '/') base.pop_back();
    Engine::HttpRequest request;
    request.url =
        base + "/" + std::string(method) + "/" + ToQueryString(Api::SetParameters(std::move(parameters)));
    request.timeoutMilliseconds = settings.timeoutMilliseconds;
    request.connectTimeoutMilliseconds = settings.connectTimeoutMilliseconds;
    request.maxBytes = static_cast<size_t>(settings.maxBytes);
    request.followRedirects = false;
    // An HTTP error status still counts as an answer: a 404 with a JSON body arrives as ok with
    // status 404, and the caller must look at the status.
    request.anyStatus = true;
    State& s = S();
    Subscribe();
    if (!s.client)
        s.client = std::make_unique<Engine::HttpClient>();
    ++s.inFlight;
    // The callback outlives this call, so it needs its own copy of the name, as method is only a
    // view. The token is copied too, so masking uses the one that was sent even if the settings
    // change meanwhile.
    const std::string name(method);
    const std::string token = settings.token;
    s.client->Fetch(std::move(request), [name, token,
                                         done = std::move(done)](const Engine::HttpResponse& response) {
        // The count drops before done runs, so a callback that asks Pending no longer sees its own
        // request.
        --S().inFlight;
        Reply reply;
        reply.status = response.status;
        // The token is part of the URL, which the client's error text might quote, hence the
        // masking. The tests run from transport failure to redirect to body; an empty body is not
        // JSON, so a 204 without content ends as an error.
        if (!response.ok)
            reply.error = "backend " + name + ": " + Masked(response.error, token);
        else if (response.status >= 300 && response.status <= 399)
            reply.error = "backend " + name + ": redirected (HTTP status " + std::to_string(response.status) +
                          "); the backend answers only at its own address";
        else if (!nlohmann::json::accept(response.body))
            reply.error = "backend " + name + ": the answer is not JSON (HTTP status " +
                          std::to_string(response.status) + ")";
        else {
            reply.ok = true;
            reply.text = response.body;
        }
        if (!reply.ok)
            Engine::Log::Warning(reply.error);
        if (done)
            done(reply);
    });
}

}  // namespace

// Reading the settings now makes a bad file or token fail at start-up instead of at the first
// request.
void Api::Initialize() {
    (void)Settings();
    Subscribe();
}

void Api::Get(std::string_view method, Parameters parameters, Callback done) {
    Request(method, std::move(parameters), std::move(done));
}

void Api::Create(std::string_view method, Parameters parameters, Callback done) {
    Request(method, std::move(parameters), std::move(done));
}

// The fixed parameters follow the caller's own, and the token pair is added even when the token is
// empty.
Parameters Api::SetParameters(Parameters parameters) {
    parameters.push_back({"mode", {mode}});
    parameters.push_back({"token", {Settings().token}});
    parameters.push_back({"platform", {platform}});
    parameters.push_back({"less", {"true"}});
    return parameters;
}

size_t Api::Pending() {
    return S().inFlight + S().ready.size();
}

void Api::Poll() {
    State& s = S();
    if (s.client)
        s.client->Poll();
    // Answers queued before this call (a callback may start another request).
    std::vector<std::pair<Callback, Reply>> ready;
    // The swap lets callbacks queue new replies into s.ready without disturbing the loop; those
    // wait for the next Poll.
    ready.swap(s.ready);
    for (auto& [done, reply] : ready)
        if (done)
            done(reply);
}

// Test settings win over the cached ones, and the file is read only when neither exists. Without a
// file the defaults apply, whose empty address makes each request fail through its callback.
const BackendSettings& Api::Settings() {
    State& s = S();
    if (s.testSettings)
        return *s.testSettings;
    if (!s.loaded) {
        BackendSettings settings;
        if (Engine::Resources::Exists(BackendSettings::filePath))
            settings = Yaml::DeserializeFile<BackendSettings>(BackendSettings::filePath);
        // A variable that is set but empty counts as unset. The token is checked here so that the
        // error names the variable and not the file.
        if (const char* token = std::getenv(BackendSettings::tokenVariable); token && *token) {
            if (const std::string why = BackendSettings::TokenProblem(token); !why.empty())
                throw DataError(BackendSettings::tokenVariable, {}, why);
            settings.token = token;
        }
        settings.Check(BackendSettings::filePath);
        // Stored only after Check has passed, so a bad file is not cached and the next call reads
        // it again.
        s.loaded = std::move(settings);
    }
    return *s.loaded;
}

// Only the pointer is kept, so the settings must outlive their use. Passing null returns to the
// file, which is read afresh.
void Api::UseSettingsForTests(const BackendSettings* settings) {
    S().testSettings = settings;
    S().loaded.reset();
}

void Api::OnUpdate() {
    Poll();
}

void Api::OnApplicationFinished() {
    State& s = S();
    if (s.client)
        s.client->CancelAll();
    s.inFlight = 0;
    // Queued replies are dropped without calling their callbacks.
    s.ready.clear();
}

void Api::ResetForTests() {
    State& s = S();
    // The handlers must go before the state is replaced: the fresh state says "not subscribed",
    // and the next Subscribe would add them a second time.
    if (s.subscribed) {
        Events::Update -= &Api::OnUpdate;
        Events::ApplicationFinished -= &Api::OnApplicationFinished;
    }
    s.client.reset();
    s = State{};
}

void Exceptions::Create(const std::string& condition, const std::string& stackTrace, Callback done) {
    if (!Build::HasInfo()) {
        Reply reply;
        reply.error = "Build info is only available when you build with Tolvar Continues Integration.";
        // Uses Later and not Fail, so missing build info reaches the callback without a warning in
        // the log.
        Later(std::move(done), std::move(reply));
        return;
    }
    Parameters parameters;
    parameters.push_back({"build", {std::to_string(Build::GetInfo().id)}});
    parameters.push_back({"condition", {condition}});
    // Keeps the first 4096 bytes, so a trace of 5000 loses its last 904 and a shorter one goes
    // whole.
    parameters.push_back({"trace", {stackTrace.substr(0, maxTraceBytes)}});
    Api::Create(method, std::move(parameters), std::move(done));
}

}  // namespace Tolvar::Api
