/*
 * Checks how scene objects in a parent tree derive their world placement, keep it when they change
 * parent, and pass activity down to what hangs below them. Each test builds a small tree in its
 * own TestGame and compares local values with world values. The last two also attach recorders, to
 * see which components are reached or switched off.
 */
#include <gtest/gtest.h>

#include "tests/core/Recorder.h"
#include "tests/support/TestGame.h"

using namespace platform;
using namespace testing_support;

namespace {

// Compares axis by axis with an absolute tolerance, as rotating and scaling in floats leaves
// rounding errors that exact equality would trip over.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Hierarchy, WorldTransformComposesParentRotationAndScale) {
    TestGame game;
    SceneObject& parent = game.scene().createObject("parent");
    parent.setPosition({10, 0, 0});
    parent.setRotation(90);
    parent.setLocalScale({2, 2, 1});
    SceneObject& child = parent.createChild("child");
    child.setLocalPosition({1, 0, 0});
    child.setLocalRotation(30);

    // The parent's scale comes first, then its rotation, then its position: (1, 0) becomes (2, 0),
    // turns by 90 degrees to (0, 2) and lands on (10, 2).
    expectNear(child.position(), {10, 2, 0});
    EXPECT_NEAR(child.rotation(), 120, 1e-4f);
    expectNear(child.lossyScale(), {2, 2, 1});
    Vec2 back = child.inverseTransformPoint(child.transformPoint({0.5f, -0.25f}));
    EXPECT_NEAR(back.x, 0.5f, 1e-4f);
    EXPECT_NEAR(back.y, -0.25f, 1e-4f);

    child.setPosition({0, 0, 0});
    expectNear(child.position(), {0, 0, 0});
    child.setRotation(0);
    // World setters solve for the local value: 0 in the world under a parent at 90 is -90.
    EXPECT_NEAR(child.localRotation(), -90, 1e-4f);
}

TEST(Hierarchy, ReparentingKeepsTheWorldPlacement) {
    TestGame game;
    SceneObject& a = game.scene().createObject("a");
    a.setPosition({5, 5, 0});
    a.setRotation(45);
    SceneObject& b = game.scene().createObject("b");
    b.setPosition({-3, 2, 0});
    b.setRotation(-30);
    b.setLocalScale({0.5f, 0.5f, 1});
    SceneObject& item = a.createChild("item");
    item.setLocalPosition({2, 1, 0});
    item.setLocalRotation(10);
    Vec3 pos = item.position();
    float rot = item.rotation();

    item.setParent(&b);
    EXPECT_EQ(item.parent(), &b);
    expectNear(item.position(), pos);
    EXPECT_NEAR(item.rotation(), rot, 1e-3f);
    // b scales by 0.5, so the local scale must have become 2 to keep 1 in the world.
    expectNear(item.lossyScale(), {1, 1, 1});

    item.setParent(nullptr);
    EXPECT_EQ(&item.root(), &item);
    expectNear(item.position(), pos);
}

TEST(Hierarchy, ReparentingUnderAnInactiveParentDisables) {
    Journal journal;
    TestGame game;
    SceneObject& off = game.scene().createObject("off");
    off.setActive(false);
    SceneObject& obj = game.scene().createObject("obj");
    obj.add<Recorder>("obj", journal);
    obj.setParent(&off);
    EXPECT_FALSE(obj.activeInHierarchy());
    EXPECT_EQ(journal.only(":disable").size(), 1u);
}

TEST(Hierarchy, ComponentsInChildrenFollowHierarchyOrderAndSkipInactive) {
    Journal j;
    TestGame game;
    SceneObject& root = game.scene().createObject("root");
    root.add<Recorder>("root", j);
    SceneObject& a = root.createChild("a");
    a.add<Recorder>("a", j);
    SceneObject& a1 = a.createChild("a1");
    a1.add<Recorder>("a1", j);
    SceneObject& b = root.createChild("b");
    b.add<Recorder>("b", j);
    b.setActive(false);
    SceneObject& c = root.createChild("c");
    c.add<Recorder>("c", j);

    std::vector<std::string> labels;
    for (auto* r : root.componentsInChildren<Recorder>())
        labels.push_back(r->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"root", "a", "a1", "c"}));
    EXPECT_EQ(root.componentsInChildren<Recorder>(true).size(), 5u);
    EXPECT_EQ(&a1.root(), &root);
    EXPECT_EQ(root.find("a/a1"), &a1);
    // Each ".." climbs one level, from a1 to a to root, and the path then goes down to c.
    EXPECT_EQ(a1.find("../../c"), &c);
    EXPECT_EQ(a1.path(), "root/a/a1");
    // The search starts at the object itself, so a1's own recorder wins over those above it.
    EXPECT_EQ(a1.componentInParents<Recorder>()->label, "a1");
}

} // namespace
