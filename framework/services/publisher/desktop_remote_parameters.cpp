/*
 * Fetches a settings document from a file or a web address and raises an event with its checked
 * content. The application's loaded event starts the fetch, which leaves its outcome in one shared
 * state; the update event polls, takes the outcome out and delivers it. Files take the same route
 * as web responses, so receivers are called from Poll() and not from within Start(). One fetch
 * runs at a time, and the application's end drops whatever is pending. An address override has to
 * be set before the loaded event to have effect on that fetch.
 */
#include "framework/services/publisher/desktop_remote_parameters.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "framework/events/events.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/publisher/remote_parameters.h"
#include "framework/services/services_settings.h"

namespace Tolvar::Desktop {

namespace {

// The result of one fetch from either kind of source: the body is used only when ok is true, the
// error text only when it is false.
struct Outcome {
    std::string source;
    bool ok = false;
    std::string body;
    std::string error;
};

struct State {
    std::string addressOverride;
    std::unique_ptr<Engine::HttpClient> client;
    std::optional<Outcome> ready;  // a finished fetch waiting for the next Update
    bool inFlight = false;
    bool bound = false;
};

State& S() {
    static State state;
    return state;
}

bool IsWeb(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

Outcome ReadFile(const std::string& address, size_t maxBytes) {
    const std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
    Outcome out;
    out.source = path;
    std::error_code error;
    // This overload reports through the error code instead of throwing, so a missing file becomes
    // a failed outcome.
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        out.error = path + ": " + error.message();
        return out;
    }
    // Checked before reading, so a file over the limit is not loaded into memory. A size equal to
    // the limit passes.
    if (size > maxBytes) {
        out.error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    std::ifstream file(path, std::ios::binary);
    out.body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    out.ok = !file.bad();
    if (!out.ok)
        out.error = path + ": could not be read";
    return out;
}

void Deliver(const Outcome& outcome) {
    if (!outcome.ok) {
        Engine::Log::Error("remote parameters: ", outcome.error, " (nothing applied)");
        return;
    }
    const std::optional<std::string> settings = RemoteParameters::GameSettings(outcome.body, outcome.source);
    // The second check works on the extracted object, not on the whole body, so it needs the first
    // to have succeeded.
    if (!settings || !RemoteParameters::FitsTheSettings(*settings, outcome.source))
        return;
    Engine::Log::Info("remote parameters from ", outcome.source, " received");
    try {
        Events::RemoteParametersReceived.Call(*settings);
    } catch (const std::exception& e) {
        // A receiver failed: the call ends there, the frame goes on.
        Engine::Log::Error("remote parameters from ", outcome.source, ": a receiver failed: ", e.what());
    }
}

}  // namespace

void RemoteParametersFetch::Bind() {
    State& s = S();
    // A repeated Bind() would otherwise subscribe the handlers twice and start two fetches at
    // load.
    if (s.bound)
        return;
    s.bound = true;
    Events::ApplicationLoaded += &OnApplicationLoaded;
    Events::Update += &OnUpdate;
    Events::ApplicationFinished += &OnApplicationFinished;
}

void RemoteParametersFetch::SetAddressOverride(std::string address) {
    S().addressOverride = std::move(address);
}

std::string RemoteParametersFetch::Address() {
    return S().addressOverride.empty() ? Settings::Services::Current().remoteParameters.address
                                       : S().addressOverride;
}

void RemoteParametersFetch::Start(const std::string& address) {
    State& s = S();
    if (address.empty())
        return;
    if (s.inFlight) {
        Engine::Log::Warning("remote parameters: a fetch is already under way; ", address, " not fetched");
        return;
    }
    const auto& limits = Settings::Services::Current().remoteParameters;
    // A negative limit becomes 0 before the cast; cast directly it would turn into a huge size.
    // With 0, any file that is not empty is refused.
    const size_t maxBytes = static_cast<size_t>(std::max(limits.maxBytes, 0));
    // Set for files too, and cleared when Poll() takes the outcome, so a second Start() before
    // that is refused.
    s.inFlight = true;
    if (!IsWeb(address)) {
        if (address.find("://") != std::string::npos && address.rfind("file://", 0) != 0) {
            s.ready = Outcome{address, false, {}, address + ": only files and http(s) addresses are fetched"};
            return;
        }
        s.ready = ReadFile(address, maxBytes);
        return;
    }
    if (!s.client)
        s.client = std::make_unique<Engine::HttpClient>();
    Engine::HttpRequest request;
    request.url = address;
    // Seconds become whole milliseconds, at least 1: 2.5 gives 2500, and 0 gives 1. Connecting may
    // take at most 3000 of them, so a limit of 10 seconds gives 10000 and 3000, and 2.5 seconds
    // gives 2500 for both.
    request.timeoutMilliseconds = std::max(1L, static_cast<long>(limits.timeoutSeconds * 1000.0f));
    request.connectTimeoutMilliseconds = std::min(request.timeoutMilliseconds, 3000L);
    request.maxBytes = maxBytes;
    // The address is captured by value because the caller's string may be gone when the response
    // arrives.
    s.client->Fetch(std::move(request), [address](const Engine::HttpResponse& response) {
        S().ready = Outcome{address, response.ok, response.body, response.error};
    });
}

bool RemoteParametersFetch::InFlight() {
    return S().inFlight;
}

void RemoteParametersFetch::Poll() {
    State& s = S();
    // The client is polled before the outcome is looked at, so a response it hands over during
    // this call is delivered in the same pass.
    if (s.client)
        s.client->Poll();
    if (!s.ready)
        return;
    // The outcome is moved out and the fetch marked as finished before delivery, so a receiver may
    // start a new fetch without being refused or having its result erased.
    const Outcome outcome = std::move(*s.ready);
    s.ready.reset();
    s.inFlight = false;
    Deliver(outcome);
}

void RemoteParametersFetch::OnApplicationLoaded() {
    Start(Address());
}
void RemoteParametersFetch::OnUpdate() {
    Poll();
}

void RemoteParametersFetch::OnApplicationFinished() {
    // A client exists only once a web address has been fetched.
    if (S().client)
        S().client->CancelAll();
    S().inFlight = false;
    S().ready.reset();
}

void RemoteParametersFetch::ResetForTests() {
    State& s = S();
    if (s.bound) {
        Events::ApplicationLoaded -= &OnApplicationLoaded;
        Events::Update -= &OnUpdate;
        Events::ApplicationFinished -= &OnApplicationFinished;
    }
    // The client goes first, while the state its response callback writes to is still whole. The
    // assignment below also clears the override and the bound mark, so Bind() can subscribe again.
    s.client.reset();
    s = State{};
}

void BindRemoteParameters() {
    RemoteParametersFetch::Bind();
}

}  // namespace Tolvar::Desktop
