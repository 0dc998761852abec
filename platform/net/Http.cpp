/*
 * Runs HTTP GETs on one background thread through libcurl and hands their answers back on the
 * thread that drives the frames. `get` fills a shared call record and queues it; the worker turns
 * it into a transfer and puts the result in a second queue, which `deliver` empties. Only
 * `deliver` writes a call's answer and done flag, so readers on that same thread need no lock. A
 * dropped request sets an atomic flag that the worker's callbacks and loop check. With a playback
 * set, `get` starts no transfer and `deliver` asks the recording for the answers.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/Reachability.h"
#include "platform/net/Url.h"

namespace platform {

// Until the call is done this gives the shared failed answer, with status 0, so callers can read
// the reference without checking first.
const HttpAnswer& HttpRequest::answer() const {
    static const HttpAnswer none{false, 0, "", "no request"};
    return call_ && call_->done ? call_->answer : none;
}

const std::string& HttpRequest::url() const {
    static const std::string none;
    return call_ ? call_->url : none;
}

namespace {

using CallPtr = std::shared_ptr<detail::HttpCall>;

// One hour, 3,600,000 ms; running out merely costs one idle turn of the worker's loop.
constexpr int kIdleWaitMs = 60 * 60 * 1000;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && asciiLower(s.substr(0, prefix.size())) == prefix;
}

// Names under ".invalid" never exist; answering so without asking a resolver keeps placeholder
// addresses from sending anything.
bool reservedInvalid(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    // ".invalid" has 8 characters, so "a.invalid" (9) matches while "notinvalid" does not. The
    // comparison expects a lower-case host, as `urlHost` returns it.
    return host == "invalid" || (host.size() > 8 && host.substr(host.size() - 8) == ".invalid");
}

// libcurl's global setup has to come before its other calls, and once is enough for however many
// clients there are.
void startCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One running download, touched by the worker thread alone. libcurl keeps raw pointers to it and
// to its error buffer, so it lives on the heap and must not move while the easy handle exists.
struct Transfer {
    CallPtr call;
    CURL* easy = nullptr;
    std::string body;
    bool tooBig = false;
    char error[CURL_ERROR_SIZE] = {};
};

// Returning less than was offered makes libcurl end the transfer. The size is tested before
// appending, so the body never passes the cap: with a cap of 100 and 90 held, 20 more are refused,
// but 10 still fit.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->call->abandoned) return 0;
    if (t->body.size() + n > t->call->maxBytes) {
        t->tooBig = true;
        return 0; // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// A non-zero result aborts the transfer, which also stops an abandoned one that is receiving no
// data.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->call->abandoned ? 1 : 0;
}

// Must run before the easy handle is cleaned up, since it reads the status from it. `tooBig` is
// tested first because libcurl reports that case merely as a write error. A failed answer keeps
// its status and whatever body came, so a 404 page can still be read.
HttpAnswer answerOf(Transfer& t, CURLcode result) {
    HttpAnswer a;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &a.status);
    if (t.tooBig || result == CURLE_FILESIZE_EXCEEDED) {
        a.error = "the answer is larger than " + std::to_string(t.call->maxBytes) + " bytes";
    } else if (result == CURLE_PARTIAL_FILE) {
        a.error = "the answer was cut off";
    } else if (result != CURLE_OK) {
        a.error = t.error[0] ? t.error : curl_easy_strerror(result);
    } else if (a.status < 200 || a.status > 299) {
        a.error = "the server answered with status " + std::to_string(a.status);
    } else {
        a.ok = true;
    }
    a.body = std::move(t.body);
    return a;
}

} // namespace

// The mutex guards `incoming`, `finished` and `stopping`. The transfers belong to the thread in
// `run`; other threads use `multi` only to wake it, the one call libcurl allows from outside while
// it is in use.
struct Http::Worker {
    std::mutex mutex;
    std::vector<CallPtr> incoming;
    std::vector<std::pair<CallPtr, HttpAnswer>> finished;
    bool stopping = false;
    std::size_t inFlight = 0; // main thread only
    CURLM* multi = nullptr;
    std::thread thread;

    Worker() {
        startCurl();
        multi = curl_multi_init();
        // Started last, because `run` uses `multi` at once.
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Without this the join could wait out the whole idle time. `multi` is freed only after
        // the join, when the thread no longer uses it.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void post(CallPtr call) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(call));
        }
        curl_multi_wakeup(multi);
    }

    // Called from the worker and, for addresses refused in `get`, from the caller's thread, hence
    // the lock.
    void finish(CallPtr call, HttpAnswer answer) {
        std::lock_guard lock(mutex);
        finished.emplace_back(std::move(call), std::move(answer));
    }

    // A failed setup also ends in `finish`, so the call still reaches `deliver` and `inFlight`
    // comes down again.
    void begin(std::vector<std::unique_ptr<Transfer>>& running, CallPtr call) {
        auto t = std::make_unique<Transfer>();
        t->call = std::move(call);
        t->easy = curl_easy_init();
        if (!t->easy) {
            finish(std::move(t->call), HttpAnswer{false, 0, "", "the transfer could not be set up"});
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->call->url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        // Keeps libcurl from using signals for timeouts, which do not go well with threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t->call->connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->call->totalTimeoutMs);
        // Refuses a body whose announced length is over the cap before it is read; `onData`
        // catches those that announce none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->call->maxBytes));
        // Loopback never goes through a proxy; other hosts follow the environment's proxy settings.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "ragride");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        // libcurl calls `onProgress` only while this is off.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            finish(std::move(t->call), HttpAnswer{false, 0, "", "the transfer could not be started"});
            return;
        }
        running.push_back(std::move(t));
    }

    // The handle leaves `multi` before it is cleaned up, and the erase comes last because it
    // destroys `t`.
    void end(std::vector<std::unique_ptr<Transfer>>& running, Transfer* t, HttpAnswer answer) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        finish(std::move(t->call), std::move(answer));
        std::erase_if(running, [t](const std::unique_ptr<Transfer>& r) { return r.get() == t; });
    }

    void run() {
        std::vector<std::unique_ptr<Transfer>> running;
        for (;;) {
            std::vector<CallPtr> fresh;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Taking the whole queue in one swap keeps the libcurl work outside the lock, so
                // `post` hardly waits.
                fresh.swap(incoming);
            }
            for (auto& c : fresh)
                begin(running, std::move(c));

            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
                // Copied out first: the message is no longer valid once `end` removes the handle.
                CURLcode result = m->data.result;
                end(running, t, answerOf(*t, result));
            }
            // Runs backwards because `end` erases entry `i`. The empty answer is never seen, as
            // `deliver` skips abandoned calls.
            for (std::size_t i = running.size(); i-- > 0;) {
                if (running[i]->call->abandoned) end(running, running[i].get(), HttpAnswer{});
            }
            // Woken early by a new request or the end. While transfers run, the timeout bounds how
            // late an abandoned one is noticed; with none, the thread sleeps until it is woken.
            curl_multi_poll(multi, nullptr, 0, running.empty() ? kIdleWaitMs : 100, nullptr);
        }
        // On shutdown the remaining transfers are cut off without an answer; their calls never
        // become done.
        for (auto& t : running) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
    }
};

Http::Http(HttpSettings settings) : settings_(settings) {}

Http::~Http() = default;

HttpRequest Http::get(std::string url, HttpOptions options) {
    auto call = std::make_shared<detail::HttpCall>();
    call->url = std::move(url);
    call->maxBytes = options.maxBytes ? options.maxBytes : settings_.maxBytes;
    call->connectTimeoutMs = settings_.connectTimeoutMs;
    call->totalTimeoutMs = options.totalTimeoutMs ? options.totalTimeoutMs : settings_.totalTimeoutMs;
    // Connecting may not outlast the whole request: with a total of 1500 and a connect limit of
    // 2000, both become 1500.
    call->connectTimeoutMs = std::min(call->connectTimeoutMs, call->totalTimeoutMs);
    // Numbered before any branch, so refused and played-back requests count too and the numbers
    // match between recording and replay.
    call->number = nextNumber_++;
    if (playback_) {
        playedBack_.push_back(call);
        return HttpRequest(std::move(call));
    }

    if (!worker_) worker_ = std::make_unique<Worker>();
    // Each path below leads to one `finished` entry, for which `deliver` counts down once.
    ++worker_->inFlight;
    std::string_view u = call->url;
    if (!startsWithNoCase(u, "http://") && !startsWithNoCase(u, "https://")) {
        // Refusals take the same queue as real answers, so the caller sees them after a later
        // `deliver`, never inside `get`.
        worker_->finish(call, HttpAnswer{false, 0, "", "not an http or https address"});
    } else if (std::string host = urlHost(u); host.empty() || reservedInvalid(host)) {
        worker_->finish(call,
                        HttpAnswer{false, 0, "", "no such host: " + (host.empty() ? std::string(u) : host)});
    } else {
        worker_->post(call);
    }
    return HttpRequest(std::move(call));
}

void Http::deliver() {
    if (playback_) {
        for (auto& call : playedBack_) {
            if (call->abandoned) continue;
            if (auto answer = playback_->answerFor(call->number)) {
                call->answer = std::move(*answer);
                call->done = true;
            }
        }
        std::erase_if(playedBack_, [](const CallPtr& c) { return c->done || c->abandoned; });
    }
    if (!worker_) return;
    std::vector<std::pair<CallPtr, HttpAnswer>> arrived;
    {
        std::lock_guard lock(worker_->mutex);
        // The lock is released before the observer runs; an observer that called `get` would
        // otherwise lock the same mutex twice.
        arrived.swap(worker_->finished);
    }
    for (auto& [call, answer] : arrived) {
        --worker_->inFlight;
        if (call->abandoned) continue;
        call->answer = std::move(answer);
        call->done = true;
        if (observer_.answered) observer_.answered(call->number, call->answer);
    }
}

std::size_t Http::pending() const {
    return (worker_ ? worker_->inFlight : 0) + playedBack_.size();
}

bool Http::internetReachable() {
    // A playback wins over a replaced answer, and that over the routing table. The observer hears
    // whichever was given.
    bool reachable = playback_ ? playback_->reachable() : reachability_ ? reachability_() : hasDefaultRoute();
    if (observer_.reachability) observer_.reachability(reachable);
    return reachable;
}

} // namespace platform
