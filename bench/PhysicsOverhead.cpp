// What the engine adds to Box2D's own step. N of the game's stick figures (the shipped enemy
// template: 12 bones with limited hinges, each bone a scene object nested in its parent with a
// rigid body and a collider) fall onto a static chain-loop ground through the engine: the figure
// root assembles each figure as in the game (self-collision switched off pair by pair), a
// contact-reading component on every bone stands in for the game's bone, and the engine runs its
// fixed-step hooks, pose sync and contact events. The game's own components and the figure's trigger
// area are switched off, so that only the engine's work is measured. Beside it runs a raw Box2D world
// with the same bodies: copied from the engine's world before its first step (same bodies, shapes,
// masses and joints, made in the same order, with collision groups standing in for the ignored
// pairs), so both simulate the very same thing and only the engine's work differs. Each run times
// the same 250 steps, the fall, the landing and the pile-up, for both. The last line is the ratio
// for 200 figures without Box2D's continuous-collision pass (see Result).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

#include "bench/Goals.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/WorldCore.h"
#include "tests/support/ShippedScene.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;
constexpr int kSteps = 250;
constexpr int kTurn = 10; // steps per turn when the two worlds take turns
constexpr int kColumns = 200;

// Where figure i starts, and the nudge that makes it topple rather than land on its feet.
Vec2 figureOrigin(int i) {
    return {static_cast<float>(i % kColumns) * 1.5f, 1.0f + static_cast<float>(i / kColumns) * 2.2f};
}
Vec2 figurePush(int i) {
    return {i % 2 ? 0.8f : -0.8f, 0};
}
float figureSpin(int i) {
    return i % 3 == 0 ? 60.0f : -45.0f; // degrees per second
}

// The ground: a gently rolling strip under every column, as one counter-clockwise loop.
std::vector<Vec2> groundOutline() {
    float left = -10, right = kColumns * 1.5f + 10;
    std::vector<Vec2> loop{{left, -5}, {right, -5}};
    for (float x = right; x >= left; x -= 1)
        loop.push_back({x, 0.3f * std::sin(x * 0.3f) - 0.3f});
    return loop;
}

// --- through the engine ----------------------------------------------------------------------------

// What a game bone does on contact: measure the impact from the first normal and its velocity.
class BoneProbe : public Behaviour<BoneProbe> {
public:
    static constexpr const char* kTypeName = "BoneProbe";
    static void describe(Describe<BoneProbe>&) {}

    RigidBody* body = nullptr;
    float strongest = 0;
    int touching = 0;

    void onSetUp() override { body = get<RigidBody>(); }
    void onCollisionBegin(const Collision& c) override {
        ++touching;
        if (c.contacts.empty()) return;
        float s = std::abs(c.contacts[0].normal.dot(body->velocity())) * body->getMass();
        strongest = std::max(strongest, s);
    }
    void onCollisionEnd(const Collision&) override { --touching; }
};

struct EngineCrowd : testing_support::ShippedScene {
    std::map<const b2Body*, int> figureOfBody;

    EngineCrowd(int figures, bool continuous) {
        world.setContinuousCollision(continuous);
        const SceneObject* figure = templates.find("figures/enemy");
        if (!figure) throw std::runtime_error(describeAll(templates.problems()));
        auto& ground = scene().createObject("Ground");
        ground.add<PolygonCollider>().setPaths({groundOutline()});
        for (int i = 0; i < figures; ++i)
            addFigure(*figure, i);
        scene().runSetUps();
    }

    // Copied and adopted in one go, as a level file places a figure; limp from the start.
    void addFigure(const SceneObject& figure, int index) {
        auto copy = figure.clone();
        copy->setPosition({figureOrigin(index), 0});
        auto* root = copy->get<ragride::Enemy>();
        root->sedan = true;
        root->setEnabled(false);
        for (auto* trigger : copy->getAll<Collider>())
            trigger->setEnabled(false);
        for (auto* bone : copy->componentsInChildren<ragride::Body>()) {
            bone->setEnabled(false);
            bone->object().add<BoneProbe>();
        }
        SceneObject& placed = scene().adopt(std::move(copy));
        for (auto* body : placed.componentsInChildren<RigidBody>()) {
            figureOfBody[body->state()->body] = index;
            body->setVelocity(figurePush(index));
            if (body->object().name == "spine1") body->setAngularVelocity(figureSpin(index));
        }
    }

    // One fixed step as the frame loop runs it.
    void step() {
        scene().runFixedStepHooks(kStep);
        world.step(kStep);
    }
};

// --- raw Box2D, copied ----------------------------------------------------------------------------

// In creation order: Box2D's lists put the newest first.
template <class T, class Next>
std::vector<T*> inCreationOrder(T* first, Next next) {
    std::vector<T*> out;
    for (T* t = first; t; t = next(t))
        out.push_back(t);
    std::reverse(out.begin(), out.end());
    return out;
}

struct RawCrowd {
    b2World world{b2Vec2(0, -9.81f)};
    std::map<const b2Body*, b2Body*> copies;

    // Bodies and fixtures now; `group` gives each body its figure's collision group (0: none).
    RawCrowd(b2World& from, const std::map<const b2Body*, int>& group) {
        world.SetContinuousPhysics(from.GetContinuousPhysics());
        for (b2Body* b : inCreationOrder(from.GetBodyList(), [](b2Body* x) { return x->GetNext(); })) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.gravityScale = b->GetGravityScale();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.allowSleep = b->IsSleepingAllowed();
            def.awake = b->IsAwake();
            def.enabled = b->IsEnabled();
            b2Body* copy = world.CreateBody(&def);
            copies[b] = copy;
            auto it = group.find(b);
            for (b2Fixture* f :
                 inCreationOrder(b->GetFixtureList(), [](b2Fixture* x) { return x->GetNext(); })) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                if (it != group.end()) fd.filter.groupIndex = static_cast<int16>(-(it->second + 1));
                copy->CreateFixture(&fd);
            }
            // The engine sets a body's mass where the figure gives one, whatever its shapes weigh.
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
            // After the shapes: Box2D adjusts the velocity of a spinning body whose centre moves.
            copy->SetLinearVelocity(b->GetLinearVelocity());
            copy->SetAngularVelocity(b->GetAngularVelocity());
        }
    }

    // Joints once the engine has made its own (before its first step, from the same poses).
    void copyJoints(b2World& from) {
        for (b2Joint* j : inCreationOrder(from.GetJointList(), [](b2Joint* x) { return x->GetNext(); })) {
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef jd;
            jd.bodyA = copies.at(r->GetBodyA());
            jd.bodyB = copies.at(r->GetBodyB());
            jd.localAnchorA = r->GetLocalAnchorA();
            jd.localAnchorB = r->GetLocalAnchorB();
            jd.referenceAngle = r->GetReferenceAngle();
            jd.enableLimit = r->IsLimitEnabled();
            jd.lowerAngle = r->GetLowerLimit();
            jd.upperAngle = r->GetUpperLimit();
            jd.enableMotor = r->IsMotorEnabled();
            jd.motorSpeed = r->GetMotorSpeed();
            jd.maxMotorTorque = r->GetMaxMotorTorque();
            jd.collideConnected = r->GetCollideConnected();
            world.CreateJoint(&jd);
        }
    }

    void step() { world.Step(kStep, 8, 3); }
};

// --- timing ------------------------------------------------------------------------------------------

// Continuous collision is Box2D's pass against tunnelling; in a pile-up its cost grows with resting
// contacts times impacts and swamps everything else, so the engine's share is measured without it
// (in both worlds), and shown with it beside.
struct Result {
    double box2d = 0, engine = 0; // best seconds per step
    std::vector<double> ratios;   // engine over Box2D in each run, both timed in turns
    float drift = 0;              // largest distance between a body and its copy at the end

    // The middle run's ratio: a slow spell on the machine slows both worlds of a run alike, so the
    // ratio of one run is steadier than a ratio of best times.
    double ratio() const {
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty()) return 0;
        std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};
std::map<std::pair<bool, int>, Result> results; // (continuous collision, ragdolls)

using Clock = std::chrono::steady_clock;

template <class F>
double timed(F&& f) {
    auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Ragdolls(benchmark::State& state) {
    int figures = static_cast<int>(state.range(0));
    bool continuous = state.range(1) != 0;
    Result& best = results[{continuous, figures}];
    for (auto _ : state) {
        EngineCrowd engine(figures, continuous);
        RawCrowd raw(engine.world.core().world(), engine.figureOfBody);
        engine.step(); // makes the joints, then steps
        raw.copyJoints(engine.world.core().world());
        raw.step();
        // In turns of a few steps, each going first every other turn, so that both see the same
        // machine (whatever else runs on it slows them alike) while each keeps its cache for a while.
        double e = 0, r = 0;
        for (int turn = 0; turn < kSteps / kTurn; ++turn) {
            auto raws = [&] {
                r += timed([&] {
                    for (int i = 0; i < kTurn; ++i)
                        raw.step();
                });
            };
            auto engines = [&] {
                e += timed([&] {
                    for (int i = 0; i < kTurn; ++i)
                        engine.step();
                });
            };
            if (turn % 2 == 0) {
                raws();
                engines();
            } else {
                engines();
                raws();
            }
        }
        e /= kSteps;
        r /= kSteps;
        state.SetIterationTime(e * kSteps);
        for (auto& [from, to] : raw.copies)
            best.drift = std::max(best.drift, (from->GetPosition() - to->GetPosition()).Length());
        best.ratios.push_back(e / r);
        if (best.box2d == 0 || r < best.box2d) best.box2d = r;
        if (best.engine == 0 || e < best.engine) best.engine = e;
    }
    state.counters["bodies"] = figures * 12;
    state.counters["box2d_ms"] = best.box2d * 1000;
    state.counters["engine_ms"] = best.engine * 1000;
    state.counters["ratio"] = best.ratio();
}

} // namespace

int main(int argc, char** argv) {
    // At 200 figures one run's ratio swings by several percent with what the machine's other cores do
    // to the shared cache and memory (the engine's passes wait on memory more than Box2D's do), so
    // the ratio given is the median of nine runs there (five with continuous collision, whose runs
    // take twice as long).
    for (int n : {10, 50, 200}) {
        benchmark::RegisterBenchmark("ragdolls", BM_Ragdolls)
            ->Args({n, 0})
            ->ArgNames({"n", "continuous"})
            ->Iterations(n == 200 ? 9 : 7)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ragdolls", BM_Ragdolls)
        ->Args({200, 1})
        ->ArgNames({"n", "continuous"})
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nbest time per step over %d steps; ratio: the median run's\n", kSteps);
    std::printf("%-10s %8s %12s %14s %15s %8s\n", "ragdolls", "bodies", "continuous", "box2d ms", "engine ms",
                "ratio");
    for (auto& [key, r] : results) {
        std::printf("%-10d %8d %12s %14.3f %15.3f %8.3f\n", key.second, key.second * 12,
                    key.first ? "on" : "off", r.box2d * 1000, r.engine * 1000, r.ratio());
    }
    for (auto& [key, r] : results) {
        // The comparison only holds while both worlds simulate the same thing.
        if (r.drift > 0)
            std::printf("warning: with %d ragdolls the copy drifted %g units from the engine's world\n",
                        key.second, r.drift);
    }
    auto it = results.find({false, 200});
    if (it != results.end()) std::printf("overhead ratio: %.3f\n", it->second.ratio());
    // The game steps with continuous collision on; both are held to the same goal.
    for (bool continuous : {false, true}) {
        if (auto r = results.find({continuous, 200}); r != results.end())
            bench::printGoal(continuous ? "physics overhead, 200 figures, continuous on"
                                        : "physics overhead, 200 figures, continuous off",
                             r->second.ratio(), "x", "<=", 1.10);
    }
    return 0;
}
