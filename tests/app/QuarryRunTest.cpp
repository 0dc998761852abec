// The quarry played with the tank, headless, as a player plays it: gas held, the gun fired every
// second or so, the vehicle put back on its wheels when it lies wrecked. On the way the shells set
// off the crate stacks, whose chain reaction throws the guards about (that is where the run's points
// come from), the tank drives through oil and burns, and the house's furniture is knocked loose.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/Prefs.h"
#include "game/hazards/Flammable.h"
#include "game/hazards/Furniture.h"
#include "game/hazards/ItemsTnt.h"
#include "game/levels/LevelManager.h"
#include "game/levels/TransportManager.h"
#include "game/scoring/IGameManager.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using testing_support::ShippedRun;

namespace {

// The place of `name` in a spawner's list of templates.
int indexIn(const std::vector<TemplateRef>& list, const SceneObject* name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const TemplateRef& t) { return t.get() == name; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TEST(Quarry, TheTanksShellsSetOffTheStacksItBurnsInOilAndKnocksTheFurnitureLoose) {
    ShippedRun rig{3};
    ASSERT_TRUE(rig.start(2)) << rig.problemText();
    Scene* scene = &rig.engine.scene();
    int level =
        indexIn(scene->findFirst<ragride::LevelManager>()->levels, rig.templates.find("levels/quarry"));
    int tank = indexIn(scene->findFirst<ragride::TransportManager>()->transport,
                       rig.templates.find("vehicles/tank"));
    ASSERT_GE(level, 0);
    ASSERT_GE(tank, 0);
    rig.prefs.setInt(ragride::keys::chosenLevel, level);
    rig.prefs.setInt(ragride::keys::chosenVehicle, tank);
    ASSERT_TRUE(rig.engine.loadSceneNow(2));
    scene = &rig.engine.scene();
    auto* manager = scene->findFirst<ragride::IGameManager>();
    ASSERT_NE(manager, nullptr);
    const std::size_t crates = scene->findAll<ragride::ItemsTnt>().size();
    ASSERT_GE(crates, 15u);

    int shots = 0, burning = 0, scoreBeforeChain = -1;
    std::size_t firstChain = 0;
    rig.script().hold("Jump");
    for (int frame = 1; frame <= 100 * 60 && !manager->finish; ++frame) {
        if (frame % 75 == 0) rig.script().tap("Boom");
        if (frame % 300 == 0) rig.script().tap("Turn");
        rig.frame();
        if (frame % 75 == 1 && scene->findByName("Bullet")) ++shots;
        for (auto* f : scene->findAll<ragride::Flammable>())
            burning += f->_fire ? 1 : 0;
        // Exploded crates leave the scene 2 s after their blast.
        std::size_t left = 0;
        for (auto* c : scene->findAll<ragride::ItemsTnt>())
            left += c->_on ? 0 : 1;
        if (firstChain == 0 && left < crates) {
            firstChain = crates - left;
            scoreBeforeChain = manager->curentScore;
            for (int i = 0; i < 120; ++i)
                rig.frame();
            EXPECT_GT(manager->curentScore, scoreBeforeChain + 100) << "what the blasts threw scores";
        }
    }
    EXPECT_GT(shots, 20);
    EXPECT_GE(firstChain, 9u) << "one shell sets off both stacks at once";
    EXPECT_GT(burning, 0) << "something caught fire in the oil";
    int loose = 0;
    for (auto* f : scene->findAll<ragride::Furniture>())
        loose += f->disconnect ? 1 : 0;
    EXPECT_GE(loose, 4);
    EXPECT_LT(scene->findAll<ragride::ItemsTnt>().size(), crates / 2);
    EXPECT_GT(manager->curentScore, 1000);
}

} // namespace
