// Reading and writing every kind of field, links inside templates and their copies, and overrides.
#include <gtest/gtest.h>

#include "platform/data/TemplateLibrary.h"
#include "platform/data/TreeWriter.h"
#include "tests/data/SampleTypes.h"
#include "tests/support/TempAssets.h"
#include "tests/support/TestGame.h"

using namespace data_tests;
using namespace testing_support;

namespace {

// Turns JSON text into object trees through a TemplateLibrary and checks the result against
// literal values, against the text a TreeWriter makes of it, and against the copies made by
// instantiate. Trees come in either from a string given to addFromText together with a name, or
// from a file under the templates folder that find reads. Each test builds its own Library, so
// loaded templates and collected problems do not carry over. Tests that make copies also build a
// TestGame after the Library, so its scene goes away before the templates do.
const char* const kEveryField = R"({
  "name": "Holder", "tag": "Enemy", "layer": 12, "position": [1, 2, -3], "rotation": 45, "scale": [2, 0.5, 1],
  "components": [{"Sample": {
    "flag": true, "count": -7, "speed": 0.1, "label": "héllo \"you\"",
    "offset": [1.5, -2], "point": {"x": 1, "y": 2, "z": 3}, "tint": "#FF800040",
    "ramp": [[0, 0], [0.5, 1, 2, -2], {"time": 1, "value": 0.25, "in": 1, "out": 3, "segment": "linear"}],
    "target": "b", "spawn": "fx/spark", "bone": "b:Bone", "mood": "Angry",
    "limits": {"upper": 30},
    "numbers": [1, 2.5], "targets": [".", "b", "/Holder/a"], "spawns": ["fx/spark", null],
    "bones": ["b", null], "moods": ["Limp", "Calm"], "ranges": [{"lower": 1}, {"upper": 2}],
    "onClick": [{"target": "a", "operation": "Menu.NewGame", "argument": 2},
                {"target": ".", "operation": "SceneObject.SetActive", "argument": false}]
  }}],
  "children": [
    {"name": "a", "active": false, "components": [{"Menu": {"title": "Main"}}]},
    {"name": "b", "components": [{"Bone": {"enabled": false, "mass": 3, "next": "../a"}}]}
  ]
})";

// Members are built in the order written, so assets and registry must stay above library, which
// takes both. The constructor body writes spark.json after the library exists; this works because
// the file is read when its name is asked for, here by the spawn links in kEveryField.
struct Library {
    TempAssets assets;
    ComponentRegistry registry = sampleRegistry();
    TemplateLibrary library{registry, assets.path() / "templates"};
    Library() { assets.write("templates/fx/spark.json", R"({"name": "Spark"})"); }
};

TEST(FileFormat, ReadsEveryFieldKind) {
    Library lib;
    const SceneObject* root = lib.library.addFromText("samples/all", kEveryField);
    ASSERT_NE(root, nullptr) << describeAll(lib.library.problems());
    EXPECT_EQ(root->tag, "Enemy");
    EXPECT_EQ(root->layer, 12);
    EXPECT_EQ(root->localPosition(), Vec3(1, 2, -3));
    EXPECT_EQ(root->localRotation(), 45);
    EXPECT_EQ(root->localScale(), Vec3(2, 0.5f, 1));
    const SceneObject& a = root->child(0);
    const SceneObject& b = root->child(1);
    EXPECT_FALSE(a.activeSelf());

    auto& s = *root->get<Sample>();
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.count, -7);
    EXPECT_EQ(s.speed, 0.1f);
    EXPECT_EQ(s.label, "héllo \"you\"");
    EXPECT_EQ(s.offset, Vec2(1.5f, -2));
    EXPECT_EQ(s.point, Vec3(1, 2, 3));
    // The hex pairs are red, green, blue and alpha, each divided by 255: FF is 255 and gives 1, 80
    // is 128, 00 is 0 and 40 is 64.
    EXPECT_EQ(s.tint, Color(1, 128 / 255.0f, 0, 64 / 255.0f));
    ASSERT_EQ(s.ramp.keys().size(), 3u);
    // The three keys use three spellings: [0, 0] without slopes comes out as Linear, [0.5, 1, 2,
    // -2] with slopes as Smooth, and the object form names its segment, so slopes 1 and 3 stay
    // beside Linear.
    EXPECT_EQ(s.ramp.keys()[0].segment, CurveSegment::Linear);
    EXPECT_EQ(s.ramp.keys()[1], (CurveKey{0.5f, 1, 2, -2, CurveSegment::Smooth}));
    EXPECT_EQ(s.ramp.keys()[2], (CurveKey{1, 0.25f, 1, 3, CurveSegment::Linear}));
    EXPECT_EQ(s.target.get(), &b);
    EXPECT_EQ(s.spawn.get(), lib.library.find("fx/spark"));
    EXPECT_EQ(s.bone.get(), b.get<Bone>());
    EXPECT_EQ(s.mood, Mood::Angry);
    EXPECT_EQ(s.limits.lower, -10) << "a record keeps the fields the file leaves out";
    EXPECT_EQ(s.limits.upper, 30);
    EXPECT_EQ(s.numbers, (std::vector<float>{1, 2.5f}));
    ASSERT_EQ(s.targets.size(), 3u);
    // Paths start at the object that carries the component: "." is Holder itself and "b" its
    // child, while a leading slash starts at the root and includes the root's name.
    EXPECT_EQ(s.targets[0].get(), root);
    EXPECT_EQ(s.targets[1].get(), &b);
    EXPECT_EQ(s.targets[2].get(), &a);
    EXPECT_TRUE(s.spawns[0] && !s.spawns[1]);
    EXPECT_TRUE(s.bones[0] && !s.bones[1]);
    EXPECT_EQ(s.moods, (std::vector<Mood>{Mood::Limp, Mood::Calm}));
    EXPECT_EQ(s.ranges[0].lower, 1);
    EXPECT_EQ(s.ranges[0].upper, 10) << "list elements start from their defaults";
    ASSERT_EQ(s.onClick.size(), 2u);
    EXPECT_EQ(s.onClick[0].target.get(), &a);
    // The operation decides which argument slot is filled: Menu.NewGame takes an int, so 2 lands
    // in intArgument, while SetActive's false lands in boolArgument.
    EXPECT_EQ(s.onClick[0].intArgument, 2);
    EXPECT_EQ(s.onClick[1].operation, "SceneObject.SetActive");
    EXPECT_FALSE(s.onClick[1].boolArgument);
    EXPECT_FALSE(b.get<Bone>()->enabled());
    EXPECT_EQ(b.get<Bone>()->next.get(), &a);
    EXPECT_EQ(a.get<Menu>()->title, "Main");
}

TEST(FileFormat, WritingAndReadingBackGivesTheSameTree) {
    Library lib;
    const SceneObject* root = lib.library.addFromText("samples/all", kEveryField);
    ASSERT_NE(root, nullptr) << describeAll(lib.library.problems());
    auto namer = [&](const SceneObject* t) { return lib.library.nameOf(t); };
    JsonValue written = TreeWriter({const_cast<SceneObject*>(root)}, namer).object(*root);

    std::string text = TreeWriter::text(written);
    EXPECT_NE(text.find("\"position\": [1, 2, -3],\n"), std::string::npos) << "vectors on one line:\n"
                                                                           << text;
    EXPECT_NE(text.find("\"tint\": \"#FF800040\""), std::string::npos);
    const SceneObject* again = lib.library.addFromText("samples/again", text);
    ASSERT_NE(again, nullptr) << describeAll(lib.library.problems()) << text;
    JsonValue rewritten = TreeWriter({const_cast<SceneObject*>(again)}, namer).object(*again);
    // The two written forms are compared, not the second one with kEveryField, because the source
    // spells some things differently: "/Holder/a" is written back as "a".
    EXPECT_EQ(written, rewritten) << written.dump(2) << "\n---\n" << rewritten.dump(2);
    // Written as a person would write it.
    JsonView sample = written["components"][0]["Sample"];
    // Widening the float 0.1f straight to a double would give about 0.10000000149, so this holds
    // only if the writer picks the short decimal that reads back as the same float.
    EXPECT_EQ(sample["speed"].number(), 0.1);
    EXPECT_EQ(sample["tint"].string(), "#FF800040");
    EXPECT_EQ(sample["bone"].string(), "b:Bone");
    EXPECT_EQ(sample["targets"], *JsonValue::parse(R"([".", "b", "a"])"));
    EXPECT_EQ(sample["onClick"][0],
              *JsonValue::parse(R"({"target": "a", "operation": "Menu.NewGame", "argument": 2})"));
    EXPECT_FALSE(written["children"][0]["components"][0]["Menu"].contains("level"))
        << "defaults are left out";
}

// A figure: the joint on each bone connects to the bone above it.
const char* const kFigure = R"({
  "name": "Figure",
  "components": [{"Sample": {"bone": "spine1", "target": "/Figure/spine1/arm"}}],
  "children": [
    {"name": "spine1", "components": [{"Bone": {"mass": 2}}],
     "children": [{"name": "arm", "components": [{"Bone": {"next": ".."}}, {"Hinge": {"connectedBody": "..", "limits": {"lower": -45}}}]}]}
  ]
})";

TEST(Templates, CopiesLinkToTheirOwnPartsNotTheTemplates) {
    Library lib;
    TestGame game;
    const SceneObject* figure = lib.library.addFromText("figures/test", kFigure);
    ASSERT_NE(figure, nullptr) << describeAll(lib.library.problems());
    EXPECT_EQ(figure->find("spine1")->get<Bone>()->created, 0) << "templates get no hooks";

    SceneObject* one = lib.library.instantiate("figures/test", game.scene(), {3, 0, 0});
    SceneObject* two = lib.library.instantiate("figures/test", game.scene());
    ASSERT_TRUE(one && two);
    for (SceneObject* copy : {one, two}) {
        SceneObject* spine = copy->find("spine1");
        SceneObject* arm = copy->find("spine1/arm");
        auto* hinge = arm->get<Hinge>();
        // The template's links are already resolved to pointers, so a plain member copy would tie
        // both figures' joints to the template's spine. Each link has to be moved to the matching
        // part of the new tree; that holds for "..", and also for the target written as the
        // absolute path /Figure/spine1/arm.
        EXPECT_EQ(hinge->connectedBody.get(), spine->get<Bone>()) << "the copy's joint holds the copy's body";
        EXPECT_EQ(hinge->limits.lower, -45);
        EXPECT_EQ(arm->get<Bone>()->next.get(), spine);
        EXPECT_EQ(copy->get<Sample>()->bone.get(), spine->get<Bone>());
        EXPECT_EQ(copy->get<Sample>()->target.get(), arm);
        EXPECT_EQ(spine->get<Bone>()->created, 1);
    }
    EXPECT_EQ(one->position(), Vec3(3, 0, 0));
    EXPECT_EQ(figure->find("spine1/arm")->get<Hinge>()->connectedBody.get(),
              figure->find("spine1")->get<Bone>());
    EXPECT_EQ(lib.library.instantiate("figures/none", game.scene()), nullptr)
        << "a missing template is skipped";
}

// Texts, curves and lists are copied with each copy (into recycled storage): every copy starts equal
// to the template, with its links on its own parts, and a change to one copy reaches no other.
TEST(Templates, CopiesHaveFieldValuesOfTheirOwn) {
    Library lib;
    TestGame game;
    const SceneObject* figure = lib.library.addFromText("figures/labelled", R"({
      "name": "Figure",
      "components": [{"Sample": {"label": "a label too long to sit inside the text itself",
                                 "ramp": [[0, 0], [1, 2]], "numbers": [1, 2, 3], "targets": ["spine1", "."]}}],
      "children": [{"name": "spine1"}]
    })");
    ASSERT_NE(figure, nullptr) << describeAll(lib.library.problems());
    auto namer = [&](const SceneObject* t) { return lib.library.nameOf(t); };
    // Trees are compared in their written form, where a link is a path: the copy and the template
    // both give "spine1" while their pointers differ. The pointer checks further down then show
    // that the path ends at the copy's own child.
    auto written = [&](const SceneObject& o) {
        return TreeWriter({const_cast<SceneObject*>(&o)}, namer).object(o);
    };
    SceneObject* one = lib.library.instantiate("figures/labelled", game.scene());
    SceneObject* two = lib.library.instantiate("figures/labelled", game.scene());
    ASSERT_TRUE(one && two);
    EXPECT_EQ(written(*one), written(*figure));
    EXPECT_EQ(written(*two), written(*figure));
    ASSERT_EQ(one->get<Sample>()->targets.size(), 2u);
    EXPECT_EQ(one->get<Sample>()->targets[0].get(), one->find("spine1"));
    EXPECT_EQ(one->get<Sample>()->targets[1].get(), one);

    auto& changed = *one->get<Sample>();
    changed.label += " and longer";
    changed.ramp.addKey({0.5f, 9});
    changed.numbers.push_back(4);
    changed.targets.pop_back();
    EXPECT_EQ(written(*two), written(*figure)) << "the other copy is as it was";
    // Comparing two with figure would still pass if both had changed alike, so the template is
    // also checked against the literal values it was read with.
    auto& kept = *figure->get<Sample>();
    EXPECT_EQ(kept.label, "a label too long to sit inside the text itself");
    EXPECT_EQ(kept.ramp.keys().size(), 2u);
    EXPECT_EQ(kept.numbers.size(), 3u);
    EXPECT_EQ(kept.targets.size(), 2u);
    EXPECT_EQ(kept.targets[0].get(), figure->find("spine1")) << "the template keeps its own links";
}

TEST(Templates, PlacementsApplyOverridesAndNest) {
    Library lib;
    // Nothing is read until find("army") below, which pulls in squad and, through it,
    // figures/test; all three files must be on disk by then.
    lib.assets.write("templates/figures/test.json", kFigure);
    // A squad places two figures, changes one, and is itself placed with a change on top.
    lib.assets.write("templates/squad.json", R"({
      "name": "Squad",
      "children": [
        {"template": "figures/test", "name": "Left", "position": [-1, 0],
         "overrides": {"spine1/arm": {"components": [{"Menu": {"title": "strap"}}, {"Bone": {"mass": 7}}]}}},
        {"template": "figures/test", "name": "Right", "position": [1, 0], "tag": "Boss",
         "overrides": {
           "spine1": {"name": "torso", "layer": 12, "components": {"Bone": {"mass": 5}}},
           "spine1/arm": {"rotation": 90, "components": {"Hinge": {"limits": {"upper": 15}}}},
           ".": {"components": {"Sample": {"target": "torso"}}}
         },
         "components": [{"Menu": {"title": "added"}}],
         "children": [{"name": "hat"}]}
      ]
    })");
    // The path says "Right/torso", the name squad's own override gave to spine1, so squad must be
    // complete, with its overrides applied, before army's are looked up.
    lib.assets.write("templates/army.json", R"({
      "name": "Army",
      "children": [{"template": "squad", "overrides": {"Right/torso": {"components": {"Bone": {"mass": 9}}}}}]
    })");
    const SceneObject* army = lib.library.find("army");
    ASSERT_NE(army, nullptr) << describeAll(lib.library.problems());
    const SceneObject* squad = army->find("Squad");
    ASSERT_NE(squad, nullptr);
    const SceneObject* left = squad->find("Left");
    const SceneObject* right = squad->find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->localPosition(), Vec3(-1, 0, 0));
    EXPECT_EQ(left->find("spine1")->get<Bone>()->mass, 2)
        << "the other placement keeps the template's values";
    // A list of components in an override adds them after the object's own.
    const SceneObject* strap = left->find("spine1/arm");
    // The arm has Bone and Hinge from the figure, and the list adds Menu and a second Bone: 2 + 2
    // = 4. An object under "components", as used for Right, changes existing components instead.
    ASSERT_EQ(strap->components().size(), 4u);
    EXPECT_EQ(strap->get<Menu>()->title, "strap");
    EXPECT_EQ(strap->components()[3]->type().name, "Bone");
    EXPECT_EQ(static_cast<const Bone&>(*strap->components()[3]).mass, 7);
    // The added Bone starts from its defaults: the arm's first Bone links to its parent, and that
    // link is not carried over.
    EXPECT_EQ(static_cast<const Bone&>(*strap->components()[3]).next, nullptr);
    EXPECT_EQ(right->tag, "Boss");
    const SceneObject* torso = right->find("torso");
    ASSERT_NE(torso, nullptr) << "renamed by its override";
    EXPECT_EQ(torso->layer, 12);
    // The mass is 2 in the figure, becomes 5 in squad and 9 in army. Army changes its own
    // placement, so the squad template checked next still has 5.
    EXPECT_EQ(torso->get<Bone>()->mass, 9) << "the outer placement's override wins";
    EXPECT_EQ(lib.library.find("squad")->find("Right/torso")->get<Bone>()->mass, 5);
    // The key "spine1/arm" found this arm although another override renames spine1 to torso:
    // override keys use the names of the placed template.
    auto* hinge = torso->find("arm")->get<Hinge>();
    EXPECT_EQ(torso->find("arm")->localRotation(), 90);
    // Overriding a record merges into it: the override gives just upper, so lower keeps the
    // figure's -45.
    EXPECT_EQ(hinge->limits.lower, -45);
    EXPECT_EQ(hinge->limits.upper, 15);
    EXPECT_EQ(hinge->connectedBody.get(), torso->get<Bone>());
    EXPECT_EQ(right->get<Sample>()->target.get(), torso) << "links name objects as they are once read";
    EXPECT_EQ(right->get<Menu>()->title, "added");
    EXPECT_NE(right->find("hat"), nullptr);
    EXPECT_EQ(lib.library.find("figures/test")->find("spine1")->get<Bone>()->mass, 2)
        << "the template is untouched";
}

} // namespace
