#include "game/scoring/BestRunKeeper.h"

#include <cmath>
#include <ctime>

#include "game/Prefs.h"
#include "game/levels/SpawnerCatalog.h"
#include "game/levels/TransportManager.h"
#include "game/scoring/BestRuns.h"
#include "game/scoring/DamageTally.h"
#include "game/scoring/IGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/replay/ReplayShelf.h"

namespace ragride {

void BestRunKeeper::describe(platform::Describe<BestRunKeeper>& d) {
    d.field("place", &BestRunKeeper::place);
}

void BestRunKeeper::onSetUp() {
    manager_ = scene().findFirst<IGameManager>();
}

void BestRunKeeper::onFrame(float) {
    // The finish is reached in a physics step; the run is kept in the same frame, so its replay ends
    // with the frame in which the result table shows.
    if (done_ || !manager_ || !manager_->finish) return;
    done_ = true;
    keep();
}

BestRun BestRunKeeper::describeRun() const {
    BestRun run;
    const IGameManager* m = manager_.get();
    if (m) {
        run.score = m->curentScore;
        run.hits = m->scoreUdary;
        run.fractures = m->scorePerelomy;
        run.parts = m->scoreBodyParts;
        run.air = m->scoreInFly;
        run.airSeconds = m->flyTime;
        run.vehicle = m->curTransport;
    }
    SpawnerCatalog catalog = readSpawnerCatalog(engine());
    if (run.vehicle >= 0 && static_cast<std::size_t>(run.vehicle) < catalog.vehicles.size())
        run.vehicleName = catalog.vehicles[static_cast<std::size_t>(run.vehicle)];
    run.date = time().wallClock();
    // The rider is the figure on the vehicle built now.
    const DamageTally* tally = nullptr;
    if (auto* transport = scene().findFirst<TransportManager>(); transport && transport->curCar)
        tally = transport->curCar->componentInChildren<DamageTally>();
    if (!tally) tally = scene().findFirst<DamageTally>();
    if (tally) {
        run.bones.assign(tally->bones.begin(), tally->bones.end());
        run.harm.assign(tally->harm.begin(), tally->harm.end());
    }
    return run;
}

void BestRunKeeper::keep() {
    auto* shelf = engine().find<platform::ReplayShelf>();
    if (!shelf) return;
    int level = manager_->curLevel;
    auto& store = prefs(*this);
    BestRun run = describeRun();
    Placing placing = placeRun(readBestRuns(store, level), run);
    if (placing.place < 0) return;

    // The replay first, then the list that names it, then what fell out: a stop at any moment leaves
    // at worst a file that nothing names, never a name without its file.
    std::time_t seconds = static_cast<std::time_t>(std::floor(run.date));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string name =
        shelf->keep("level" + std::to_string(level) + "-" + stamp + "-" + std::to_string(time().frameCount));
    if (name.empty()) return;
    placing.kept[static_cast<std::size_t>(placing.place)].replay = name;
    writeBestRuns(store, level, placing.kept);
    for (auto& dropped : placing.dropped)
        shelf->discard(dropped.replay);
    place = placing.place;
}

} // namespace ragride
