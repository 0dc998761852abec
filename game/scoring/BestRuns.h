// The three best runs of each level, best first, as the store keeps them: a JSON text under
// "bestRuns<level>" holding for each run its score with the parts it is made of, the vehicle, the
// date, the replay file on the replay shelf and what the run did to each bone of the rider. Being in
// the store, they start every recording and replay with it, as the chooser and the panel show them.
#pragma once

#include <string>
#include <vector>

#include "game/scoring/DamageTally.h"
#include "platform/store/PreferencesStore.h"

namespace ragride {

inline constexpr int kBestRunsKept = 3;

struct BestRun {
    int score = 0;                  // the run score (curentScore)
    int hits = 0;                   // its hit points (scoreUdary)
    int fractures = 0;              // its fracture points (scorePerelomy)
    int parts = 0;                  // the body parts torn off (scoreBodyParts), 4 points each
    int air = 0;                    // its air points (scoreInFly)
    float airSeconds = 0;           // the counted air time (flyTime)
    int vehicle = 0;                // the vehicle's number
    std::string vehicleName;        // and its template, "vehicles/tractor"
    double date = 0;                // when the run finished, in Unix seconds
    std::string replay;             // the replay's file name on the replay shelf
    std::vector<std::string> bones; // the rider's bones
    std::vector<int> harm;          // what happened to each (a Harm)

    bool operator==(const BestRun&) const = default;
};

// "bestRuns0" for level 0.
std::string bestRunsKey(int level);

// The level's kept runs, best first. A text that is not such a list reads as none; runs in it that
// lack a score or a replay are left out.
std::vector<BestRun> readBestRuns(const platform::PreferencesStore& store, int level);
void writeBestRuns(platform::PreferencesStore& store, int level, const std::vector<BestRun>& runs);
// The same list as JSON text, as it is stored (and as `ragride --best` prints it).
std::string bestRunsText(const std::vector<BestRun>& runs);
std::vector<BestRun> parseBestRuns(const std::string& text);

// Where a new run goes among the kept ones: its place (0 for the best), or -1 when it is not among
// the best; a run that equals a kept score goes after it. `kept` is the new list, `dropped` what
// falls out of it.
struct Placing {
    int place = -1;
    std::vector<BestRun> kept;
    std::vector<BestRun> dropped;
};
Placing placeRun(const std::vector<BestRun>& runs, const BestRun& run);

} // namespace ragride
