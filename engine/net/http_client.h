#pragma once
// HTTP(S) fetches on worker threads. A fetch runs on a thread of its own; its result waits
// until the owner calls Poll(), which runs the callbacks on the calling thread (the main
// thread), so nothing else ever sees a worker. Only http and https are spoken (redirects
// included), TLS peers and host names are verified, and every fetch is bounded: a time limit
// for the whole transfer and for connecting, and a size cap on the body (a longer body fails,
// whether or not the server announced its length). Destroying the client cancels what is in
// flight and waits for the workers; their callbacks never run.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct HttpRequest {
    std::string url;
    long timeoutMilliseconds = 5000;         // the whole transfer
    long connectTimeoutMilliseconds = 3000;  // reaching the server
    size_t maxBytes = 256 * 1024;            // body size cap
    bool followRedirects = true;             // false: a redirect is the answer, not followed
    bool anyStatus = false;                  // true: a whole answer is ok whatever its status
};

struct HttpResponse {
    bool ok = false;    // a 2xx answer (any, with anyStatus) whose body arrived whole within the limits
    long status = 0;    // HTTP status, 0 when none arrived
    std::string body;   // empty unless ok
    std::string error;  // why not ok, naming the address
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the fetch on a worker thread; `done` runs in a later Poll().
    void Fetch(HttpRequest request, Callback done);
    // Runs the callbacks of the fetches that have finished, in the order they finished;
    // returns how many ran.
    int Poll();
    // Fetches started whose callbacks have not run yet.
    size_t Pending() const;
    // Stops every fetch in flight and waits for the workers; no callback of theirs runs.
    void CancelAll();

private:
    struct Job;
    std::vector<std::shared_ptr<Job>> jobs;
};

}  // namespace Engine
