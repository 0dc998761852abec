// A small scene that exercises what a run depends on: a chain of bodies on hinges falling onto the
// ground, pushed at random while "Jump" is held, a ball dropped at a random place by every press
// of "Boom", slow motion from a timed sequence, a preference read at set-up, and a button that
// throws the chain when tapped.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

namespace testing_support {

class Crasher : public platform::Behaviour<Crasher> {
public:
    static constexpr const char* kTypeName = "Crasher";
    static void describe(platform::Describe<Crasher>& d) {
        // The replay test looks these fields up by name in the state dump, so renaming one here
        // breaks its checks.
        d.field("chain", &Crasher::chain)
            .field("pushes", &Crasher::pushes)
            .field("balls", &Crasher::balls)
            .field("throws", &Crasher::throws)
            .field("gravity", &Crasher::gravity);
    }

    // Entries may go empty, so every loop over the chain tests a link before using it.
    std::vector<platform::Ref<platform::RigidBody>> chain;
    int pushes = 0;
    int balls = 0;
    int throws = 0;
    float gravity = 1;

    void onSetUp() override {
        auto& prefs = engine().get<platform::PreferencesStore>();
        // Without a stored value the field keeps its default of 1, which is still applied to the
        // links.
        if (prefs.hasKey("gravity")) gravity = prefs.getFloat("gravity");
        for (auto& b : chain) {
            if (b) b->setGravityScale(gravity);
        }
    }

    void onFixedStep(float) override {
        auto& in = engine().get<platform::Input>();
        // Leaving before any random draw means that steps without the button do not advance the
        // random sequence.
        if (!in.held("Jump")) return;
        ++pushes;
        for (auto& b : chain) {
            // Two draws per link, x before y, because a braced list is evaluated left to right.
            // Passing them as plain function arguments would leave the order to the compiler.
            if (b) b->addForce({random().range(-40.0f, 60.0f), random().range(0.0f, 30.0f)});
        }
    }

    void onFrame(float) override {
        auto& in = engine().get<platform::Input>();
        if (in.pressed("Boom")) {
            ++balls;
            auto& ball = scene().createObject("Ball");
            // The draws run in a fixed order of position, velocity and radius. Reordering these
            // statements gives the same seed a different ball.
            ball.setPosition({random().range(-3.0f, 3.0f), 8});
            ball.add<platform::RigidBody>().setVelocity({random().range(-2.0f, 2.0f), 0});
            ball.add<platform::CircleCollider>().setRadius(random().range(0.2f, 0.5f));
            startSequence(slowMotion());
        }
    }

    void Throw() {
        ++throws;
        for (auto& b : chain) {
            if (b) b->addForce({0, 12}, platform::ForceMode::Impulse);
        }
    }

private:
    // Scales time and the fixed step together: 0.02 * 0.3 is 0.006, so slowed time still gets
    // about 50 steps per real second. Both are put back after the wait.
    platform::Sequence slowMotion() {
        time().setTimeScale(0.3f);
        time().setFixedStep(0.02f * 0.3f);
        co_await wait(0.25);
        time().setTimeScale(1);
        time().setFixedStep(0.02f);
    }
};

inline void buildCrashScene(platform::Scene& scene) {
    using namespace platform;
    auto& ground = scene.createObject("Ground");
    ground.tag = "Concrete";
    // The top of the ground lies at y = 0, below the links, which start at heights from 3 to 4.
    ground.add<PolygonCollider>().setPaths({{{-30, -5}, {30, -5}, {30, 0}, {-30, 0}}});

    auto& crash = scene.createObject("Crash");
    auto& crasher = crash.add<Crasher>();
    RigidBody* previous = nullptr;
    for (int i = 0; i < 6; ++i) {
        auto& link = scene.createObject("Link", &crash);
        link.setPosition({i * 0.9f, 3 + 0.2f * i});
        link.setRotation(10.0f * i);
        auto& body = link.add<RigidBody>();
        link.add<BoxCollider>().setSize({0.8f, 0.25f});
        // The first link has no predecessor and gets no hinge, so the chain is fixed to nothing
        // and falls freely.
        if (previous) {
            auto& hinge = link.add<HingeJoint>();
            // Half the 0.9 spacing between links, which puts the hinge just past the end of a box
            // whose half width is 0.4.
            hinge.anchor = {-0.45f, 0};
            hinge.setConnectedBody(previous);
            hinge.setLimits(-40, 40);
            hinge.setUseLimits(true);
        }
        crasher.chain.emplace_back(&body);
        previous = &body;
    }

    auto& canvas = scene.createObject("Canvas");
    canvas.add<UiCanvas>();
    auto& button = scene.createObject("Throw", &canvas);
    auto& rect = button.add<UiRect>();
    // Pins the button to a corner of the canvas. The replay test taps it at (100, 670), the middle
    // of its 200 x 100 area, so moving or resizing it can make that tap miss.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.size = {200, 100};
    Ref<Crasher> target(&crasher);
    // The handler holds a Ref and checks it at each click, so a click after the Crasher is gone
    // does nothing.
    button.add<Button>().clicked.add([target] {
        if (Crasher* c = target.get()) c->Throw();
    });
}

} // namespace testing_support
