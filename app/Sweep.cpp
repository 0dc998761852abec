/*
 * Reads the level and vehicle lists, makes one row for each chosen pair, plays the rows in forked
 * children and reports on them. Each child sends its result back as JSON text through its own
 * pipe; the parent collects the text until the pipe closes, reaps the child and stores the result
 * in the row it was started for. Rows therefore keep their order, level by level, whatever order
 * the children end in. The table, the list of unfinished levels, the JSON file and the exit code
 * are all made from these rows once playing is over.
 */
#include "app/Sweep.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/AssetFolder.h"
#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/RunFiles.h"
#include "app/Summary.h"
#include "game/SceneIndex.h"
#include "game/levels/SpawnerCatalog.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"

namespace ragride {

namespace {

// Caps the children only when the options give no job count: 2 processors give 2 at once, 16 give
// 4. A count from the options is used as it is.
constexpr int kMostJobsByDefault = 4;

// Sets up a short-lived engine with just enough services to read the lists. The engine is declared
// first so that it outlives the template library, which holds a pointer to its log, and it is shut
// down while the provided services still exist. All of it is gone before the first fork.
SpawnerCatalog readCatalog(const Options& options) {
    platform::Engine engine;
    platform::ComponentRegistry registry;
    registerAllTypes(registry);
    std::filesystem::path assets = findAssetFolder(options.assetsDir);
    platform::TemplateLibrary templates(registry, assets / "templates", "templates/", &engine.log());
    platform::SceneFiles files(registry, templates, assets);
    engine.provide(templates);
    engine.provide(files);
    SpawnerCatalog catalog = readSpawnerCatalog(engine);
    engine.shutdown();
    return catalog;
}

// The options of one run: the sweep's own (assets, seed, limits, --pref values) with the level, the
// vehicle and the autopilot, on preferences in memory so that nothing is banked anywhere.
Options runOptions(const Options& sweep, int level, int vehicle) {
    Options o = sweep;
    o.sweep = false;
    o.jobs.reset();
    o.headless = true;
    o.scene = scenes::game;
    o.autopilot = true;
    o.level = level;
    o.vehicle = vehicle;
    o.prefsPath = ":memory:";
    // The sweep writes this file itself at the end, so a run must not be given the same path.
    o.summaryPath.clear();
    return o;
}

// Plays one run in this process; returns what the sweep needs of it as JSON text.
std::string playRun(const Options& options) {
    platform::JsonValue out = platform::JsonValue::object();
    // An exception becomes a failure text, so the parent can show its reason in the row rather
    // than only a missing result.
    try {
        RunFiles files;
        if (std::string error; !files.load(options, error)) {
            out.set("failure", error);
            return out.dump();
        }
        // Must come before the session is made, since the files are moved into it.
        Options effective = files.effective(options);
        GameSession session(effective, std::move(files));
        session.setQuiet(true);
        int code = session.run();
        out.set("summary", session.summary());
        // Set beside the summary, not in its place: a run with a non-zero code still hands over
        // its scores.
        if (code != 0) out.set("failure", "the run ended with exit code " + std::to_string(code));
    } catch (const std::exception& e) {
        out.set("failure", std::string("the run stopped: ") + e.what());
    }
    return out.dump();
}

// A write to a pipe may take only part of the text, so this goes on from where the last one
// stopped and repeats an interrupted call. On another error it gives up; the cut-off JSON then
// does not parse, and the parent reports that the run gave no result.
void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void takeResult(SweepRun& run, const std::string& text, int status) {
    std::optional<platform::JsonValue> parsed = platform::JsonValue::parse(text);
    bool object = parsed && parsed->isObject();
    if (object) {
        if (parsed->contains("summary")) run.summary = platform::JsonValue((*parsed)["summary"]);
        if (parsed->contains("failure")) run.failure = (*parsed)["failure"].string();
    }
    // A signal overrides whatever failure the text named, even when the text arrived whole. Values
    // already taken into the summary stay.
    if (WIFSIGNALED(status)) {
        run.failure = std::string("the run crashed (") + strsignal(WTERMSIG(status)) + ")";
    } else if (!object) {
        run.failure = "the run gave no result";
    }
    // Read apart from the failure, so a row can be both finished and failed, for instance when the
    // session reached the finish but returned a non-zero code.
    run.finished = run.summary["finished"].boolean(false);
}

// A running child as the parent sees it: the read end of its pipe, the text received so far, and
// the index of its row in the list of runs.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::size_t run = 0;
    std::string text;
};

// Plays every run not already failed in child processes, `jobs` at a time. A child that crashes
// spoils only its own row.
void playAll(const Options& sweep, std::vector<SweepRun>& runs, int jobs) {
    std::vector<Child> children;
    std::size_t next = 0, done = 0;
    bool progress = ::isatty(STDERR_FILENO);
    // Each round fills the free places, then waits for output. It goes on after the last start
    // until the remaining children have been collected.
    while (next < runs.size() || !children.empty()) {
        while (next < runs.size() && static_cast<int>(children.size()) < jobs) {
            SweepRun& run = runs[next];
            if (!run.failure.empty()) {
                ++next;
                continue;
            }
            int fds[2];
            if (::pipe(fds) != 0) {
                run.failure = "no pipe for the run";
                ++next;
                continue;
            }
            // The child gets a copy of unwritten stdio buffers; emptying them first keeps the same
            // text from being printed twice.
            std::fflush(stdout);
            std::fflush(stderr);
            // The parent drops its write end right after the fork. The pipe reports its end only
            // when no process holds a write end, and children started later would inherit this
            // one.
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                writeAll(fds[1], playRun(runOptions(sweep, run.level, run.vehicle)));
                ::close(fds[1]);
                // _exit does not flush stdio buffers, so messages still waiting for stderr are
                // pushed out by hand.
                std::fflush(stderr);
                ::_exit(0);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                run.failure = "the run could not be started";
            } else {
                children.push_back({pid, fds[0], next, {}});
            }
            ++next;
        }
        // Happens when the remaining rows had failed beforehand or could not be started. Polling
        // no descriptors without a time limit would wait forever.
        if (children.empty()) continue;

        std::vector<pollfd> polls;
        for (auto& c : children)
            polls.push_back({c.fd, POLLIN, 0});
        // After an interrupted poll the revents are still zero, so the loop below reads nothing
        // and the next round polls again.
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        // polls[i] belongs to children[i], so both lists lose the same index together. The index
        // stays put after a removal, because the next child has moved into that place.
        for (std::size_t i = 0; i < children.size();) {
            Child& c = children[i];
            bool ended = false;
            if (polls[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[4096];
                // One read per child and round, which cannot block since poll reported the pipe
                // ready. A result of 10000 bytes takes at least three rounds.
                ssize_t n = ::read(c.fd, buffer, sizeof buffer);
                if (n > 0) {
                    c.text.append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    ended = true;
                }
            }
            if (!ended) {
                ++i;
                continue;
            }
            ::close(c.fd);
            // Reaped only after its pipe has ended: waiting earlier could hang, with the child
            // blocked on a full pipe that nobody reads.
            int status = 0;
            while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
            }
            takeResult(runs[c.run], c.text, status);
            polls.erase(polls.begin() + static_cast<std::ptrdiff_t>(i));
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            ++done;
            if (progress) std::fprintf(stderr, "\r%zu/%zu runs", done, runs.size());
        }
    }
    // Overwrites the progress text with 24 spaces and returns to the line's start, so that the
    // table begins on a clear line.
    if (progress) std::fprintf(stderr, "\r%*s\r", 24, "");
}

// Rounds to a set number of decimals: 12.34 with one decimal gives "12.3".
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

platform::JsonValue runJson(const SweepRun& run) {
    platform::JsonValue j = platform::JsonValue::object();
    j.set("level", run.level).set("levelName", run.levelName).set("vehicle", run.vehicle);
    j.set("vehicleName", run.vehicleName).set("finished", run.finished);
    // Copied only when the run reported them, so a crashed run lacks these keys rather than
    // showing zeros.
    for (const char* key : {"curentScore", "scoreUdary", "scorePerelomy", "scoreBodyParts", "scoreInFly",
                            "flyTime", "gameSeconds", "wallSeconds"}) {
        if (run.summary.contains(key)) j.set(key, platform::JsonValue(run.summary[key]));
    }
    if (!run.failure.empty()) j.set("failure", run.failure);
    return j;
}

} // namespace

// Levels come out once each, in order of first appearance. With level 0 finished by one of two
// vehicles and level 1 by neither, the result is {1}; failed runs count as not finished.
std::vector<int> unfinishedLevels(const std::vector<SweepRun>& runs) {
    std::vector<int> levels, finished;
    for (auto& r : runs) {
        if (std::find(levels.begin(), levels.end(), r.level) == levels.end()) levels.push_back(r.level);
        if (r.finished) finished.push_back(r.level);
    }
    std::vector<int> out;
    for (int level : levels) {
        if (std::find(finished.begin(), finished.end(), level) == finished.end()) out.push_back(level);
    }
    return out;
}

std::string sweepTable(const std::vector<SweepRun>& runs) {
    // The header is an ordinary first row, so its titles count towards the column widths. Later
    // rows must not have more cells than it, because the width list takes its length from it.
    std::vector<std::vector<std::string>> rows = {{"level", "vehicle", "finished", "score", "hits",
                                                   "fractures", "parts", "air", "air s", "game s", "wall s"}};
    for (auto& r : runs) {
        const auto& s = r.summary;
        auto number = [&](const char* key) { return s.contains(key) ? s[key].dump() : std::string("-"); };
        auto seconds = [&](const char* key, int decimals) {
            return s.contains(key) ? fixed(s[key].number(), decimals) : std::string("-");
        };
        // The verdict is "failed" only for an unfinished run with a failure; a finished one says
        // "yes" even if a failure is listed below the table.
        rows.push_back(
            {std::to_string(r.level) + " " + r.levelName, std::to_string(r.vehicle) + " " + r.vehicleName,
             r.failure.empty() || r.finished ? (r.finished ? "yes" : "no") : "failed", number("curentScore"),
             number("scoreUdary"), number("scorePerelomy"), number("scoreBodyParts"), number("scoreInFly"),
             seconds("flyTime", 1), seconds("gameSeconds", 1), seconds("wallSeconds", 2)});
    }
    std::vector<std::size_t> width(rows.front().size(), 0);
    for (auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            width[i] = std::max(width[i], row[i].size());
    }
    std::string out;
    for (auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            std::string pad(width[i] - row[i].size(), ' ');
            // Names and the verdict read from the left, numbers line up on the right.
            line += i < 3 ? row[i] + pad : pad + row[i];
            if (i + 1 < row.size()) line += "  ";
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + '\n';
    }
    for (auto& r : runs) {
        if (!r.failure.empty())
            out += "level " + std::to_string(r.level) + ", vehicle " + std::to_string(r.vehicle) + ": " +
                   r.failure + '\n';
    }
    return out;
}

int sweepCommand(const Options& options) {
    auto started = std::chrono::steady_clock::now();
    SpawnerCatalog catalog = readCatalog(options);
    if (catalog.levels.empty() || catalog.vehicles.empty()) {
        std::fprintf(stderr, "ragride: the game scene lists no %s to sweep\n",
                     catalog.levels.empty() ? "levels" : "vehicles");
        return 1;
    }
    // Fills `out` with the chosen index, or with all of them when none was chosen. Of three names,
    // a choice of 1 gives {1}, no choice gives {0, 1, 2}, and 3 is refused with a message.
    auto pick = [](const std::optional<int>& chosen, const std::vector<std::string>& names, const char* what,
                   std::vector<int>& out) {
        if (chosen && *chosen >= static_cast<int>(names.size())) {
            std::fprintf(stderr, "ragride: there is no %s %d (the game scene lists %zu)\n", what, *chosen,
                         names.size());
            return false;
        }
        for (int i = 0; i < static_cast<int>(names.size()); ++i) {
            if (!chosen || *chosen == i) out.push_back(i);
        }
        return true;
    };
    std::vector<int> levels, vehicles;
    if (!pick(options.level, catalog.levels, "level", levels) ||
        !pick(options.vehicle, catalog.vehicles, "vehicle", vehicles))
        return 2;

    std::vector<SweepRun> runs;
    for (int level : levels) {
        for (int vehicle : vehicles) {
            SweepRun run;
            run.level = level;
            run.vehicle = vehicle;
            run.levelName = catalog.levels[level];
            run.vehicleName = catalog.vehicles[vehicle];
            // A failure set here makes playAll skip the row, yet it stays in the table and its
            // level still needs another vehicle to finish it.
            if (run.levelName.empty() || run.vehicleName.empty())
                run.failure = "the game scene's list has no template there";
            runs.push_back(std::move(run));
        }
    }
    // hardware_concurrency may return 0 when the count is unknown; at least one job is needed for
    // any run to start.
    int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    playAll(options, runs, options.jobs.value_or(std::min(processors, kMostJobsByDefault)));

    std::fputs(sweepTable(runs).c_str(), stdout);
    std::vector<int> unfinished = unfinishedLevels(runs);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("ragride: %zu level%s x %zu vehicle%s in %.1f s: ", levels.size(),
                levels.size() == 1 ? "" : "s", vehicles.size(), vehicles.size() == 1 ? "" : "s", wall);
    if (unfinished.empty()) {
        std::printf("every level finished by at least one vehicle\n");
    } else {
        std::string list;
        for (int level : unfinished)
            list += (list.empty() ? "" : ", ") + std::to_string(level) + " " + catalog.levels[level];
        std::printf("finished by no vehicle: %s\n", list.c_str());
    }

    if (!options.summaryPath.empty()) {
        auto list = [](const auto& items) {
            platform::JsonValue out = platform::JsonValue::array();
            for (auto& item : items)
                out.push(item);
            return out;
        };
        platform::JsonValue runList = platform::JsonValue::array();
        for (auto& r : runs)
            runList.push(runJson(r));
        platform::JsonValue summary = platform::JsonValue::object();
        // The whole lists go in, even when one level or vehicle was chosen, so the numbers in the
        // runs remain valid indexes into them.
        summary.set("levels", list(catalog.levels)).set("vehicles", list(catalog.vehicles));
        summary.set("runs", std::move(runList))
            .set("unfinishedLevels", list(unfinished))
            .set("wallSeconds", wall);
        // A summary that cannot be written fails the command even if every level was finished.
        if (std::string err = writeSummary(options.summaryPath, summary); !err.empty()) {
            std::fprintf(stderr, "ragride: %s\n", err.c_str());
            return 1;
        }
    }
    return unfinished.empty() ? 0 : 1;
}

} // namespace ragride
