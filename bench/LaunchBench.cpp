// How long the launch scene holds the player before the menu, headless, on the wall clock: without a
// network, with the shipped placeholder lookup address, and against a lookup server on loopback that
// answers an unlisted country or never answers at all. Each figure is printed beside its goal.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RunFiles.h"
#include "tests/support/LoopbackServer.h"

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr double kGiveUpSeconds = 15;

void goal(const char* figure, double value, const char* unit, double target) {
    std::printf("goal  %-56s %8.3f %-2s (goal <= %g)  %s\n", figure, value, unit, target,
                value <= target ? "met" : "MISSED");
}

// The shipped assets with the launch scene's lookup address replaced.
fs::path assetsLookingUp(const fs::path& scratch, const std::string& linq) {
    fs::path copy = scratch / "assets";
    fs::remove_all(copy);
    fs::copy(RAGRIDE_SOURCE_DIR "/assets", copy, fs::copy_options::recursive);
    std::ifstream in(copy / "scenes/launch.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const std::string shipped = "https://country-lookup.invalid/json";
    auto at = scene.find(shipped);
    if (at == std::string::npos) {
        std::fprintf(stderr, "launch_bench: the launch scene has no lookup address to replace\n");
        std::exit(1);
    }
    scene.replace(at, shipped.size(), linq);
    std::ofstream(copy / "scenes/launch.json") << scene;
    return copy;
}

// Seconds from the session's start to the first frame in the menu scene (median of `runs`).
double secondsToMenu(ragride::Options options, int runs) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        ragride::RunFiles runFiles;
        std::string error;
        if (!runFiles.load(options, error)) {
            std::fprintf(stderr, "launch_bench: %s\n", error.c_str());
            std::exit(1);
        }
        auto start = Clock::now();
        double reached = -1;
        ragride::Options effective = runFiles.effective(options);
        ragride::GameSession session(effective, std::move(runFiles));
        session.afterEachFrame = [&](platform::Engine& engine) {
            double now = std::chrono::duration<double>(Clock::now() - start).count();
            if (engine.scene().index() == 1) reached = now;
            if (engine.scene().index() == 1 || now > kGiveUpSeconds) engine.requestQuit();
        };
        // The session's summary and log lines would break up the report.
        std::fflush(stdout);
        std::fflush(stderr);
        int savedOut = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO), dup2(null, STDERR_FILENO);
        session.run();
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut, STDOUT_FILENO);
        dup2(savedErr, STDERR_FILENO);
        close(savedOut);
        close(savedErr);
        if (null >= 0) close(null);
        seconds.push_back(reached < 0 ? kGiveUpSeconds : reached);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

ragride::Options launch() {
    ragride::Options o;
    o.headless = true;
    o.scene = 0;
    o.prefsPath = ":memory:";
    // Headless frames are not paced, so game time says nothing of the wait; the watch gives up.
    o.seconds = 1e9;
    return o;
}

} // namespace

int main() {
    fs::path scratch = fs::temp_directory_path() / ("ragride-launch-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    testing_support::LoopbackServer server;
    server.serve("/json", {200, R"({"country": "US"})"});
    server.serve("/silent", {200, "", testing_support::LoopbackServer::Behaviour::Silent});

    ragride::Options offline = launch();
    offline.offline = true;
    goal("launch to menu, no network", secondsToMenu(offline, 9), "s", 2);

    goal("launch to menu, the shipped placeholder address", secondsToMenu(launch(), 9), "s", 2);

    ragride::Options unlisted = launch();
    unlisted.assetsDir = assetsLookingUp(scratch, server.url("/json")).string();
    goal("launch to menu, a loopback lookup of an unlisted country", secondsToMenu(unlisted, 5), "s", 2);

    // The client's total timeout is 4 s; a frame or so more is the most the player may wait.
    ragride::Options silent = launch();
    silent.assetsDir = assetsLookingUp(scratch, server.url("/silent")).string();
    goal("launch to menu, a loopback lookup that never answers", secondsToMenu(silent, 3), "s", 4.5);

    fs::remove_all(scratch);
    return 0;
}
