/*
 * Reads one level's best runs from the preferences store, turns them into JSON, adds fields worked
 * out here to each run and prints the list. Errors go to stderr, so stdout carries nothing but the
 * JSON.
 */
#include "app/BestCommand.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/KeptReplays.h"
#include "game/scoring/BestRuns.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferencesStore.h"

namespace ragride {

int bestCommand(const Options& options) {
    std::filesystem::path prefs = options.prefsPath.empty() ? platform::defaultPreferencesPath()
                                                            : std::filesystem::path(options.prefsPath);
    std::vector<BestRun> runs;
    // A missing file has kept nothing, and is not made by asking.
    if (std::error_code ec; std::filesystem::exists(prefs, ec)) {
        platform::Log log;
        using Origin = platform::PreferencesStore::Origin;
        platform::PreferencesStore store(prefs.string(), log,
                                         options.prefsPath.empty() ? Origin::Own : Origin::Named);
        if (!store.refusal().empty()) {
            std::fprintf(stderr, "ragride: %s\n", store.refusal().c_str());
            return 2;
        }
        // options.best is dereferenced unchecked, so the caller must have set a level.
        runs = readBestRuns(store, *options.best);
    }
    platform::JsonValue list = platform::JsonValue::array();
    std::filesystem::path folder = KeptReplays::folderFor(prefs);
    // The text is parsed back so each run keeps its stored fields. Its entries are paired with
    // runs by index, so both must stay in the same order.
    std::optional<platform::JsonValue> kept = platform::JsonValue::parse(bestRunsText(runs));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        platform::JsonValue run((*kept)[i]);
        run.set("place", static_cast<long>(i + 1));
        HarmCounts counts = countHarm(runs[i].harm);
        platform::JsonValue tally = platform::JsonValue::object();
        for (int h = 0; h < kHarmKinds; ++h)
            tally.set(harmName(static_cast<Harm>(h)), counts.of[h]);
        run.set("damageCounts", std::move(tally));
        std::time_t when = static_cast<std::time_t>(runs[i].date);
        std::tm utc{};
        // UTC, to match the Z in the format: a date of 0 prints as 1970-01-01T00:00:00Z.
        gmtime_r(&when, &utc);
        char iso[32];
        std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%SZ", &utc);
        run.set("dateText", iso);
        // The path is only put together here; whether the file exists is not tested.
        run.set("replayFile", (folder / runs[i].replay).string());
        list.push(std::move(run));
    }
    std::printf("%s\n", list.dump(2).c_str());
    return 0;
}

} // namespace ragride
