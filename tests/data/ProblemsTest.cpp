// Every kind of mistake in a data file is reported with its file, place, object path and field, all
// of them at once, and nothing broken is ever handed to the game.
#include <gtest/gtest.h>

#include "platform/data/TemplateLibrary.h"
#include "tests/data/SampleTypes.h"
#include "tests/support/TempAssets.h"

using namespace data_tests;
using namespace testing_support;

namespace {

// Feeds faulty template files to a TemplateLibrary and checks two things: find returns null for
// them, and the library's problem list says what is wrong and where. A table of cases covers one
// mistake at a time, each written as the template "t" and loaded through a new Fixture; separate
// tests cover several mistakes in one file, a broken template used twice, and files that are
// hardly JSON at all. The last test works on a ComponentRegistry alone, where mistakes are kept in
// a conflict list.
struct Case {
    const char* what;
    const char* file; // the template "t"
    const char* expected;
};

// Each expected text is a part of the report and includes the place where that is being checked.
// Columns count from 1 and in characters: in the list with the big number, -1e400 starts at
// character 31, though the two-byte Ä makes that byte 32. A wrong value is placed at the value
// (1:48 is "heavy") and a repeated key at its second use (1:51). The names b, broken and garbled
// refer to files that Fixture writes, so renaming one there breaks the cases that place it.
const Case kCases[] = {
    {"bad JSON", "{\"name\": \"A\",\n  \"tag\": }",
     "templates/t.json:2:10: bad JSON: syntax error while parsing value"},
    {"a number too big for a double", "{\"name\": \"A\",\n  \"layer\": 7e555}",
     "templates/t.json:2:12: bad JSON: the number 7e555 is too large"},
    {"a big number inside a list", "{\"name\": \"Ä\", \"position\": [1, -1e400]}",
     "templates/t.json:1:31: bad JSON: the number -1e400 is too large"},
    {"unknown type", R"({"name": "A", "components": [{"Bnoe": {}}]})",
     R"(/A: Bnoe: unknown component type "Bnoe" (did you mean "Bone"?))"},
    {"unknown field", R"({"name": "A", "components": [{"Bone": {"mas": 1}}]})",
     R"(/A: Bone.mas: unknown field of Bone (did you mean "mass"?))"},
    {"wrong value type", R"({"name": "A", "components": [{"Bone": {"mass": "heavy"}}]})",
     R"(templates/t.json:1:48: /A: Bone.mass: expected a number, got "heavy")"},
    {"dangling link", R"({"name": "A", "components": [{"Bone": {"next": "arm/hand"}}]})",
     R"(/A: Bone.next: no object at "arm/hand")"},
    {"component link to a missing type", R"({"name": "A", "components": [{"Sample": {"bone": "."}}]})",
     R"(/A: Sample.bone: the object /A has no Bone)"},
    {"component link to the wrong type",
     R"({"name": "A", "components": [{"Menu": {}}, {"Sample": {"bone": ":Menu"}}]})",
     R"(/A: Sample.bone: a link to Bone cannot point at a Menu)"},
    {"missing template", R"({"name": "A", "children": [{"template": "figures/nope"}]})",
     R"(/A/nope: template: there is no template "figures/nope" (no file templates/figures/nope.json))"},
    {"template that places itself", R"({"name": "A", "children": [{"template": "t"}]})",
     R"(/A/t: template: the template "t" places itself: t -> t)"},
    {"template name leaving the folder", R"({"name": "A", "children": [{"template": "../../etc/passwd"}]})",
     R"(a template name cannot have empty, "." or ".." steps)"},
    {"missing template link", R"({"name": "A", "components": [{"Sample": {"spawns": ["fx/gone"]}}]})",
     R"(/A: Sample.spawns[0]: there is no template "fx/gone")"},
    {"unknown choice", R"({"name": "A", "components": [{"Sample": {"mood": "Sad"}}]})",
     R"(/A: Sample.mood: expected one of "Calm", "Angry" or "Limp", got "Sad")"},
    {"unknown operation",
     R"({"name": "A", "components": [{"Menu": {}}, {"Sample": {"onClick": [{"target": ".", "operation": "Menu.Start"}]}}]})",
     R"(/A: Sample.onClick[0].operation: Menu has no operation "Start")"},
    {"target without the operation's type",
     R"({"name": "A", "components": [{"Sample": {"onClick": [{"target": ".", "operation": "Menu.Quit"}]}}]})",
     R"(/A: Sample.onClick[0].target: the target /A has no Menu)"},
    {"wrong argument",
     R"({"name": "A", "components": [{"Menu": {}}, {"Sample": {"onClick": [{"target": ".", "operation": "Menu.NewGame", "argument": "two"}]}}]})",
     R"(/A: Sample.onClick[0].argument: expected a whole number, got "two")"},
    {"argument in the wrong slot",
     R"({"name": "A", "components": [{"Menu": {}}, {"Sample": {"onClick": [{"target": ".", "operation": "Menu.NewGame", "text": "2"}]}}]})",
     R"(/A: Sample.onClick[0].text: Menu.NewGame takes an int argument)"},
    {"duplicate key", R"({"name": "A", "components": [{"Bone": {"mass": 1, "mass": 2}}]})",
     R"(templates/t.json:1:51: the key "mass" appears more than once in the same object)"},
    {"layer out of range", R"({"name": "A", "layer": 40})",
     R"(/A: layer: expected a layer number from 0 to 31, got 40)"},
    {"misspelt object key", R"({"name": "A", "positon": [1, 2]})",
     R"(/A: unknown key "positon" (did you mean "position"?))"},
    {"override of a missing object",
     R"({"name": "A", "children": [{"template": "b", "overrides": {"leg": {}}}]})",
     R"(/A/B: overrides: the template has no object at "leg")"},
    {"override of a missing component",
     R"({"name": "A", "children": [{"template": "b", "overrides": {".": {"components": {"Bone[1]": {}}}}}]})",
     R"(/A/B: Bone[1]: the object has no Bone[1] to override)"},
    {"template with problems", R"({"name": "A", "children": [{"template": "broken"}]})",
     R"(/A/broken: template: the template "broken" has problems)"},
    {"template that is not JSON", R"({"name": "A", "children": [{"template": "garbled"}]})",
     R"(/A/garbled: template: the template "garbled" has problems)"},
    {"abstract or odd value", R"({"name": "A", "components": [{"Sample": {"offset": [1, 2, 3]}}]})",
     R"(/A: Sample.offset: expected [x, y], got a list of 3)"},
    {"curve key", R"({"name": "A", "components": [{"Sample": {"ramp": [[0, 1], [1]]}}]})",
     R"(/A: Sample.ramp[1]: a key is [time, value] or [time, value, in, out])"},
    {"standing on ground the file does not have",
     R"({"name": "A", "children": [{"template": "b", "onGround": true}]})",
     R"(/A/B: onGround: no ground under x = 0: the file has no ground curve)"},
    {"onGround that is not a flag", R"({"name": "A", "onGround": 1})",
     R"(/A: onGround: expected true or false, got 1)"},
    {"components added by an override that do not exist",
     R"({"name": "A", "children": [{"template": "b", "overrides": {".": {"components": [{"Bnoe": {}}]}}}]})",
     R"(/A/B: Bnoe: unknown component type "Bnoe")"},
    {"a component that is not one type", R"({"name": "A", "components": [{"Bone": {}, "Menu": {}}]})",
     R"(/A: components[0]: a component is written {"TypeName": {fields}}, expected one type name, got an object)"},
};

// Provides one good template, b, with a single Bone, and two bad ones: broken is valid JSON with a
// layer below 0, garbled ends in the middle of its JSON. They are written after the library is
// built, which is early enough because files are read on find. The library takes registry and
// assets, so it must stay the last member.
struct Fixture {
    TempAssets assets;
    ComponentRegistry registry = sampleRegistry();
    TemplateLibrary library{registry, assets.path() / "templates"};
    Fixture() {
        assets.write("templates/b.json", R"({"name": "B", "components": [{"Bone": {}}]})");
        assets.write("templates/broken.json", R"({"name": "Broken", "layer": -1})");
        assets.write("templates/garbled.json", R"({"name": )");
    }
};

TEST(Problems, EachKindIsReportedWithItsFilePathAndField) {
    for (const Case& c : kCases) {
        // A new fixture for each case: the library collects problems across calls, and the cases
        // share the name "t", so one library for the whole loop would mix their reports.
        Fixture f;
        f.assets.write("templates/t.json", c.file);
        EXPECT_EQ(f.library.find("t"), nullptr) << c.what;
        std::string all = describeAll(f.library.problems());
        // Looks for a part of the text, not the whole, since a case may bring further problems
        // with it: placing broken also reports the bad layer in broken.json.
        EXPECT_NE(all.find(c.expected), std::string::npos)
            << c.what << ":\n  wanted " << c.expected << "\n  got " << all;
    }
}

TEST(Problems, AFileWithSeveralMistakesReportsAllOfThemInOrder) {
    Fixture f;
    f.assets.write("templates/t.json", R"({
  "name": "Level",
  "children": [
    {"name": "Enemies", "children": [
      {"name": "Stick", "components": [{"Bone": {"mass": 1}}]},
      {"name": "Stick", "components": [{"Bone": {"mass": "heavy"}}]},
      {"name": "Stick", "components": [{"Bone": {"next": "../Nobody"}}, {"Rope": {}}]}
    ]},
    {"template": "figures/missing"}
  ]
})");
    EXPECT_EQ(f.library.find("t"), nullptr);
    const Problems& p = f.library.problems();
    ASSERT_EQ(p.size(), 4u) << describeAll(p);
    // Siblings with the same name are told apart by an index from 0, so the third Stick is
    // Stick[2]; Level and Enemies have no such siblings and get no index.
    EXPECT_EQ(p[0].text(),
              "templates/t.json:7:73: /Level/Enemies/Stick[2]: Rope: unknown component type \"Rope\"");
    EXPECT_EQ(p[1].text(),
              "templates/t.json:9:18: /Level/missing: template: there is no template \"figures/missing\" "
              "(no file templates/figures/missing.json)");
    EXPECT_EQ(p[2].text(),
              "templates/t.json:6:58: /Level/Enemies/Stick[1]: Bone.mass: expected a number, got \"heavy\"");
    EXPECT_EQ(p[3].text(),
              "templates/t.json:7:58: /Level/Enemies/Stick[2]: Bone.next: no object at \"../Nobody\"");
    // The parts are also kept separately, so a caller can use the file, object or field without
    // taking text() apart.
    EXPECT_EQ(p[3].file, "templates/t.json");
    EXPECT_EQ(p[3].object, "/Level/Enemies/Stick[2]");
    EXPECT_EQ(p[3].field, "Bone.next");
}

TEST(Problems, ABrokenTemplateIsReportedOnceAndNeverHandedOut) {
    Fixture f;
    f.assets.write("templates/t.json",
                   R"({"name": "A", "children": [{"template": "broken"}, {"template": "broken"}]})");
    EXPECT_EQ(f.library.find("t"), nullptr);
    // By now broken has been asked for by both placements in t, and this is one more request; the
    // count below shows that none of them adds its problem again.
    EXPECT_EQ(f.library.find("broken"), nullptr);
    EXPECT_EQ(f.library.find("b")->name, "B") << "one broken file leaves the others usable";
    std::size_t layerProblems = 0;
    // Each comparison adds 1 or 0, so this counts the problems that belong to broken.json itself
    // and leaves out those t has for placing it.
    for (auto& p : f.library.problems())
        layerProblems += p.file == "templates/broken.json";
    EXPECT_EQ(layerProblems, 1u) << describeAll(f.library.problems());
}

TEST(Problems, UnreadableAndEmptyFilesAreProblemsNotCrashes) {
    Fixture f;
    // With 100000 nested lists, code that calls itself once per level could run out of stack; the
    // expected result is an ordinary problem naming the limit of 200.
    f.assets.write("templates/deep.json",
                   "{\"name\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    EXPECT_EQ(f.library.find("deep"), nullptr);
    f.assets.write("templates/empty.json", "");
    f.assets.write("templates/list.json", "[1, 2]");
    // The length 4 has to be given: the text starts with a zero byte, and without a length
    // std::string would stop there and repeat the empty case.
    f.assets.write("templates/binary.json", std::string("\x00\xff\xfe{", 4));
    // A folder whose name ends in .json: the path exists but cannot be read as a file. For this
    // one the test checks just the null result, not the wording.
    std::filesystem::create_directories(f.assets.path() / "templates/folder.json");
    for (const char* name : {"empty", "list", "binary", "folder"}) {
        EXPECT_EQ(f.library.find(name), nullptr) << name;
    }
    std::string all = describeAll(f.library.problems());
    EXPECT_NE(all.find("templates/empty.json:1:1: bad JSON"), std::string::npos) << all;
    EXPECT_NE(all.find("templates/list.json:1:1: an object is written as {...}"), std::string::npos) << all;
    EXPECT_NE(all.find("templates/binary.json:1:1: bad JSON"), std::string::npos) << all;
    EXPECT_NE(all.find("templates/deep.json: nests lists and objects more than 200 deep"), std::string::npos)
        << all;
}

struct OtherBone : Behaviour<OtherBone> {
    static constexpr const char* kTypeName = "Bone"; // a second type under a taken name
    static void describe(Describe<OtherBone>&) {}
};
// Describes a field called enabled, a key that behaviours already have in the file format (a Bone
// can be written with "enabled": false). One key cannot mean two things, so registering this type
// is a conflict.
struct Flagged : Behaviour<Flagged> {
    static constexpr const char* kTypeName = "Flagged";
    static void describe(Describe<Flagged>& d) { d.field("enabled", &Flagged::enabled); }
    bool enabled = true;
};

TEST(Problems, RegistrationMistakesAreKeptForTheCheck) {
    ComponentRegistry r = sampleRegistry();
    r.add(TypeInfo::of<Bone>(), "again"); // the same type twice is fine
    // Both types go in with one call and each gives its own conflict, so a bad type does not keep
    // the rest of its list from being checked.
    r.add({&TypeInfo::of<OtherBone>(), &TypeInfo::of<Flagged>()}, "plugin");
    ASSERT_EQ(r.conflicts().size(), 2u);
    EXPECT_EQ(r.conflicts()[0], "component type 'Bone' from plugin is already registered from tests");
    EXPECT_NE(r.conflicts()[1].find("'Flagged' from plugin describes a field 'enabled'"), std::string::npos);
    // The first type registered under a name stays: neither OtherBone nor the repeated add from
    // "again" replaces the entry or its origin.
    EXPECT_EQ(r.find("Bone"), &TypeInfo::of<Bone>());
    EXPECT_EQ(r.origin("Bone"), "tests");
}

} // namespace
