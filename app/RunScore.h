// The level run's score as the game scene holds it, watched frame by frame for the run summary: the
// level and vehicle, whether the run finished, the run score with the counters it was made of, the
// air time and the banked total.
#pragma once

#include <optional>

#include "platform/core/Engine.h"
#include "platform/data/Json.h"

namespace ragride {

class RunScoreWatch {
public:
    // After every frame. The counters are kept as the manager last summed them, so the parts add
    // up to the run score also when hits land after the finish.
    void afterFrame(platform::Engine& engine);

    bool sawRun() const { return seen_; }
    bool finished() const { return finishedFrame_ >= 0; }
    // Frames run since the frame in which the finish was reached.
    long framesSinceFinish(const platform::Engine& engine) const;

    // Adds the run's fields to a summary (nothing when the scene had no level run).
    void addTo(platform::JsonValue& summary) const;

private:
    struct Counters {
        int scoreUdary = 0, scorePerelomy = 0, scoreBodyParts = 0, scoreInFly = 0;
        float flyTime = 0;
    };
    bool seen_ = false;
    long finishedFrame_ = -1;
    int level_ = 0, vehicle_ = 0, curentScore_ = 0, totalScore_ = 0;
    Counters summed_;    // what the last run score was made of
    Counters lastFrame_; // as the last frame before the finish left them
};

} // namespace ragride
