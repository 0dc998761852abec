// One HTTP GET as the caller holds it: not done until the answer has been handed over at the start of
// a frame, then done for good with its answer. Dropping the handle abandons the transfer, so a scene
// that ends mid-download leaves nothing running behind it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// What came back. `ok` only for a 2xx status with the whole body within the size cap; anything else
// (no connection, a timeout, another status, a body cut off or too large) says why in `error`.
struct HttpAnswer {
    bool ok = false;
    long status = 0; // 0 when no HTTP answer arrived at all
    std::string body;
    std::string error;
};

namespace detail {
// Shared by the handle, the client's queues and its worker. `answer` and `done` are touched only on
// the main thread; `abandoned` is how the main thread tells the worker to stop.
struct HttpCall {
    std::uint64_t number = 0; // its place among the client's requests, from 0
    std::string url;
    std::size_t maxBytes = 0;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    std::atomic<bool> abandoned{false};
    bool done = false;
    HttpAnswer answer;
};
} // namespace detail

class HttpRequest {
public:
    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<detail::HttpCall> call) : call_(std::move(call)) {}
    HttpRequest(HttpRequest&&) noexcept = default;
    HttpRequest& operator=(HttpRequest&& o) noexcept {
        if (this != &o) {
            abandon();
            call_ = std::move(o.call_);
        }
        return *this;
    }
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest() { abandon(); }

    // An empty handle counts as done, with a failed answer.
    bool done() const { return !call_ || call_->done; }
    const HttpAnswer& answer() const;
    const std::string& url() const;

private:
    void abandon() {
        if (call_ && !call_->done) call_->abandoned = true;
        call_.reset();
    }
    std::shared_ptr<detail::HttpCall> call_;
};

} // namespace platform
