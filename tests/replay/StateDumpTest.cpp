// The state dump lists every object in hierarchy order with its world pose and every described
// field of its components, links as paths from the top, so that two dumps compare line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "platform/replay/StateDigest.h"
#include "platform/replay/StateDump.h"
#include "tests/support/GameFixture.h"
#include "tests/support/JsonFile.h"

using namespace platform;

namespace {

// Has a plain value, a text, and links to an object and to a component, so that each form a field
// takes in the dump can be checked. The dump names the fields as describe() does.
class Linker : public Behaviour<Linker> {
public:
    static constexpr const char* kTypeName = "Linker";
    static void describe(Describe<Linker>& d) {
        d.field("speed", &Linker::speed)
            .field("label", &Linker::label)
            .field("target", &Linker::target)
            .field("peer", &Linker::peer)
            .field("gone", &Linker::gone);
    }
    float speed = 0.1f;
    std::string label;
    Ref<SceneObject> target;
    Ref<Linker> peer;
    // Points at an object that is destroyed before the dump, and must then be written as null.
    Ref<SceneObject> gone;
};

} // namespace

TEST(StateDump, ListsEveryObjectInHierarchyOrderWithPosesFieldsAndLinksFromTheTop) {
    testing_support::GameFixture game;
    game.prefs.setInt("curLevel", 2);
    game.prefs.setFloat("sliderSlowMo", 1.7f);
    game.prefs.setString("SLanguageL", "EN");
    game.build = [](Scene& scene, int) {
        auto& level = scene.createObject("Level");
        level.setPosition({10, 0, 0});
        level.setRotation(90);
        // Two siblings share a name. The first keeps the plain path "/Level/Stick" and the second
        // becomes "/Level/Stick[1]", which keeps paths and the links that use them distinct.
        auto& first = scene.createObject("Stick", &level);
        // Turned by the parent's 90 degrees, the local (1, 0) becomes (0, 1); added to the
        // parent's (10, 0) it gives the world position (10, 1) expected below.
        first.setLocalPosition({1, 0, 0});
        auto& second = scene.createObject("Stick", &level);
        second.tag = "Enemy";
        second.layer = 12;
        // Switched off, yet this object and its child must still be listed.
        second.setActive(false);
        auto& hand = scene.createObject("hand", &second);
        auto& a = first.add<Linker>();
        a.label = "first";
        // The target comes later in hierarchy order than the object holding the link, so its path
        // must be found without relying on what has been listed already.
        a.target.reset(&hand);
        auto& b = scene.createObject("Other").add<Linker>();
        b.peer.reset(&a);
        b.setEnabled(false);
        b.gone.reset(&scene.createObject("Doomed"));
    };
    game.engine.loadSceneNow(0);
    // Doomed goes before the frames run, so it is missing from the paths and the link to it has no
    // target when the dump is taken.
    game.scene().destroy(*game.scene().findByName("Doomed"));
    game.frames(3);

    JsonValue dump = dumpState(game.engine, &game.prefs);
    auto json = [](const char* text) { return *JsonValue::parse(text); };
    EXPECT_EQ(dump["frame"].integer(), 3);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < dump["objects"].size(); ++i)
        paths.push_back(dump["objects"][i]["path"].string());
    EXPECT_EQ(paths, (std::vector<std::string>{"/Level", "/Level/Stick", "/Level/Stick[1]",
                                               "/Level/Stick[1]/hand", "/Other"}));

    JsonView first = dump["objects"][1];
    EXPECT_EQ(first["position"], json("[10, 1, 0]")); // turned a quarter by its parent
    EXPECT_EQ(first["rotation"].number(), 90);
    EXPECT_EQ(first["components"], json(R"([{"type": "Linker", "enabled": true, "fields":
        {"speed": 0.1, "label": "first", "target": "/Level/Stick[1]/hand", "peer": null, "gone": null}}])"));
    JsonView second = dump["objects"][2];
    EXPECT_EQ(second["tag"].string(), "Enemy");
    EXPECT_EQ(second["layer"].integer(), 12);
    EXPECT_EQ(second["active"].boolean(true), false);
    JsonView other = dump["objects"][4];
    EXPECT_EQ(other["components"][0]["enabled"].boolean(true), false);
    // A link to a component is the path of its object followed by a colon and the type name; a
    // link to an object, such as target above, is the path alone.
    EXPECT_EQ(other["components"][0]["fields"]["peer"].string(), "/Level/Stick:Linker");
    EXPECT_EQ(dump["preferences"], json(R"({"SLanguageL": {"str": "EN"}, "curLevel": {"int": 2},
        "sliderSlowMo": {"float": 1.7}})"));

    // A text that is not UTF-8 is written with U+FFFD in place of its bad bytes, not refused.
    game.scene().findByName("Stick")->get<Linker>()->label = "E\xffN";
    // The process id in the name keeps test processes that run at the same time from writing over
    // each other's file.
    auto file =
        std::filesystem::temp_directory_path() / ("ragride-dump-" + std::to_string(::getpid()) + ".json");
    // The empty string means that the file was written.
    ASSERT_EQ(writeStateDump(file, dumpState(game.engine, &game.prefs)), "");
    EXPECT_EQ(testing_support::readJsonFile(file)["objects"][1]["components"][0]["fields"]["label"].string(),
              "E\xEF\xBF\xBDN");
    std::filesystem::remove(file);
}

TEST(StateDigest, IsEqualForEqualStatesAndChangesWithAnythingTheDumpShows) {
    auto build = [](Scene& scene, int) {
        auto& a = scene.createObject("A");
        auto& b = scene.createObject("B", &a);
        a.add<Linker>().target.reset(&b);
    };
    testing_support::GameFixture one, two;
    // Both games get the same build function and run the same number of frames, so equal digests
    // show that nothing particular to one engine, such as an address in memory, enters them.
    one.build = two.build = build;
    one.engine.loadSceneNow(0);
    two.engine.loadSceneNow(0);
    one.frames(2);
    two.frames(2);
    std::string digest = stateDigest(one.engine, &one.prefs);
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(stateDigest(two.engine, &two.prefs), digest);

    // The changes below capture these references, so the scene must not be loaded again before the
    // loop ends.
    SceneObject& a = *one.scene().findByName("A");
    Linker& linker = *a.get<Linker>();
    // The changes pile up and are not undone. The first moves the object by only 0.000001, so the
    // digest cannot be taken from rounded positions.
    std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a position by a millionth",
         [&] {
             a.setPosition({0, 1e-6f, 0});
         }},
        {"a field", [&] { linker.speed = 0.2f; }},
        {"a text", [&] { linker.label = "x"; }},
        {"a link", [&] { linker.target.reset(&a); }},
        {"a component's switch", [&] { linker.setEnabled(false); }},
        {"an object's switch", [&] { a.child(0).setActive(false); }},
        {"a name", [&] { a.child(0).name = "C"; }},
        {"a preference", [&] { one.prefs.setInt("curLevel", 1); }},
    };
    for (auto& [what, change] : changes) {
        change();
        std::string now = stateDigest(one.engine, &one.prefs);
        EXPECT_NE(now, digest) << what;
        // Each state is compared with the one just before it, not with the first, so a change that
        // has no effect of its own cannot hide behind an earlier one.
        digest = now;
    }
}
