#pragma once
// The client of the maker's backend. A request is an HTTP GET of
//   <base address>/<method>/?<parameters>&mode=production&token=<token>&platform=android&less=true
// made on a worker thread (Engine::HttpClient) and answered on the main thread at an Update
// (never from inside the call). The answer is the reply's text whatever its status (the status
// comes with it); the reply must be JSON, the backend's only language.
//
// Every request is bounded by the settings' time limits and size cap and is never redirected:
// a redirect, a time-out, a refused or oversized answer, an answer that is not JSON, a method
// name that is not a plain name, or no backend configured is an error through the callback;
// nothing is retried or stored, and the game goes on. The access token is sent only to the base
// address and never appears in a log line or an error (it reads "***" there).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "framework/helpers/extensions.h"

namespace Tolvar::Api {

struct BackendSettings;

using Parameters = NameValueCollection;

struct Reply {
    bool ok = false;
    long status = 0;    // the HTTP status when an answer arrived
    std::string text;   // the reply's body when ok
    std::string error;  // why not, naming the method (the token masked)
};
using Callback = std::function<void(const Reply&)>;

class Api {
public:
    static constexpr const char* mode = "production";
    static constexpr const char* platform = "android";

    // Once: reads the settings (a bad file or token fails, naming the file and the field) and
    // joins the frame (Update delivers answers, ApplicationFinished cancels what is in flight).
    static void Initialize();

    static void Get(std::string_view method, Parameters parameters, Callback done);
    // The same request (also a GET).
    static void Create(std::string_view method, Parameters parameters, Callback done);
    // Appends mode, token, platform and less, in that order.
    static Parameters SetParameters(Parameters parameters);

    // Requests whose answer has not been delivered yet.
    static size_t Pending();
    // Delivers finished requests (the Update handler).
    static void Poll();

    // The settings file's values (read once, checked), the token from the environment when set.
    static const BackendSettings& Settings();
    static void UseSettingsForTests(const BackendSettings* settings);

    static void OnUpdate();
    static void OnApplicationFinished();
    static void ResetForTests();
};

// Exception reports through the backend.
class Exceptions {
public:
    static constexpr const char* method = "exceptions.create";
    // Longer traces are cut, so a report stays one bounded request.
    static constexpr size_t maxTraceBytes = 4096;

    // build = the build info's id, condition, trace; then Api::Create. Without build info the
    // callback gets the build info's error.
    static void Create(const std::string& condition, const std::string& stackTrace, Callback done);
};

}  // namespace Tolvar::Api
