/*
 * Checks that the type information tells which component types override the frame and fixed-step
 * hooks, and that the scene calls the hooks of those that do. The types cover no override, one
 * inherited from a base and a private one, each counting its calls through a pointer to a Counts
 * that the test owns.
 */
#include <gtest/gtest.h>

#include "tests/support/TestGame.h"

using namespace platform;

namespace {

// The scene calls frame and fixed-step hooks only on types that have them; these are the ways a type
// can have one.
struct Counts {
    int frames = 0, steps = 0;
};

class Plain : public Behaviour<Plain> {
public:
    static constexpr const char* kTypeName = "Plain";
    static void describe(Describe<Plain>&) {}
};

// Never registered itself, so it needs no type name.
class BaseWithHooks : public Component {
public:
    // Must be set before the first frame, as the hooks use it without a null check.
    Counts* counts = nullptr;
    void onFrame(float) override { ++counts->frames; }
    void onFixedStep(float) override { ++counts->steps; }
};

class InheritsHooks : public Behaviour<InheritsHooks, BaseWithHooks> {
public:
    static constexpr const char* kTypeName = "InheritsHooks";
    static void describe(Describe<InheritsHooks>&) {}
};

class PrivateHooks : public Behaviour<PrivateHooks> {
public:
    static constexpr const char* kTypeName = "PrivateHooks";
    static void describe(Describe<PrivateHooks>&) {}
    Counts* counts = nullptr;

private:
    void onFrame(float) override { ++counts->frames; }
    void onFixedStep(float) override { ++counts->steps; }
};

TEST(HookFilter, TypesWithoutHooksAreSkippedAndEveryWayOfHavingOneIsCalled) {
    // Component declares both hooks as virtuals, so the flags must mean overridden, not merely
    // callable.
    EXPECT_FALSE(TypeInfo::of<Plain>().hasFrameHook);
    EXPECT_FALSE(TypeInfo::of<Plain>().hasFixedStepHook);
    EXPECT_TRUE(TypeInfo::of<InheritsHooks>().hasFrameHook);
    EXPECT_TRUE(TypeInfo::of<PrivateHooks>().hasFixedStepHook)
        << "a private override cannot be seen: assume one";

    testing_support::TestGame game;
    Counts inherited, hidden;
    auto& o = game.scene().createObject("o");
    o.add<Plain>();
    o.add<InheritsHooks>().counts = &inherited;
    o.add<PrivateHooks>().counts = &hidden;
    // Each frame lasts exactly one fixed step, so three frames bring three steps.
    game.frames(3, game.time().fixedStep);
    EXPECT_EQ(inherited.frames, 3);
    EXPECT_EQ(inherited.steps, 3);
    EXPECT_EQ(hidden.frames, 3);
    EXPECT_EQ(hidden.steps, 3);
}

} // namespace
