#include "platform/replay/StateDump.h"

#include <fstream>
#include <map>

#include "platform/core/Engine.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TreeWriter.h"
#include "platform/store/PreferencesStore.h"

namespace platform {

namespace {

Json pose(const TreeWriter& writer, const SceneObject& o) {
    // Through the writer's number form, so that a dump shows 0.1 and not 0.100000001.
    static const FieldType& real = fieldTypeOf<float>();
    Vec3 p = o.position();
    float r = o.rotation();
    Json position = Json::array();
    for (float c : {p.x, p.y, p.z})
        position.push_back(writer.value(real, &c, o));
    return Json{{"position", std::move(position)}, {"rotation", writer.value(real, &r, o)}};
}

Json componentEntry(const TreeWriter& writer, const Component& c) {
    const TypeInfo& type = c.type();
    void* self = type.self(const_cast<Component*>(&c));
    Json fields = Json::object();
    for (auto& f : type.fields)
        fields[f.name] = writer.value(*f.type, f.address(self), c.object());
    return Json{{"type", type.name}, {"enabled", c.enabled()}, {"fields", std::move(fields)}};
}

// Walks the tree depth first, naming each object as a path would: a later sibling of the same name
// gets its index ("Stick[1]").
void walk(const TreeWriter& writer, const SceneObject& o, const std::string& path, Json& out) {
    Json entry = Json::object();
    entry["path"] = path;
    entry["name"] = o.name;
    entry["tag"] = o.tag;
    entry["layer"] = o.layer;
    entry["active"] = o.activeSelf();
    Json p = pose(writer, o);
    entry["position"] = std::move(p["position"]);
    entry["rotation"] = std::move(p["rotation"]);
    Json components = Json::array();
    for (auto& c : o.components())
        components.push_back(componentEntry(writer, *c));
    entry["components"] = std::move(components);
    out.push_back(std::move(entry));

    std::map<std::string, int> seen;
    for (auto& child : o.children()) {
        int earlier = seen[child->name]++;
        std::string step = earlier == 0 ? child->name : child->name + "[" + std::to_string(earlier) + "]";
        walk(writer, *child, path + "/" + step, out);
    }
}

} // namespace

Json dumpState(Engine& engine, const PreferencesStore* store) {
    Scene& scene = engine.scene();
    TopObjects tops;
    for (auto& r : scene.roots())
        tops.push_back(r.get());
    TemplateLibrary* templates = engine.find<TemplateLibrary>();
    TreeWriter writer(tops,
                      [templates](const SceneObject* o) { return templates ? templates->nameOf(o) : ""; });
    writer.setAbsoluteLinks(true);

    Json dump = Json::object();
    dump["scene"] = scene.index();
    dump["frame"] = engine.time().frameCount;
    dump["time"] = engine.time().time;
    Json objects = Json::array();
    std::map<std::string, int> seen;
    for (SceneObject* top : tops) {
        int earlier = seen[top->name]++;
        walk(writer, *top, "/" + (earlier == 0 ? top->name : top->name + "[" + std::to_string(earlier) + "]"),
             objects);
    }
    dump["objects"] = std::move(objects);
    if (store) {
        const SceneObject holder("preferences"); // floats need no holder, but the writer asks for one
        Json prefs = Json::object();
        for (auto& e : store->entries()) {
            if (auto* i = std::get_if<int>(&e.value)) {
                prefs[e.key] = Json{{"int", *i}};
            } else if (auto* f = std::get_if<float>(&e.value)) {
                static const FieldType& real = fieldTypeOf<float>();
                prefs[e.key] = Json{{"float", writer.value(real, f, holder)}};
            } else {
                prefs[e.key] = Json{{"str", std::get<std::string>(e.value)}};
            }
        }
        dump["preferences"] = std::move(prefs);
    }
    return dump;
}

std::string writeStateDump(const std::filesystem::path& path, const Json& dump) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return "cannot write the state dump to " + path.string();
    out << TreeWriter::text(dump);
    out.flush();
    if (!out) return "cannot write the state dump to " + path.string();
    return "";
}

} // namespace platform
