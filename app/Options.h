// The command line of the ragride executable.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ragride {

// A key written into the preferences before the start scene loads (--pref).
struct Preference {
    std::string key;
    std::variant<int, float, std::string> value;
    bool operator==(const Preference&) const = default;
};

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool checkAssets = false;      // read every data file, report the problems and exit
    bool listTypes = false;        // list the component types data files may name, and exit
    std::optional<long> frames;    // stop after this many frames
    std::optional<double> seconds; // stop after this many game seconds
    int scene = 0;
    std::string prefsPath;   // empty: the default file in the user's data folder
    std::string assetsDir;   // empty: the assets next to the executable or in the source tree
    std::string summaryPath; // write a JSON summary of the run here
    unsigned seed = 0;
    std::string screenshotPath; // save a PNG of the last frame here
    bool sandbox = false;       // play the sandbox scene file instead of the indexed scenes
    std::string fontPath;       // draw texts in this font instead of DejaVu Sans
    std::string recordPath;     // record the run here
    std::string replayPath;     // play this recording back instead of live input
    std::string inputPath;      // take the input from this script
    std::string dumpPath;       // write the state at the end of the run here
    std::vector<Preference> preferences;
    bool autopilot = false;     // hold gas from the start and put the vehicle back on its wheels
    std::optional<int> level;   // stored as "curLevel" before the start
    std::optional<int> vehicle; // stored as "curPlayer" before the start
    bool sweep = false;         // play every level with every vehicle on autopilot and print a table
    std::optional<int> jobs;    // runs of a sweep played at once
    bool offline = false;       // behave as without a network: nothing is fetched
    std::optional<int> best;    // print this level's best runs as JSON and exit
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: a one-line message; the caller exits with 2
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

} // namespace ragride
