/*
 * Converts a level's best runs between the store's JSON text and BestRun values, and ranks a new
 * run among them. Reading passes the stored text through parseBestRuns, which builds each run with
 * fromJson and sorts the result; writing goes through toJson and bestRunsText. placeRun works on
 * copies and touches no store, so a new ranking lasts only once its kept list is handed to
 * writeBestRuns.
 */
#include "game/scoring/BestRuns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/data/Json.h"

namespace ragride {

using platform::JsonValue;
using platform::JsonView;

namespace {

// Anything but an integer gives the fallback, and an integer beyond int is held at the nearest
// end: 3000000000 reads as 2147483647.
int wholeOr(JsonView o, const char* key, int fallback) {
    JsonView v = o[key];
    if (!v.isInteger()) return fallback;
    return static_cast<int>(
        std::clamp<long long>(v.integer(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double numberOr(JsonView o, const char* key, double fallback) {
    JsonView v = o[key];
    if (!v.isNumber()) return fallback;
    double d = v.number();
    return std::isfinite(d) ? d : fallback;
}

std::string textOr(JsonView o, const char* key) {
    return o[key].string();
}

JsonValue toJson(const BestRun& r) {
    JsonValue damage = JsonValue::object();
    // Harm is written by name, not number; a bone without a matching harm entry goes out as
    // "untouched".
    for (std::size_t i = 0; i < r.bones.size(); ++i)
        damage.set(r.bones[i], harmName(static_cast<Harm>(i < r.harm.size() ? r.harm[i] : 0)));
    JsonValue o = JsonValue::object();
    o.set("score", r.score);
    o.set("hits", r.hits);
    o.set("fractures", r.fractures);
    o.set("parts", r.parts);
    o.set("air", r.air);
    o.set("airSeconds", r.airSeconds);
    o.set("vehicle", r.vehicle);
    o.set("vehicleName", r.vehicleName);
    o.set("date", r.date);
    o.set("replay", r.replay);
    o.set("damage", std::move(damage));
    return o;
}

std::optional<BestRun> fromJson(JsonView o) {
    if (!o.isObject() || !o["score"].isInteger()) return std::nullopt;
    BestRun r;
    r.score = wholeOr(o, "score", 0);
    r.replay = textOr(o, "replay");
    // A run without its replay name is dropped whole, so a run must have its replay set before it
    // is written or it vanishes at the next read.
    if (r.replay.empty()) return std::nullopt;
    r.hits = wholeOr(o, "hits", 0);
    r.fractures = wholeOr(o, "fractures", 0);
    r.parts = wholeOr(o, "parts", 0);
    r.air = wholeOr(o, "air", 0);
    r.airSeconds = static_cast<float>(numberOr(o, "airSeconds", 0));
    r.vehicle = wholeOr(o, "vehicle", 0);
    r.vehicleName = textOr(o, "vehicleName");
    r.date = numberOr(o, "date", 0);
    if (JsonView damage = o["damage"]; damage.isObject()) {
        for (auto& [bone, harm] : damage.members()) {
            // An unknown harm name still keeps its bone, as untouched, so bones and harm stay the
            // same length.
            std::optional<Harm> h = harm.isString() ? harmByName(harm.string()) : std::nullopt;
            r.bones.push_back(bone);
            r.harm.push_back(static_cast<int>(h.value_or(Harm::Untouched)));
        }
    }
    return r;
}

} // namespace

std::string bestRunsKey(int level) {
    return "bestRuns" + std::to_string(level);
}

std::vector<BestRun> parseBestRuns(const std::string& text) {
    std::vector<BestRun> runs;
    std::optional<JsonValue> list = JsonValue::parse(text);
    if (!list || !list->view().isArray()) return runs;
    // An unusable entry is skipped alone. The count isn't capped here; placeRun trims when it
    // inserts.
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (auto run = fromJson((*list)[i])) runs.push_back(std::move(*run));
    }
    // Best first, whatever order a hand-edited text gives; equal scores keep their order.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const BestRun& a, const BestRun& b) { return a.score > b.score; });
    return runs;
}

std::string bestRunsText(const std::vector<BestRun>& runs) {
    JsonValue list = JsonValue::array();
    for (auto& r : runs)
        list.push(toJson(r));
    return list.dump();
}

std::vector<BestRun> readBestRuns(const platform::PreferencesStore& store, int level) {
    std::string key = bestRunsKey(level);
    return store.hasKey(key) ? parseBestRuns(store.getString(key)) : std::vector<BestRun>{};
}

void writeBestRuns(platform::PreferencesStore& store, int level, const std::vector<BestRun>& runs) {
    store.setString(bestRunsKey(level), bestRunsText(runs));
}

// Needs runs sorted best first, since the first lower score marks the place. With 90, 70, 50 kept,
// a new 70 gets place 2 and 50 drops out.
Placing placeRun(const std::vector<BestRun>& runs, const BestRun& run) {
    Placing p;
    p.kept = runs;
    auto at =
        std::find_if(p.kept.begin(), p.kept.end(), [&](const BestRun& r) { return run.score > r.score; });
    int place = static_cast<int>(at - p.kept.begin());
    // A run at place 3 or beyond leaves kept as it was, dropped empty and place at -1.
    if (place >= kBestRunsKept) return p;
    p.place = place;
    p.kept.insert(at, run);
    // A loop, because a stored list may already hold more than three runs; the lowest falls out
    // first.
    while (static_cast<int>(p.kept.size()) > kBestRunsKept) {
        p.dropped.push_back(std::move(p.kept.back()));
        p.kept.pop_back();
    }
    return p;
}

} // namespace ragride
