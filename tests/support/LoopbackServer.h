// A small HTTP server on 127.0.0.1 that a test starts itself. It serves canned answers by path and
// can misbehave on purpose: accept and never answer, promise more bytes than it sends, or send a body
// far larger than any cap. Nothing leaves the machine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
public:
    enum class Behaviour {
        Answer,  // status, length and body as given
        Silent,  // accepts the connection and never writes a byte
        CutOff,  // states a longer length than it sends, then hangs up
        Unsized, // states no length: the body ends when the connection does
    };
    struct Route {
        int status = 200;
        std::string body;
        Behaviour behaviour = Behaviour::Answer;
    };

    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 16);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_)
            ::close(fd);
        ::close(listener_);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void serve(const std::string& path, Route route) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(route);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

    // An address on loopback where nothing listens, so connecting is refused at once.
    static std::string refusedUrl(const std::string& path = "/") {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd); // bound but never listening: the port is free again, and closed
        return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + path;
    }

private:
    void run() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            answer(fd);
        }
    }

    // Reads the request head (or gives up after a while) and returns its path.
    std::string readPath(int fd) {
        std::string head;
        char buf[1024];
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            head.append(buf, static_cast<std::size_t>(n));
        }
        auto start = head.find(' ');
        auto end = head.find(' ', start + 1);
        return start == std::string::npos || end == std::string::npos
                   ? ""
                   : head.substr(start + 1, end - start - 1);
    }

    void send(int fd, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return; // the client hung up (a cap reached, a timeout)
            sent += static_cast<std::size_t>(n);
        }
    }

    void answer(int fd) {
        std::string path = readPath(fd);
        ++requests_;
        Route route;
        bool found = false;
        {
            std::lock_guard lock(mutex_);
            if (auto it = routes_.find(path); it != routes_.end()) route = it->second, found = true;
        }
        if (!found) route = Route{404, "not here", Behaviour::Answer};
        if (route.behaviour == Behaviour::Silent) {
            held_.push_back(fd); // kept open, unanswered, until the server ends
            return;
        }
        std::size_t stated = route.body.size() + (route.behaviour == Behaviour::CutOff ? 1000 : 0);
        std::string length =
            route.behaviour == Behaviour::Unsized ? "" : "Content-Length: " + std::to_string(stated) + "\r\n";
        send(fd, "HTTP/1.1 " + std::to_string(route.status) + " Answer\r\n" + length +
                     "Connection: close\r\n\r\n" + route.body);
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<int> held_;
    std::thread thread_;
};

} // namespace testing_support
