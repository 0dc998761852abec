// A headless game with the outside services attached (HTTP, the system opener, the SDK stand-ins) and
// a server on loopback for them to talk to. The opener is replaced by a list of what it would start,
// and the log is kept.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/OutsideServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoopbackServer.h"

namespace testing_support {

struct ServicesGame {
    LoopbackServer server;
    platform::OutsideServices services;
    GameFixture game; // after the services: its scene ends before they do
    std::vector<std::vector<std::string>> opened;
    std::vector<std::string> log;

    explicit ServicesGame(platform::HttpSettings http = quickHttp()) : services(http) {
        services.attach(game.engine, game.loop);
        services.http.setReachability([] { return true; });
        services.opener.setLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv);
            return std::string();
        });
        game.engine.log().setSink(
            [this](platform::LogLevel, std::string_view line) { log.emplace_back(line); });
    }

    static platform::HttpSettings quickHttp() {
        platform::HttpSettings s;
        s.connectTimeoutMs = 500;
        s.totalTimeoutMs = 800;
        return s;
    }

    // Plays frames (with a pause between them, so the network gets its turn) until `done` holds or
    // the time is up; returns whether it held.
    bool until(const std::function<bool()>& done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            game.frames(1);
        }
        return true;
    }

    platform::Scene& scene() { return game.scene(); }
    platform::PreferencesStore& prefs() { return game.prefs; }
};

} // namespace testing_support
