/*
 * Builds a JSON picture of the running scene and can save it as text. dumpState gathers the
 * scene's roots, hands them to one TreeWriter that turns field values into JSON, and lets walk
 * descend from each root, appending one entry per object to a single flat array. The tree's shape
 * therefore survives only in each entry's path. Preferences follow when a store is given, and
 * writeStateDump puts a finished dump on disk.
 */
#include "platform/replay/StateDump.h"

#include <fstream>
#include <map>

#include "platform/core/Engine.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TreeWriter.h"
#include "platform/store/PreferencesStore.h"

namespace platform {

namespace {

// Through the writer's number form, so that a dump shows 0.1 and not 0.100000001.
JsonValue real(const TreeWriter& writer, float value, const SceneObject& holder) {
    static const FieldType& type = fieldTypeOf<float>();
    return writer.value(type, &value, holder);
}

// Fields are addressed from the pointer that type.self returns, not from the Component itself. The
// const_cast only serves that call; the values are read, not changed. The component's object goes
// along as the holder for the writer.
JsonValue componentEntry(const TreeWriter& writer, const Component& c) {
    const TypeInfo& type = c.type();
    void* self = type.self(const_cast<Component*>(&c));
    JsonValue fields = JsonValue::object();
    for (auto& f : type.fields)
        fields.set(f.name, writer.value(*f.type, f.address(self), c.object()));
    JsonValue entry = JsonValue::object();
    entry.set("type", type.name).set("enabled", c.enabled()).set("fields", std::move(fields));
    return entry;
}

// Walks the tree depth first, naming each object as a path would: a later sibling of the same name
// gets its index ("Stick[1]").
void walk(const TreeWriter& writer, const SceneObject& o, const std::string& path, JsonValue& out) {
    JsonValue entry = JsonValue::object();
    entry.set("path", path).set("name", o.name).set("tag", o.tag.str()).set("layer", o.layer);
    entry.set("active", o.activeSelf());
    Vec3 p = o.position();
    JsonValue position = JsonValue::array();
    for (float c : {p.x, p.y, p.z})
        position.push(real(writer, c, o));
    entry.set("position", std::move(position)).set("rotation", real(writer, o.rotation(), o));
    JsonValue components = JsonValue::array();
    for (auto& c : o.components())
        components.push(componentEntry(writer, *c));
    entry.set("components", std::move(components));
    // Added before the children are walked, so a parent's entry comes ahead of theirs.
    out.push(std::move(entry));

    // Counted afresh for each parent, so equal names under different parents do not affect each
    // other. Three children named Stick under /Table become /Table/Stick, /Table/Stick[1] and
    // /Table/Stick[2].
    std::map<std::string, int> seen;
    for (auto& child : o.children()) {
        int earlier = seen[child->name]++;
        std::string step = earlier == 0 ? child->name : child->name + "[" + std::to_string(earlier) + "]";
        walk(writer, *child, path + "/" + step, out);
    }
}

} // namespace

JsonValue dumpState(Engine& engine, const PreferencesStore* store) {
    Scene& scene = engine.scene();
    TopObjects tops;
    for (auto& r : scene.roots())
        tops.push_back(r.get());
    TemplateLibrary* templates = engine.find<TemplateLibrary>();
    TreeWriter writer(tops,
                      [templates](const SceneObject* o) { return templates ? templates->nameOf(o) : ""; });
    writer.setAbsoluteLinks(true);

    JsonValue dump = JsonValue::object();
    dump.set("scene", scene.index()).set("frame", engine.time().frameCount).set("time", engine.time().time);
    JsonValue objects = JsonValue::array();
    // Roots have no parent to count them, so their repeated names are numbered here by the same
    // rule as in walk.
    std::map<std::string, int> seen;
    for (SceneObject* top : tops) {
        int earlier = seen[top->name]++;
        walk(writer, *top, "/" + (earlier == 0 ? top->name : top->name + "[" + std::to_string(earlier) + "]"),
             objects);
    }
    dump.set("objects", std::move(objects));
    if (store) {
        const SceneObject holder("preferences"); // floats need no holder, but the writer asks for one
        JsonValue prefs = JsonValue::object();
        for (auto& e : store->entries()) {
            JsonValue typed = JsonValue::object();
            // The stored type becomes the key, which keeps an int 1 and a float 1 apart in the
            // dump.
            if (auto* i = std::get_if<int>(&e.value)) {
                typed.set("int", *i);
            } else if (auto* f = std::get_if<float>(&e.value)) {
                typed.set("float", real(writer, *f, holder));
            } else {
                typed.set("str", std::get<std::string>(e.value));
            }
            prefs.set(e.key, std::move(typed));
        }
        dump.set("preferences", std::move(prefs));
    }
    return dump;
}

std::string writeStateDump(const std::filesystem::path& path, JsonView dump) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return "cannot write the state dump to " + path.string();
    out << TreeWriter::text(dump);
    out.flush();
    // Output is buffered, so a failure such as a full disk may show only after the flush.
    if (!out) return "cannot write the state dump to " + path.string();
    return "";
}

} // namespace platform
