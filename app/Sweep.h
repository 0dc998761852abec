// --sweep: every level of the game scene's list played with every vehicle on autopilot, headless,
// each run on fresh preferences in memory, several at once in child processes. Prints a table of
// the runs and, with --summary, writes them as JSON. A level that no vehicle finishes fails the sweep.
#pragma once

#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/data/Json.h"

namespace ragride {

// One run of a sweep as its summary reported it.
struct SweepRun {
    int level = 0;
    int vehicle = 0;
    std::string levelName, vehicleName;
    bool finished = false;
    std::string failure; // why the run gave no summary (it crashed, its scene could not be built)
    platform::JsonValue summary;
};

// The table, one line per run, under a header; then a line per level no vehicle finished.
std::string sweepTable(const std::vector<SweepRun>& runs);
// The levels (by number) that no run finished.
std::vector<int> unfinishedLevels(const std::vector<SweepRun>& runs);

// Plays the sweep; returns the exit code (0, 1 when a level is finished by no vehicle or cannot be
// read, 2 for bad options).
int sweepCommand(const Options& options);

} // namespace ragride
