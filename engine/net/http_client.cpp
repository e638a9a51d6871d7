/*
 * Runs each HTTP transfer with a blocking libcurl call on its own thread and hands the results
 * back through a polled list. Fetch creates a Job and starts its worker, which fills the response,
 * takes a finish number and then sets the finished flag. Poll looks at that flag, joins the worker
 * and calls the callback. The job list has no lock, so the client's methods must all be called
 * from one thread; only the atomics in Job are touched by both sides while a worker runs.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace Engine {

namespace {

// Shared by all clients and bumped by workers as they finish, it gives Poll() an order to sort by.
std::atomic<uint64_t> finishCounter{0};

void InitializeCurlOnce() {
    // curl_global_init is not thread-safe; the first Fetch (on the owner's thread) runs it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// State of one transfer. It lives on the heap behind a shared_ptr, so its address stays put while
// the worker and curl hold raw pointers to it.
struct HttpClient::Job {
    HttpRequest request;
    Callback done;
    // Belongs to the worker until finished is set; the owner reads it only after that.
    HttpResponse response;
    std::thread worker;
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    uint64_t finishOrder = 0;
    // Set by Write so that Run can tell an oversized body from other write errors.
    bool tooLarge = false;

    // Static because curl takes a plain function pointer; user is the Job set as
    // CURLOPT_WRITEDATA. It may be called many times per body.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        Job& job = *static_cast<Job*>(user);
        const size_t bytes = size * count;
        // Checked before appending, so the stored body never exceeds the cap, while a body of
        // exactly maxBytes passes. With a cap of 1000 and 900 bytes held, a chunk of 101 is
        // refused.
        if (job.response.body.size() + bytes > job.request.maxBytes) {
            job.tooLarge = true;
            return 0;  // curl stops with a write error
        }
        job.response.body.append(data, bytes);
        return bytes;
    }
    // A non-zero return makes curl abort the transfer, which is how CancelAll() reaches a blocked
    // worker.
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Job*>(user)->cancel.load() ? 1 : 0;
    }

    void Run() {
        CURL* curl = curl_easy_init();
        if (!curl) {
            Fail("could not start a transfer");
            return;
        }
        // Zeroed so that an empty first character later means curl left no detail, and the generic
        // text for the code is used instead.
        char message[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        // Nothing but the web: no file://, no other scheme, not even through a redirect.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMilliseconds);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMilliseconds);
        // Refuses early when the server announces too large a length; Write covers bodies whose
        // length isn't known beforehand.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
        // Requests to the local machine bypass any proxy set in the environment.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Job::Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        // Progress calls are off by default in curl, and without them the cancel flag would never
        // be read.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Job::Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        curl_easy_cleanup(curl);

        // Tested first because a refusal by Write surfaces in code only as a general write error.
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            Fail("the answer is larger than " + std::to_string(request.maxBytes) + " bytes");
        else if (code == CURLE_OPERATION_TIMEDOUT)
            Fail("no complete answer within " + std::to_string(request.timeoutMilliseconds) + " ms");
        else if (code != CURLE_OK)
            Fail(message[0] ? std::string(message) : std::string(curl_easy_strerror(code)));
        else if (!request.anyStatus && (response.status < 200 || response.status > 299))
            Fail("HTTP status " + std::to_string(response.status));
        else
            response.ok = true;
    }

    // Drops any partial body but keeps status, so a caller can still see a 404, for example.
    void Fail(const std::string& why) {
        response.ok = false;
        response.body.clear();
        response.error = request.url + ": " + why;
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    CancelAll();
}

void HttpClient::Fetch(HttpRequest request, Callback done) {
    InitializeCurlOnce();
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->done = std::move(done);
    Job* raw = job.get();
    jobs.push_back(job);
    // finishOrder is written before the release store, so a Poll() that sees finished also sees
    // the order and the whole response.
    raw->worker = std::thread([raw] {
        raw->Run();
        raw->finishOrder = finishCounter.fetch_add(1);
        raw->finished.store(true, std::memory_order_release);
    });
}

int HttpClient::Poll() {
    std::vector<std::shared_ptr<Job>> ready;
    for (const auto& job : jobs)
        if (job->finished.load(std::memory_order_acquire))
            ready.push_back(job);
    if (ready.empty())
        return 0;
    jobs.erase(std::remove_if(
                   jobs.begin(), jobs.end(),
                   [](const std::shared_ptr<Job>& j) { return j->finished.load(std::memory_order_acquire); }),
               jobs.end());
    // The list is in start order, so a slow first fetch must be sorted behind a quicker second
    // one.
    std::sort(ready.begin(), ready.end(), [](const std::shared_ptr<Job>& a, const std::shared_ptr<Job>& b) {
        return a->finishOrder < b->finishOrder;
    });
    // Callbacks run after the list is settled, so one may start a new fetch.
    for (const auto& job : ready) {
        // The worker has nothing left to do after setting finished, so this wait is short. A
        // std::thread must be joined before it is destroyed.
        job->worker.join();
        if (job->done)
            job->done(job->response);
    }
    return static_cast<int>(ready.size());
}

// Includes finished jobs still waiting for Poll(). A batch being delivered has already left the
// list.
size_t HttpClient::Pending() const {
    return jobs.size();
}

void HttpClient::CancelAll() {
    // All flags are set before the first join, so the transfers wind down together rather than one
    // after another.
    for (const auto& job : jobs) job->cancel.store(true);
    for (const auto& job : jobs)
        if (job->worker.joinable())
            job->worker.join();
    // Only after the joins, since workers use raw pointers to these jobs. Finished results not yet
    // polled are discarded too.
    jobs.clear();
}

}  // namespace Engine
