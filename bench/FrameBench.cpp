// What a frame of the game costs around the physics: the whole executable's session running level 0
// with its interface, watched from the inside.
//   - start-up: from the session's start to the end of its first frame, headless;
//   - lookups: a frame of a scene whose components look each other up, with 100 and with 1 000
//     other objects in it (the cost must follow what is found, not the size of the scene);
//   - speed: a whole self-driving run of level 0 headless, in game seconds per real second;
//   - allocations: heap allocations per frame over 600 frames of level 0 with the interface (and the
//     blocks Box2D takes from its own region), headless and in a window, on the renderer the window
//     gets and on SDL's software one (under a virtual display when there is no display; see
//     `make bench`).
// Each figure is printed beside its goal; the process is pinned to one core first.
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/RunFiles.h"
#include "bench/Goals.h"
#include "platform/core/Recycled.h"
#include "platform/physics/internal/Box2dMemory.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvas.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestGame.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

// What SDL and the graphics driver allocate on the game's thread while they put a finished frame on
// the screen (their buffers, the display's replies) is not the game's; the window's figure counts it
// apart. No code of the game runs in there: the game hands SDL no callback but the sound device's,
// which runs on the device's own thread. Whatever any other thread allocates meanwhile (a driver's
// worker, the sound device) counts as the game's. This definition takes the place of SDL's for the
// game's code linked into this program.

struct SDL_Renderer;
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present sdlPresent = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    testing_support::SetAside driver;
    sdlPresent(renderer);
}

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;

// Seconds of processor time this thread has had: on a shared machine the clock on the wall also
// counts the time others' work kept this one waiting, so the goals are judged on this.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void goal(const char* figure, double value, const char* unit, const char* comparison, double target) {
    bench::printGoal(figure, value, unit, comparison, target);
}

std::filesystem::path scratchFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("ragride-frame-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Level 0 from a fresh store, or (`keepStore`) from the one the run before left, as a player's
// second start finds it.
ragride::Options levelRun(bool headless, const std::filesystem::path& scratch, bool keepStore = false) {
    ragride::Options o;
    o.headless = headless;
    o.scene = 2;
    o.autopilot = true;
    o.prefsPath = (scratch / "prefs.db").string();
    if (!keepStore) std::filesystem::remove(o.prefsPath);
    return o;
}

// Runs one session; `watch` sees the engine after every frame and returns false to stop watching.
template <class Watch>
void play(ragride::Options options, Watch watch) {
    ragride::RunFiles runFiles;
    std::string error;
    if (!runFiles.load(options, error)) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        std::exit(1);
    }
    ragride::Options effective = runFiles.effective(options);
    ragride::GameSession session(effective, std::move(runFiles));
    session.afterEachFrame = [&](Engine& engine) {
        if (!watch(engine)) engine.requestQuit();
    };
    // The session's one-line summary would break up the report.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    session.run();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    if (null >= 0) close(null);
}

void startUp(const std::filesystem::path& scratch) {
    std::vector<double> cpu, wall;
    for (int i = 0; i < 9; ++i) {
        auto start = Clock::now();
        double cpuStart = cpuSeconds();
        play(levelRun(true, scratch, i > 0), [&](Engine&) {
            cpu.push_back((cpuSeconds() - cpuStart) * 1000);
            wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            return false;
        });
    }
    std::printf("start-up to the first frame, headless, game scene, the store kept from the run before: "
                "median of %zu runs, %.1f ms on the wall clock\n",
                cpu.size(), median(wall));
    goal("start-up to the first frame (headless)", median(cpu), "ms", "<=", 50);
}

void levelSpeed(const std::filesystem::path& scratch) {
    std::vector<double> factor, wallFactor;
    for (int i = 0; i < 5; ++i) {
        auto start = Clock::now();
        double cpuStart = cpuSeconds();
        double gameSeconds = 0;
        play(levelRun(true, scratch), [&](Engine& e) {
            gameSeconds = e.time().time;
            return true;
        });
        factor.push_back(gameSeconds / (cpuSeconds() - cpuStart));
        wallFactor.push_back(gameSeconds / std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf(
        "level 0, self-driving to the finish, headless: median of %zu runs, %.0fx on the wall clock\n",
        factor.size(), median(wallFactor));
    goal("level 0 headless, game time over real time", median(factor), "x", ">=", 150);
}

enum class Mode { Headless, Window, SoftwareWindow };

// Allocations per frame after a warm-up, beside the goal; FRAME_BENCH_LIST=1 lists the frames that
// allocated, FRAME_BENCH_SITES=N the N stacks that allocated most often in the measured frames
// (FRAME_BENCH_SITES=N:F in frame F alone, FRAME_BENCH_SITES=N:quiet in the frames that spawned
// nothing). For looking further than the goal asks, FRAME_BENCH_LEVEL=L plays level L and
// FRAME_BENCH_FRAMES=N measures N frames (the goal's figure is level 0's 600).
void allocations(Mode mode, const std::filesystem::path& scratch) {
    bool headless = mode == Mode::Headless;
    const char* levelAsked = std::getenv("FRAME_BENCH_LEVEL");
    const char* framesAsked = std::getenv("FRAME_BENCH_FRAMES");
    int level = levelAsked ? std::atoi(levelAsked) : 0;
    long measured = framesAsked ? std::max(1L, std::atol(framesAsked)) : kMeasuredFrames;
    ragride::Options run = levelRun(headless, scratch);
    if (level != 0) run.level = level;
    // SDL reads the renderer's name when a window's renderer is made: the software one is what a
    // machine without any graphics driver draws with.
    if (mode == Mode::SoftwareWindow) setenv("SDL_RENDER_DRIVER", "software", 1);
    const char* sites = std::getenv("FRAME_BENCH_SITES");
    long sitesFrom = kWarmUpFrames + 1, sitesTo = kWarmUpFrames + measured;
    const char* frame = sites ? std::strchr(sites, ':') : nullptr;
    bool quietSites = frame && std::strcmp(frame + 1, "quiet") == 0;
    if (frame && !quietSites) sitesFrom = sitesTo = std::atol(frame + 1);
    std::size_t sitesBeforeFrame = 0;
    std::vector<std::uint64_t> perFrame;
    std::vector<bool> spawned;
    perFrame.reserve(static_cast<std::size_t>(measured));
    spawned.reserve(static_cast<std::size_t>(measured));
    // Box2D takes its blocks from a region of its own rather than the heap: those count as well.
    auto box2dTakes = [] { return platform::physics_internal::box2dMemoryUse().takes; };
    std::uint64_t box2dBefore = box2dTakes();
    testing_support::AllocationScope scope;
    long frames = 0;
    std::uint64_t entered = 0, driver = 0, asideBefore = testing_support::setAsideCount();
    play(run, [&](Engine& e) {
        ++frames;
        if (frames > kWarmUpFrames) {
            std::uint64_t present = testing_support::setAsideCount() - asideBefore;
            driver += present;
            perFrame.push_back(scope.count() - present + (box2dTakes() - box2dBefore));
            spawned.push_back(e.scene().objectsEntered() != entered);
            if (quietSites && spawned.back()) testing_support::forgetCallSitesAfter(sitesBeforeFrame);
        }
        entered = e.scene().objectsEntered();
        // Recording starts after the frame before and ends after the last.
        if (sites && frames == sitesFrom - 1) testing_support::startRecordingCallSites(1 << 18);
        if (sites && frames == sitesTo) testing_support::stopRecordingCallSites();
        if (sites) sitesBeforeFrame = testing_support::callSitesRecorded();
        asideBefore = testing_support::setAsideCount();
        box2dBefore = box2dTakes();
        scope.restart();
        return frames < kWarmUpFrames + measured;
    });
    if (mode == Mode::SoftwareWindow) unsetenv("SDL_RENDER_DRIVER");
    const char* name = headless ? "headless" : mode == Mode::Window ? "window" : "window, software renderer";
    if (sites) {
        std::printf("%s: %s\n", name,
                    testing_support::callSiteReport(std::strtoul(sites, nullptr, 10)).c_str());
    }
    std::uint64_t total = 0, worst = 0, quietTotal = 0;
    int allocating = 0, spawns = 0, quietAllocating = 0;
    for (std::size_t i = 0; i < perFrame.size(); ++i) {
        std::uint64_t n = perFrame[i];
        total += n;
        worst = std::max(worst, n);
        allocating += n > 0;
        spawns += spawned[i];
        if (!spawned[i]) quietTotal += n, quietAllocating += n > 0;
        if (std::getenv("FRAME_BENCH_LIST") && n > 0)
            std::printf("frame %zu: %llu%s\n", i + kWarmUpFrames + 1, (unsigned long long)n,
                        spawned[i] ? " spawn" : "");
    }
    double mean = perFrame.empty() ? 0 : static_cast<double>(total) / static_cast<double>(perFrame.size());
    std::printf("%s: %zu frames of level %d after %d of warm-up; %d allocated (at most %llu in one); "
                "%d spawned objects; the %zu others made %llu allocations in %d frames\n",
                name, perFrame.size(), level, kWarmUpFrames, allocating,
                static_cast<unsigned long long>(worst), spawns, perFrame.size() - spawns,
                static_cast<unsigned long long>(quietTotal), quietAllocating);
    // Recycled blocks are carved from an arena taken at start-up; what a run carved is its peak.
    RecycledUse recycled = recycledUse();
    std::printf("%s: recycled storage carved %.2f MiB of its %.0f MiB arena (peak, whole process so far); "
                "%llu blocks came from the heap besides\n",
                name, static_cast<double>(recycled.carvedBytes) / (1 << 20),
                static_cast<double>(recycled.arenaBytes) / (1 << 20),
                static_cast<unsigned long long>(recycled.heapBlocks));
    if (!headless)
        std::printf("%s: the graphics driver's present allocated %.1f times a frame besides\n", name,
                    perFrame.empty() ? 0.0
                                     : static_cast<double>(driver) / static_cast<double>(perFrame.size()));
    goal(mode == Mode::Headless ? "heap allocations per frame (headless)"
         : mode == Mode::Window ? "heap allocations per frame (window, not driver)"
                                : "heap allocations per frame (software window, not driver)",
         mean, "", "<=", 0);
}

// A component that finds others every frame, as the interface and the camera do.
class Finder : public Behaviour<Finder> {
public:
    static constexpr const char* kTypeName = "Finder";
    static void describe(Describe<Finder>&) {}
    int found = 0;
    void onFrame(float) override {
        found += scene().findFirst<Camera>() != nullptr;
        found += scene().findByTag("MainCamera") != nullptr;
        found += Camera::main(scene()) != nullptr;
    }
};

double lookupFrameMicros(int others) {
    testing_support::TestGame game;
    Scene& scene = game.scene();
    SceneObject& cam = scene.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.add<Camera>();
    scene.createObject("Canvas").add<UiCanvas>();
    scene.createObject("Finder").add<Finder>();
    for (int i = 0; i < others; ++i) {
        SceneObject& o = scene.createObject("Prop");
        o.createChild("Part").tag = "Prop";
    }
    game.frames(10);
    std::vector<double> us;
    for (int run = 0; run < 15; ++run) {
        auto start = Clock::now();
        game.frames(200);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / 200);
    }
    return median(us);
}

void lookups() {
    double small = lookupFrameMicros(100), large = lookupFrameMicros(1000);
    std::printf("a frame with lookups: %.2f us among 100 objects, %.2f us among 1 000\n", small, large);
    goal("lookup frame cost, 1 000 objects over 100", large / small, "x", "<=", 1.25);
}

void pinToOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu(), &set);
    sched_setaffinity(0, sizeof set, &set);
}

} // namespace

int main(int argc, char** argv) {
    pinToOneCore();
    // With an argument, only that part: startup, lookups, speed, allocations, --window (on both
    // renderers) or --software-window.
    std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&](const char* part) { return only.empty() || only == part; };
    auto scratch = scratchFolder();
    if (wanted("startup")) startUp(scratch);
    if (wanted("lookups")) lookups();
    if (wanted("speed")) levelSpeed(scratch);
    if (wanted("allocations")) allocations(Mode::Headless, scratch);
    if (!only.empty() && only != "--window" && only != "--software-window") {
        // that part alone
    } else if (std::getenv("DISPLAY")) {
        if (only != "--software-window") allocations(Mode::Window, scratch);
        allocations(Mode::SoftwareWindow, scratch);
    } else {
        std::printf("window: no display; `make bench` runs `frame_bench --window` under xvfb-run\n");
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
