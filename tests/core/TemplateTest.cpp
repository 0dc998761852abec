/*
 * Checks how templates are copied into a scene, how the storage of despawned copies is reused, and
 * how component types describe their fields and operations. Link holds each kind of reference a
 * copy must redirect, and counts its create hooks to show whether it has gone live. The storage
 * test works on the recycling functions directly, and the last part calls operations by name
 * through OperationCall.
 */
#include <gtest/gtest.h>

#include "platform/core/OperationCall.h"
#include "platform/core/Recycled.h"
#include "tests/support/TestGame.h"

using namespace platform;
using namespace testing_support;

namespace {

class Link : public Behaviour<Link> {
public:
    static constexpr const char* kTypeName = "Link";
    static void describe(Describe<Link>& d) {
        d.field("target", &Link::target).field("partner", &Link::partner).field("many", &Link::many);
        d.field("outside", &Link::outside).field("value", &Link::value);
    }
    Ref<SceneObject> target;
    Ref<Link> partner;
    std::vector<Ref<SceneObject>> many;
    Ref<SceneObject> outside;
    float value = 0;
    // Left out of describe, as it records what happened to this one instance: 0 on a template, 1
    // on a live copy.
    int created = 0;
    void onCreate() override { ++created; }
};

TEST(Templates, InstancesGetLinksIntoTheirOwnCopy) {
    TestGame game;
    SceneObject& world = game.scene().createObject("world");

    auto tmpl = std::make_unique<SceneObject>("figure");
    SceneObject& arm = tmpl->createChild("arm");
    auto& rootLink = tmpl->add<Link>();
    auto& armLink = arm.add<Link>();
    // One link of each shape into the template, including one to its own root, and one to an
    // object outside it.
    rootLink.target = &arm;
    rootLink.partner = &armLink;
    rootLink.many = {Ref<SceneObject>(tmpl.get()), Ref<SceneObject>(&arm)};
    rootLink.outside = &world;
    rootLink.value = 2.5f;
    EXPECT_EQ(rootLink.created, 0) << "templates get no hooks";

    SceneObject& a = game.scene().instantiate(*tmpl, {1, 2, 0}, 30);
    SceneObject& b = game.scene().instantiate(*tmpl);
    auto* la = a.get<Link>();
    auto* lb = b.get<Link>();
    ASSERT_TRUE(la && lb);
    EXPECT_EQ(la->created, 1);
    // Links are redirected to the matching part of the same copy; still pointing at the template's
    // arm would tie all copies to one object.
    EXPECT_EQ(la->target.get(), a.find("arm"));
    EXPECT_EQ(la->partner.get(), a.find("arm")->get<Link>());
    EXPECT_EQ(la->many[0].get(), &a);
    EXPECT_EQ(la->many[1].get(), a.find("arm"));
    EXPECT_EQ(lb->target.get(), b.find("arm"));
    EXPECT_EQ(la->outside.get(), &world) << "links outside the template stay";
    EXPECT_EQ(la->value, 2.5f);
    EXPECT_EQ(a.position(), Vec3(1, 2, 0));
    EXPECT_EQ(a.rotation(), 30);
    EXPECT_EQ(rootLink.target.get(), &arm) << "the template itself is untouched";
}

TEST(Templates, LinksReadEmptyOnceTheTargetIsGone) {
    TestGame game;
    SceneObject& flame = game.scene().createObject("flame");
    auto& holder = game.scene().createObject("bone").add<Link>();
    holder.target = &flame;
    game.scene().destroy(flame, 0.5f);
    // 20 frames are 0.33 s, short of the delay of 0.5 s; 20 more make 0.67 s.
    game.frames(20);
    EXPECT_TRUE(holder.target);
    game.frames(20);
    EXPECT_FALSE(holder.target);
    EXPECT_EQ(holder.target.get(), nullptr);
}

// A despawned copy's storage is handed to the next spawn, which must start exactly as a fresh copy
// does, and links to the one that went must not find the one that took its place.
TEST(Templates, ASpawnAfterADespawnReusesItsStorageAndStartsClean) {
    TestGame game;
    auto tmpl = std::make_unique<SceneObject>("spark");
    SceneObject& arm = tmpl->createChild("arm");
    auto& link = tmpl->add<Link>();
    link.target = &arm;
    link.value = 2.5f;

    SceneObject& first = game.scene().instantiate(*tmpl);
    auto* firstLink = first.get<Link>();
    // Changes as much as possible on the first copy, fields, list, tag, activity and children, so
    // that anything surviving in the reused storage shows up below.
    firstLink->value = 9;
    firstLink->many.emplace_back(&first);
    first.tag = "Spent";
    first.find("arm")->setActive(false);
    first.createChild("extra").add<Link>();
    // Plain addresses, kept for comparison only, as the object behind them is gone by then.
    const void* firstAt = &first;
    const void* firstLinkAt = firstLink;
    Ref<SceneObject> toFirst = &first;
    Ref<Link> toFirstLink = firstLink;
    Ref<SceneObject> toFirstArm = first.find("arm");
    game.scene().destroy(first);
    game.frames(1);

    SceneObject& again = game.scene().instantiate(*tmpl);
    // Addresses are compared only where storage is recycled; the checks for a clean start below
    // hold either way.
    if (recyclingStorage()) {
        EXPECT_EQ(static_cast<const void*>(&again), firstAt) << "the object's storage is reused";
        EXPECT_EQ(static_cast<const void*>(again.get<Link>()), firstLinkAt) << "the component's too";
    }
    // The new object may sit at the very same address, so a link has to tell the two apart by more
    // than its pointer.
    EXPECT_FALSE(toFirst) << "a link to the despawned object stays empty";
    EXPECT_FALSE(toFirstLink);
    EXPECT_FALSE(toFirstArm);
    Ref<SceneObject> toAgain = &again;
    EXPECT_EQ(toAgain.get(), &again);

    auto* l = again.get<Link>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->value, 2.5f);
    EXPECT_TRUE(l->many.empty());
    // 1 and not 2: the count starts afresh instead of carrying on from the previous tenant.
    EXPECT_EQ(l->created, 1);
    EXPECT_FALSE(l->isSetUp()) << "set-up comes in the next frame, as for any copy";
    EXPECT_EQ(l->target.get(), again.find("arm"));
    EXPECT_EQ(again.tag, "Untagged");
    // Just the arm; the extra child and its component went with the first copy.
    EXPECT_EQ(again.childCount(), 1u);
    EXPECT_EQ(again.components().size(), 1u);
    EXPECT_TRUE(again.find("arm")->activeSelf());
    game.frames(1);
    EXPECT_TRUE(l->isSetUp());
}

// A size class met for the first time takes its block from the arena kept for recycled storage, not
// from the heap; a block too large for any class, or wanted once the arena is used up, comes from the
// heap, and every block is usable either way.
TEST(RecycledStorage, NewBlocksAreCarvedFromTheArenaUntilItIsUsedUp) {
    if (!recyclingStorage()) GTEST_SKIP() << "every block goes to the heap under the address sanitizer";
    // The counters are shared by everything that ran earlier in the process, so the checks look at
    // differences, not totals.
    RecycledUse before = recycledUse();
    void* block = takeRecycled(4000);
    RecycledUse after = recycledUse();
    // Holds only if no free block of this class is lying around, which is why the test picks a
    // size that is otherwise unused.
    EXPECT_EQ(after.carvedBytes, before.carvedBytes + 4000);
    EXPECT_EQ(after.heapBlocks, before.heapBlocks);
    giveRecycled(block, 4000);
    // 3990 and 4000 bytes fall into one class, so the block may also be given back under the
    // smaller size.
    EXPECT_EQ(takeRecycled(3990), block) << "a freed block goes to the next of its class";
    EXPECT_EQ(recycledUse().carvedBytes, after.carvedBytes);
    giveRecycled(block, 3990);

    // A large list that grows now and then has classes of powers of two.
    std::size_t carved = recycledUse().carvedBytes;
    void* list = takeRecycled(40 * 1024);
    // 40 KiB is rounded up to 64 KiB, and 50 KiB falls into the same class, so the list can grow
    // without a new block.
    EXPECT_EQ(recycledUse().carvedBytes, carved + 64 * 1024);
    giveRecycled(list, 40 * 1024);
    EXPECT_EQ(takeRecycled(50 * 1024), list);
    giveRecycled(list, 50 * 1024);

    // The largest class holds 4 MiB.
    void* huge = takeRecycled(8 << 20);
    EXPECT_EQ(recycledUse().heapBlocks, before.heapBlocks + 1);
    // Writing the last byte shows that the full size asked for is there.
    static_cast<char*>(huge)[(8 << 20) - 1] = 1;
    giveRecycled(huge, 8 << 20);

    // Use the arena up (the blocks carved here are never touched, so no memory is spent on them).
    while (recycledUse().carvedBytes + 4096 <= recycledUse().arenaBytes)
        takeRecycled(4096);
    // Fewer than 4096 bytes are left in the arena, so the next block has to come from the heap.
    // The blocks taken in the loop are not given back, as the next request would get one of them
    // instead; the arena stays used up for the rest of the process.
    std::uint64_t heapBefore = recycledUse().heapBlocks;
    char* beyond = static_cast<char*>(takeRecycled(4096));
    ASSERT_NE(beyond, nullptr);
    beyond[0] = beyond[4095] = 1;
    EXPECT_EQ(recycledUse().heapBlocks, heapBefore + 1);
    giveRecycled(beyond, 4096);
    EXPECT_EQ(takeRecycled(4096), beyond) << "a heap block is recycled as any other";
}

// Room for spawns is made outside the scene: nothing enters it, no hook runs, and the template
// may be spawned as usual afterwards.
TEST(Templates, RoomKeptForSpawnsLeavesTheSceneAndTheTemplateAlone) {
    TestGame game;
    auto tmpl = std::make_unique<SceneObject>("spark");
    tmpl->createChild("arm").add<Link>();
    tmpl->add<Link>().target = tmpl->find("arm");
    // Counts objects entering the scene, so copies made ahead of time would show here if they were
    // let in.
    std::uint64_t entered = game.scene().objectsEntered();
    game.scene().keepRoomFor(*tmpl, 3);
    game.scene().keepRoomFor(*tmpl, 2); // fewer than asked before: nothing more
    game.frames(2);
    EXPECT_EQ(game.scene().objectsEntered(), entered);
    EXPECT_EQ(tmpl->get<Link>()->created, 0);
    EXPECT_EQ(tmpl->get<Link>()->target.get(), tmpl->find("arm"));

    SceneObject& copy = game.scene().instantiate(*tmpl);
    // Its create hook runs on the spawn itself, once, even though room was prepared before.
    EXPECT_EQ(copy.get<Link>()->created, 1);
    EXPECT_EQ(copy.get<Link>()->target.get(), copy.find("arm"));
}

TEST(Reflection, DescribesFieldsOperationsAndPriority) {
    const TypeInfo& t = TypeInfo::of<Link>();
    EXPECT_EQ(t.name, "Link");
    ASSERT_NE(t.field("many"), nullptr);
    EXPECT_EQ(t.field("many")->type->kind, FieldKind::Array);
    // A list describes its elements through a nested type. Links to objects and links to
    // components are separate kinds, and the latter carry the name of the component type.
    EXPECT_EQ(t.field("many")->type->element->kind, FieldKind::Object);
    EXPECT_EQ(t.field("partner")->type->kind, FieldKind::Component);
    EXPECT_EQ(t.field("partner")->type->name, "Link");
    EXPECT_EQ(t.field("nope"), nullptr);
    ASSERT_TRUE(t.create);
    auto fresh = t.create();
    // Compares addresses: there is one TypeInfo per type, and a component made by the factory must
    // report that same one.
    EXPECT_EQ(&fresh->type(), &t);
}

} // namespace

namespace {

class Menu : public Behaviour<Menu> {
public:
    static constexpr const char* kTypeName = "Menu";
    static void describe(Describe<Menu>& d) {
        // Operations are registered under a name and may take an int, a float or nothing; the call
        // picks the stored argument that fits.
        d.operation("NewGame", &Menu::NewGame)
            .operation("Volume", &Menu::Volume)
            .operation("Quit", &Menu::Quit);
    }
    int level = -1;
    float volume = -1;
    int quits = 0;
    void NewGame(int l) { level = l; }
    void Volume(float v) { volume = v; }
    void Quit() { ++quits; }
};

TEST(OperationCalls, InvokeBoundOperationsWithTheirArgument) {
    TestGame game;
    SceneObject& menuObject = game.scene().createObject("menu");
    auto& menu = menuObject.add<Menu>();
    // After the target and the "Type.Operation" name come the int, float, bool and string
    // arguments. NewGame takes an int, so it receives the 2.
    OperationCall newGame{Ref<SceneObject>(&menuObject), "Menu.NewGame", 2, 0, false, ""};
    EXPECT_TRUE(newGame.invoke());
    EXPECT_EQ(menu.level, 2);

    OperationCall volume{Ref<SceneObject>(&menuObject), "Menu.Volume", 0, 0.25f, false, ""};
    // The value given here replaces the stored 0.25.
    EXPECT_TRUE(volume.invoke(0.75f)) << "a slider passes its own value";
    EXPECT_EQ(menu.volume, 0.75f);

    OperationCall hide{Ref<SceneObject>(&menuObject), "SceneObject.SetActive", 0, 0, false, ""};
    // The calls run in list order. Quit still goes through although the first call has just made
    // its object inactive.
    invokeAll({hide, OperationCall{Ref<SceneObject>(&menuObject), "Menu.Quit", 0, 0, false, ""}});
    EXPECT_FALSE(menuObject.activeSelf());
    EXPECT_EQ(menu.quits, 1);

    // An unknown operation and an empty target both make invoke return false.
    EXPECT_FALSE((OperationCall{Ref<SceneObject>(&menuObject), "Menu.Nope", 0, 0, false, ""}.invoke()));
    EXPECT_FALSE((OperationCall{Ref<SceneObject>(), "Menu.Quit", 0, 0, false, ""}.invoke()));
    auto find = [](std::string_view n) -> const TypeInfo* {
        return n == "Menu" ? &TypeInfo::of<Menu>() : nullptr;
    };
    // An empty result means the name is good, otherwise it is a message. The lookup knows Menu
    // alone, so the others fail on the operation, on the type and on the lack of a type.
    EXPECT_EQ(OperationCall::check("Menu.NewGame", find), "");
    EXPECT_NE(OperationCall::check("Menu.Nope", find), "");
    EXPECT_NE(OperationCall::check("Other.NewGame", find), "");
    EXPECT_NE(OperationCall::check("NewGame", find), "");
}

} // namespace
