// The game's HTTP client: GET requests run on a worker thread (libcurl's multi interface) while the
// frames go on, and their answers are handed to the main thread by `deliver`, which the frame loop
// calls at the start of every frame. Every transfer has a connect timeout, a total timeout and a cap
// on the body's size; HTTPS certificates and host names are always checked; only http and https are
// spoken, also on redirects. Hosts under ".invalid" are refused here without a lookup, so placeholder
// addresses fail at once and send nothing anywhere.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace platform {

struct HttpSettings {
    long connectTimeoutMs = 2000;
    long totalTimeoutMs = 4000;
    std::size_t maxBytes = std::size_t(1) << 20;
};

// What a recording is told: every answer to whether there is a network, and every answer as it is
// handed to the game, with its request's number.
struct HttpObserver {
    std::function<void(bool reachable)> reachability;
    std::function<void(std::uint64_t request, const HttpAnswer& answer)> answered;
};

// What a replay puts in the network's place: the answers of the recording, each handed over in the
// frame it was then. Nothing is sent anywhere meanwhile.
class HttpPlayback {
public:
    virtual ~HttpPlayback() = default;
    virtual bool reachable() = 0;
    // The answer of request number `request`, when it is due in the frame now starting.
    virtual std::optional<HttpAnswer> answerFor(std::uint64_t request) = 0;
};

// Per request: a zero keeps the client's setting.
struct HttpOptions {
    std::size_t maxBytes = 0;
    long totalTimeoutMs = 0;
};

class Http {
public:
    explicit Http(HttpSettings settings = {});
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Starts a GET of `url`. Never blocks; the answer arrives at the start of a later frame.
    HttpRequest get(std::string url, HttpOptions options = {});
    // Hands every answer that has arrived to its request. Main thread only.
    void deliver();
    // Requests started and not yet delivered or abandoned.
    std::size_t pending() const;

    // Whether the device has a way to the internet: a network interface that is up with a default
    // route through it. Read from what the system knows locally, at once; nothing is sent.
    bool internetReachable();
    // Replaces that answer (tests, an offline switch); an empty function restores the device's.
    void setReachability(std::function<bool()> answer) { reachability_ = std::move(answer); }

    // Requests are numbered in the order they are made, so that a replay can match them to the
    // answers of its recording.
    void observe(HttpObserver observer) { observer_ = std::move(observer); }
    // Answers from a recording instead of the network (null: the network again). Set it before the
    // first request.
    void playBack(HttpPlayback* playback) { playback_ = playback; }

private:
    struct Worker;

    HttpSettings settings_;
    std::function<bool()> reachability_;
    std::unique_ptr<Worker> worker_;
    std::uint64_t nextNumber_ = 0;
    HttpObserver observer_;
    HttpPlayback* playback_ = nullptr;
    std::vector<std::shared_ptr<detail::HttpCall>> playedBack_; // waiting for their recorded answers
};

} // namespace platform
