// Component types for the data-file tests: one field of every kind, a small ragdoll (bones and the
// joints between them) and a menu with bound operations.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/OperationCall.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"

namespace data_tests {

using namespace platform;

// Files name a mood by text, so each enumerator also needs its pair in the EnumNames table below.
// The numeric values are not written out anywhere.
enum class Mood { Calm, Angry, Limp };

} // namespace data_tests

// A template of the platform namespace can only be specialized from a namespace that encloses it,
// which is why data_tests is closed before this and opened again after it.
template <>
struct platform::EnumNames<data_tests::Mood> {
    static constexpr std::pair<const char*, data_tests::Mood> values[] = {{"Calm", data_tests::Mood::Calm},
                                                                          {"Angry", data_tests::Mood::Angry},
                                                                          {"Limp", data_tests::Mood::Limp}};
};

namespace data_tests {

using namespace platform;

// A plain value, not a Behaviour: it describes its fields the way a component does, but it exists
// only inside other types, as a single field of Hinge and Sample and as the elements of
// Sample::ranges.
struct Limits {
    static constexpr const char* kTypeName = "Limits";
    static void describe(Describe<Limits>& d) {
        d.field("lower", &Limits::lower).field("upper", &Limits::upper);
    }
    float lower = -10;
    float upper = 10;
};

class Bone : public Behaviour<Bone> {
public:
    static constexpr const char* kTypeName = "Bone";
    static void describe(Describe<Bone>& d) { d.field("mass", &Bone::mass).field("next", &Bone::next); }
    float mass = 1;
    Ref<SceneObject> next;
    // Left out of describe, so it is a counter for the tests and not a data field. It goes up once
    // per onCreate call, which lets a test tell one creation from two.
    int created = 0;
    void onCreate() override { ++created; }
};

class Hinge : public Behaviour<Hinge> {
public:
    static constexpr const char* kTypeName = "Hinge";
    static void describe(Describe<Hinge>& d) {
        d.field("connectedBody", &Hinge::connectedBody).field("limits", &Hinge::limits);
    }
    // Refers to the Bone component itself, while Bone::next refers to a whole object. In the stick
    // template the file gives only an object path, "../spine1", and the reference ends up at the
    // Bone on that object.
    Ref<Bone> connectedBody;
    Limits limits;
};

class Sample : public Behaviour<Sample> {
public:
    static constexpr const char* kTypeName = "Sample";
    // The names given here are the keys used in files, and each matches its member's name. A new
    // member needs its own line here as well, or it stays a plain C++ member, as Bone::created
    // does.
    static void describe(Describe<Sample>& d) {
        d.field("flag", &Sample::flag)
            .field("count", &Sample::count)
            .field("speed", &Sample::speed)
            .field("label", &Sample::label)
            .field("offset", &Sample::offset)
            .field("point", &Sample::point)
            .field("tint", &Sample::tint)
            .field("ramp", &Sample::ramp)
            .field("target", &Sample::target)
            .field("spawn", &Sample::spawn)
            .field("bone", &Sample::bone)
            .field("mood", &Sample::mood)
            .field("limits", &Sample::limits)
            .field("numbers", &Sample::numbers)
            .field("targets", &Sample::targets)
            .field("spawns", &Sample::spawns)
            .field("bones", &Sample::bones)
            .field("moods", &Sample::moods)
            .field("ranges", &Sample::ranges)
            .field("onClick", &Sample::onClick);
    }
    bool flag = false;
    int count = 0;
    float speed = 0;
    RecycledString label; // field values in recycled storage read and write as the standard ones do
    Vec2 offset;
    Vec3 point;
    Color tint;
    Curve ramp;
    Ref<SceneObject> target;
    TemplateRef spawn;
    Ref<Bone> bone;
    Mood mood = Mood::Calm;
    Limits limits;
    std::vector<float> numbers;
    // The other lists use std::vector. This one is a RecycledVector so that both kinds of list
    // storage are covered.
    RecycledVector<Ref<SceneObject>> targets;
    std::vector<TemplateRef> spawns;
    std::vector<Ref<Bone>> bones;
    std::vector<Mood> moods;
    std::vector<Limits> ranges;
    std::vector<OperationCall> onClick;
};

// The four operations cover the argument kinds: a whole number, a number with a fraction, a text
// and none. Each only records its call in a member, and of the members only title is a described
// field.
class Menu : public Behaviour<Menu> {
public:
    static constexpr const char* kTypeName = "Menu";
    static void describe(Describe<Menu>& d) {
        d.field("title", &Menu::title)
            .operation("NewGame", &Menu::NewGame)
            .operation("Volume", &Menu::Volume)
            .operation("Say", &Menu::Say)
            .operation("Quit", &Menu::Quit);
    }
    std::string title;
    // Starts at -1, as volume does, so that a call with the argument 0 can still be told from no
    // call at all.
    int level = -1;
    float volume = -1;
    std::string said;
    int quits = 0;
    void NewGame(int l) { level = l; }
    void Volume(float v) { volume = v; }
    void Say(const std::string& s) { said = s; }
    void Quit() { ++quits; }
};

// A type whose name holds a dot, as some of the game's do.
class MenuPause : public Behaviour<MenuPause> {
public:
    // An operation on this type reads "Menu.Pause.Toggle". Cut at the first dot, that would name
    // the type Menu and an operation "Pause.Toggle", which Menu does not have.
    static constexpr const char* kTypeName = "Menu.Pause";
    static void describe(Describe<MenuPause>& d) { d.operation("Toggle", &MenuPause::Toggle); }
    bool paused = false;
    void Toggle() { paused = !paused; }
};

// Invokes its calls once it is set up, as a pressed button would.
class Clicker : public Behaviour<Clicker> {
public:
    static constexpr const char* kTypeName = "Clicker";
    static void describe(Describe<Clicker>& d) { d.field("onClick", &Clicker::onClick); }
    std::vector<OperationCall> onClick;
    void onSetUp() override { invokeAll(onClick); }
};

// Looks for the scene's menu when it is created, as a spawner looks for what it works with.
class MenuFinder : public Behaviour<MenuFinder> {
public:
    static constexpr const char* kTypeName = "MenuFinder";
    static void describe(Describe<MenuFinder>&) {}
    bool foundMenu = false;
    // Looks once and keeps the answer, so foundMenu tells whether a Menu could be found at the
    // moment of creation. One that appears later does not change it.
    void onCreate() override { foundMenu = scene().findFirst<Menu>() != nullptr; }
};

inline ComponentRegistry sampleRegistry() {
    ComponentRegistry r;
    // Only component types are listed. Limits and Mood are left out because they are reached
    // through the fields that hold them.
    r.add({&TypeInfo::of<Bone>(), &TypeInfo::of<Hinge>(), &TypeInfo::of<Sample>(), &TypeInfo::of<Menu>(),
           &TypeInfo::of<Clicker>(), &TypeInfo::of<MenuFinder>(), &TypeInfo::of<MenuPause>()},
          "tests");
    return r;
}

} // namespace data_tests
