/*
 * Runs figures, stacks and triggers through simulated steps and checks how each one changes state,
 * with the random choice of cries checked at the end. Figures are assembled outside the scene,
 * configured, and then moved in with add(), after which a step lets them set themselves up. Tests
 * then change one condition, such as a limp support or an entering vehicle, and step again to see
 * the reaction. A Ref taken before a component removes itself serves to detect the removal.
 */
#include <gtest/gtest.h>

#include "game/levels/TriggerAddEnemy.h"
#include "game/ragdoll/Enemy_run.h"
#include "game/ragdoll/PyramideStick.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/support/RagdollGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

struct Companions : ::testing::Test {
    RagdollGame game;

    // A running figure: its root body carries a capsule; the bones are frozen and follow it.
    SceneObject& runner(Vec2 at) {
        // The tree gets its body, capsule and runner while still outside the scene, so the step
        // after add() sets up a complete figure.
        auto tree = RagdollGame::figureTree(at, "Runner");
        tree->get<Enemy>()->anim = true;
        tree->add<RigidBody>().freezeRotation = true;
        auto& capsule = tree->add<CapsuleCollider>();
        capsule.size = {0.8f, 3};
        // Half the height of 3 as offset puts the capsule's bottom at the root's origin, so a
        // figure placed at y = 0 stands on ground whose top is at 0.
        capsule.offset = {0, 1.5f};
        tree->add<Enemy_run>();
        SceneObject& f = game.add(std::move(tree));
        game.steps(1);
        return f;
    }

    SceneObject& vehicle(Vec2 at) {
        SceneObject& v = game.box(at, {2, 1}, BodyType::Kinematic, "Vehicle");
        v.layer = 9;
        return v;
    }
};

TEST_F(Companions, ARunnerRunsOnTheGroundAndDropsStraightDownOffALedge) {
    // Ground on layer 11 up to x = 0, nothing beyond.
    auto& ground = game.scene().createObject("Ground");
    ground.layer = 11;
    ground.tag = "Concrete";
    ground.add<PolygonCollider>().setPaths({{{-40, -5}, {0, -5}, {0, 0}, {-40, 0}}});

    SceneObject& f = runner({-10, 0});
    game.steps(2);
    auto& run = *f.get<Enemy_run>();
    ASSERT_TRUE(run.onGround);
    float x = f.position().x;
    game.seconds(1);
    // One second takes the figure from about -10 to about -11.15, still far from both ends of the
    // ground.
    EXPECT_NEAR(f.position().x, x - 1.15f, 0.05f) << "towards -x at its speed";
    EXPECT_NEAR(f.position().y, 0, 0.02f);

    // Off the ledge: the same figure put beyond it, in the air.
    SceneObject& g = runner({5, 3});
    auto& air = *g.get<Enemy_run>();
    EXPECT_FALSE(air.onGround);
    float y = g.position().y;
    x = g.position().x;
    game.steps(4);
    // Four steps of 0.15 make a drop of 0.6, counted from the height read after set-up, not from
    // the 3 it was placed at.
    EXPECT_NEAR(g.position().y, y - 4 * Enemy_run::kFallPerStep, 1e-3f) << "0.15 units per step";
    EXPECT_NEAR(g.position().x, x, 1e-3f) << "no running forward while falling";

    // Limp: no more running.
    f.get<Enemy>()->OffRun();
    game.steps(2);
    EXPECT_EQ(f.get<RigidBody>(), nullptr);
    // The root has lost its body, so a bone tells where the limp figure is. Running on for half a
    // second would move it 0.575, well outside the 0.3 allowed for slumping.
    x = f.find("spine1")->position().x;
    game.seconds(0.5f);
    EXPECT_NEAR(f.find("spine1")->position().x, x, 0.3f);
}

TEST_F(Companions, RunningFollowsTheScaledFrameTime) {
    auto& ground = game.scene().createObject("Ground");
    ground.layer = 11;
    ground.add<PolygonCollider>().setPaths({{{-40, -5}, {40, -5}, {40, 0}, {-40, 0}}});
    SceneObject& f = runner({0, 0});
    game.steps(2);
    float x = f.position().x;
    game.manager->_slowMo = 1.5f; // slow motion at half speed, held on
    game.manager->slowMo = true;
    // Fifty frames of 0.02 s are one real second. A runner that ignored the time scale would cover
    // 1.15 instead of the 0.575 expected here.
    for (int i = 0; i < 50; ++i)
        game.loop.runFrame(0.02f);
    EXPECT_NEAR(f.position().x, x - 1.15f * 0.5f, 0.05f) << "one real second at half speed";
}

TEST_F(Companions, AStackCollapsesOnceInTheFirstFrameAnySupportIsLimp) {
    std::vector<Enemy*> supports;
    for (int i = 0; i < 3; ++i)
        supports.push_back(game.add(RagdollGame::figureTree({i * 10.0f, 0})).get<Enemy>());
    // The top figure sits above the middle support, and its list of supports is filled before it
    // enters the scene.
    auto top = RagdollGame::figureTree({10, 4}, "Top");
    auto& stack = top->add<PyramideStick>();
    for (Enemy* e : supports)
        stack._pForse.emplace_back(e);
    SceneObject& t = game.add(std::move(top));
    game.steps(3);
    EXPECT_FALSE(stack.activate);
    EXPECT_FALSE(t.get<Enemy>()->sleep);

    // One limp support out of three is enough to bring the stack down.
    supports[1]->sleep = true;
    game.steps(1);
    EXPECT_TRUE(stack.activate);
    EXPECT_TRUE(t.get<Enemy>()->sleep);
    EXPECT_TRUE(t.find("spine1")->get<RigidBody>()->isDynamic());

    // Later changes are not watched.
    t.find("spine1")->get<RigidBody>()->setBodyType(BodyType::Kinematic);
    supports[0]->sleep = true;
    game.steps(1);
    EXPECT_TRUE(t.find("spine1")->get<RigidBody>()->isKinematic());
}

TEST_F(Companions, ATriggerShowsItsHiddenTargetOnceForTheVehicleOnly) {
    for (bool onStart : {false, true}) {
        SCOPED_TRACE(onStart ? "hidden at set-up" : "hidden at creation");
        RagdollGame g;
        auto level = std::make_unique<SceneObject>("Level");
        auto& trigger = level->createChild("Trigger");
        auto& area = trigger.add<BoxCollider>();
        area.isTrigger = true;
        area.size = {1, 6};
        auto& add = trigger.add<TriggerAddEnemy>();
        add._on_start_trigger = onStart;
        auto figure = RagdollGame::figureTree({6, 0}, "Hidden");
        // The raw pointer stays valid when ownership moves to the level below, because moving a
        // unique_ptr does not move the object it holds.
        add._target = figure.get();
        level->addChild(std::move(figure));
        SceneObject& l = g.add(std::move(level));
        g.steps(1);
        SceneObject& target = *l.find("Hidden");
        EXPECT_FALSE(target.activeSelf());
        // When the trigger hides its target at set-up, the figure has already been created; when
        // it is hidden earlier, creation waits until it is shown.
        EXPECT_EQ(target.get<Enemy>()->isCreated(), onStart) << "created before it was hidden";

        SceneObject& prop = g.box({0, 3}, {1, 1}, BodyType::Kinematic, "Prop");
        // The handler is called directly and no step runs between here and the activation checks,
        // so the physics overlap of these boxes with the area plays no part in them.
        add.onTriggerEnter(*prop.get<Collider>());
        EXPECT_FALSE(target.activeSelf()) << "only the vehicle's layer fires it";

        SceneObject& car = g.box({0, 3}, {2, 1}, BodyType::Kinematic, "Vehicle");
        car.layer = 9;
        add.onTriggerEnter(*car.get<Collider>());
        EXPECT_TRUE(target.activeSelf());
        EXPECT_TRUE(add.isActivateTrigger);
        EXPECT_TRUE(target.get<Enemy>()->isCreated());
        // The Ref is taken while the trigger still exists and reads as empty after the step that
        // removes it.
        Ref<TriggerAddEnemy> watched(&add);
        g.steps(1);
        EXPECT_FALSE(watched) << "the trigger never fires again";
    }
}

TEST_F(Companions, AnInstantiatingTriggerPutsAFreshTurnedFigureInThePlaceOfItsTarget) {
    // The template stays outside the scene, owned by this test. A search for "Dropped" can
    // therefore find nothing but a copy, and the template outlives the trigger that copies it.
    auto figureTemplate = RagdollGame::figureTree({0, 0}, "Dropped");
    auto& trigger = game.scene().createObject("Trigger");
    trigger.add<BoxCollider>().setTrigger(true);
    auto& target = game.scene().createObject("DropPoint");
    target.setPosition({20, 7, 0});
    auto& add = trigger.add<TriggerAddEnemy>();
    add._target = &target;
    add._is_instantiate = true;
    add._enemy = figureTemplate.get();
    game.steps(1);
    // A vehicle actually driven into the area, through the physics events.
    SceneObject& car = game.box({-3, 0}, {2, 1}, BodyType::Dynamic, "Vehicle");
    car.layer = 9;
    // Without gravity the car keeps its height and crosses the area on its starting velocity
    // alone.
    car.get<RigidBody>()->setGravityScale(0);
    car.get<RigidBody>()->setVelocity({10, 0});
    Ref<TriggerAddEnemy> watched(&add);
    // The loop ends as soon as the copy exists; the limit of 30 steps keeps a trigger that fails
    // to fire from hanging the test.
    for (int i = 0; i < 30 && !game.scene().findByName("Dropped"); ++i)
        game.steps(1);
    EXPECT_FALSE(watched) << "the trigger removed itself";
    game.steps(1);
    EXPECT_EQ(game.scene().findByName("DropPoint"), nullptr) << "the target is gone";
    auto dropped = game.scene().findAll<Enemy>();
    ASSERT_EQ(dropped.size(), 1u);
    SceneObject& copy = dropped[0]->object();
    EXPECT_EQ(copy.name, "Dropped");
    EXPECT_EQ(copy.position().xy(), Vec2(20, 7));
    float turn = copy.rotation();
    EXPECT_GE(turn, 0);
    EXPECT_LT(turn, 360);
    EXPECT_EQ(turn, std::floor(turn)) << "a whole number of degrees";
    // The trigger's object remains in the scene; what has gone is its component.
    EXPECT_EQ(trigger.get<TriggerAddEnemy>(), nullptr);
}

TEST_F(Companions, ACryIsPickedAtRandomFromTheSoundHolder) {
    auto& voice = game.scene().createObject("Voice").add<AudioSource>();
    // With automatic play off, a playing voice can be credited to PlayCry.
    voice.playOnCreate = false;
    std::set<std::string> heard;
    // With four equally likely cries, the chance that 40 draws miss one of them is about 4 *
    // 0.75^40, or 1 in 25000.
    for (int i = 0; i < 40; ++i) {
        game.sounds->PlayCry(voice);
        EXPECT_TRUE(voice.isPlaying());
        heard.insert(voice.clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"cry1", "cry2", "cry3", "cry4"}));
    game.sounds->_audioCry.clear();
    // The last cry must be stopped first, or the voice would still count as playing after an empty
    // pick.
    voice.stop();
    game.sounds->PlayCry(voice);
    EXPECT_FALSE(voice.isPlaying()) << "a scene without cries stays silent";
}

} // namespace
