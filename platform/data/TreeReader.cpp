#include "platform/data/TreeReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/OperationCall.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Surface.h"
#include "platform/data/Suggest.h"

namespace platform {

namespace {

const std::vector<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                              "rotation", "scale", "components", "children", "onGround"};
const std::vector<std::string> kPlacementKeys = {"template", "name",       "tag",      "layer",
                                                 "active",   "position",   "rotation", "scale",
                                                 "onGround", "components", "children", "overrides"};
const std::vector<std::string> kOverrideKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                "rotation", "scale", "components", "children"};
constexpr int kLayerCount = 32;

// How a value looks in a message: texts quoted, containers by kind, long things cut short.
std::string shown(const Json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list of " + std::to_string(value.size());
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string expected(const std::string& what, const Json& value) {
    return "expected " + what + ", got " + shown(value);
}

bool readFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool readInt(const Json& value, int& out) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// [x, y], [x, y, z] or {"x": .., "y": .., "z": ..}, with between `least` and `most` numbers.
bool readNumbers(const Json& value, std::size_t least, std::size_t most, float* out) {
    static const char* const names[] = {"x", "y", "z"};
    if (value.is_array()) {
        if (value.size() < least || value.size() > most) return false;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!readFloat(value[i], out[i])) return false;
        }
        return true;
    }
    if (value.is_object()) {
        std::size_t found = 0;
        for (auto& [key, v] : value.items()) {
            std::size_t i = 0;
            while (i < most && key != names[i])
                ++i;
            if (i == most || !readFloat(v, out[i])) return false;
            ++found;
        }
        return found >= least;
    }
    return false;
}

bool readColor(const Json& value, Color& out) {
    if (value.is_string()) return Color::fromHex(value.get_ref<const std::string&>().c_str(), out);
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!readFloat(value[i], c[i])) return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// A key is [time, value] (a straight segment follows), [time, value, in, out] (a smooth segment
// with those slopes), or {"time", "value", "in", "out", "segment": "smooth" | "linear"}.
bool readCurveKey(const Json& value, CurveKey& key, std::string& why) {
    if (value.is_array()) {
        float n[4] = {0, 0, 0, 0};
        if ((value.size() != 2 && value.size() != 4) || !readNumbers(value, value.size(), 4, n)) {
            why = "a key is [time, value] or [time, value, in, out]";
            return false;
        }
        key = {n[0], n[1], n[2], n[3], value.size() == 2 ? CurveSegment::Linear : CurveSegment::Smooth};
        return true;
    }
    if (!value.is_object()) {
        why = "a key is [time, value], [time, value, in, out] or an object";
        return false;
    }
    bool hasTime = false, hasValue = false;
    for (auto& [k, v] : value.items()) {
        if (k == "segment") {
            if (v == "smooth") {
                key.segment = CurveSegment::Smooth;
            } else if (v == "linear") {
                key.segment = CurveSegment::Linear;
            } else {
                why = "segment " + expected("\"smooth\" or \"linear\"", v);
                return false;
            }
            continue;
        }
        float* slot = k == "time"    ? &key.time
                      : k == "value" ? &key.value
                      : k == "in"    ? &key.inTangent
                      : k == "out"   ? &key.outTangent
                                     : nullptr;
        if (!slot) {
            why = "a key has no \"" + k + "\"" + didYouMean(k, {"time", "value", "in", "out", "segment"});
            return false;
        }
        if (!readFloat(v, *slot)) {
            why = k + " " + expected("a number", v);
            return false;
        }
        hasTime |= k == "time";
        hasValue |= k == "value";
    }
    if (!hasTime || !hasValue) {
        why = "a key needs a time and a value";
        return false;
    }
    return true;
}

std::vector<std::string> fieldNames(const std::vector<FieldInfo>& fields) {
    std::vector<std::string> out;
    for (auto& f : fields)
        out.push_back(f.name);
    return out;
}

std::vector<std::string> choiceNames(const FieldType& type) {
    std::vector<std::string> out;
    for (auto& [name, value] : type.enumValues)
        out.push_back(name);
    return out;
}

std::string quotedList(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += i + 1 == names.size() ? " or " : ", ";
        out += "\"" + names[i] + "\"";
    }
    return out;
}

std::string lastStep(std::string_view name) {
    auto slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

} // namespace

TreeReader::TreeReader(const JsonDocument& document, const ComponentRegistry& registry,
                       TemplateSource* templates, Problems& problems)
    : document_(document), registry_(registry), templates_(templates), problems_(problems),
      problemsAtStart_(problems.size()) {}

TreeReader::~TreeReader() = default;

std::vector<std::unique_ptr<SceneObject>> TreeReader::take() {
    topList_.clear();
    return std::move(tops_);
}

void TreeReader::report(const std::string& pointer, const SceneObject* object, std::string field,
                        std::string message) {
    problems_.push_back(document_.problem(pointer, where(object), std::move(field), std::move(message)));
}

std::string TreeReader::where(const SceneObject* object) const {
    return object ? absolutePath(*object, topList_) : std::string();
}

SceneObject& TreeReader::attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    if (parent) return parent->addChild(std::move(object));
    topList_.push_back(object.get());
    tops_.push_back(std::move(object));
    return *tops_.back();
}

SceneObject* TreeReader::readTop(const Json& value, const std::string& pointer) {
    return readObject(value, pointer, nullptr);
}

// --- pass one: objects, components, placed templates ------------------------------------------------

SceneObject* TreeReader::readObject(const Json& value, const std::string& pointer, SceneObject* parent) {
    if (!value.is_object()) {
        report(pointer, parent, "", "an object is written as {...}, " + expected("an object", value));
        return nullptr;
    }
    bool placed = value.contains("template");
    std::string whyNotPlaced;
    std::unique_ptr<SceneObject> made =
        placed ? makePlaced(value, whyNotPlaced) : std::make_unique<SceneObject>("Object");
    bool placeholder = placeholders_.count(made.get()) > 0;
    SceneObject& object = attach(std::move(made), parent);

    // The name first, so that every later problem names the object as the file does.
    if (auto it = value.find("name"); it != value.end()) {
        if (it->is_string()) {
            object.name = it->get<std::string>();
        } else {
            report(pointer + "/name", &object, "name", expected("a text", *it));
        }
    }
    if (placed) {
        const Json& t = value["template"];
        if (!t.is_string()) {
            report(pointer + "/template", &object, "template", expected("a template name", t));
        } else if (placeholder) {
            report(pointer + "/template", &object, "template", whyNotPlaced);
        }
        // Overrides find their targets in the template as it was made, before anything else changes.
        if (auto it = value.find("overrides"); it != value.end() && !placeholder)
            readOverrides(object, *it, pointer + "/overrides");
    }
    for (auto& [key, v] : value.items()) {
        if (key == "name" || key == "template" || key == "overrides") continue;
        readObjectKey(object, key, v, pointer, placed);
    }
    if (!placed && value.contains("overrides"))
        report(pointer + "/overrides", &object, "overrides", "only a placed template has overrides");
    return &object;
}

std::unique_ptr<SceneObject> TreeReader::makePlaced(const Json& value, std::string& why) {
    const Json& t = value["template"];
    why = "templates cannot be placed here";
    if (t.is_string() && templates_) {
        if (const SceneObject* original = templates_->forPlacement(t.get<std::string>(), why)) {
            return original->clone();
        }
    }
    auto stand = std::make_unique<SceneObject>(t.is_string() ? lastStep(t.get<std::string>()) : "Object");
    placeholders_.insert(stand.get());
    return stand;
}

void TreeReader::readObjectKey(SceneObject& object, const std::string& key, const Json& value,
                               const std::string& pointer, bool placed) {
    std::string at = pointerChild(pointer, key);
    if (key == "tag") {
        if (value.is_string()) {
            object.tag = value.get<std::string>();
        } else {
            report(at, &object, key, expected("a text", value));
        }
    } else if (key == "layer") {
        int layer = 0;
        if (readInt(value, layer) && layer >= 0 && layer < kLayerCount) {
            object.layer = layer;
        } else {
            report(at, &object, key, expected("a layer number from 0 to 31", value));
        }
    } else if (key == "active") {
        if (value.is_boolean()) {
            object.setActive(value.get<bool>());
        } else {
            report(at, &object, key, expected("true or false", value));
        }
    } else if (key == "position") {
        Vec3 p = object.localPosition();
        float n[3] = {p.x, p.y, p.z};
        if (readNumbers(value, 2, 3, n)) {
            object.setLocalPosition({n[0], n[1], n[2]});
        } else {
            report(at, &object, key, expected("[x, y] or [x, y, z]", value));
        }
    } else if (key == "rotation") {
        Vec3 e = object.localEulerAngles();
        float n[3] = {e.x, e.y, e.z};
        if (value.is_number() && readFloat(value, n[2])) {
            object.setLocalEulerAngles({0, 0, n[2]});
        } else if (value.is_array() && readNumbers(value, 3, 3, n)) {
            object.setLocalEulerAngles({n[0], n[1], n[2]});
        } else {
            report(at, &object, key, expected("degrees about z, or [x, y, z] in degrees", value));
        }
    } else if (key == "scale") {
        Vec3 s = object.localScale();
        float n[3] = {s.x, s.y, s.z};
        float uniform = 1;
        if (value.is_number() && readFloat(value, uniform)) {
            object.setLocalScale({uniform, uniform, uniform});
        } else if (readNumbers(value, 2, 3, n)) {
            object.setLocalScale({n[0], n[1], n[2]});
        } else {
            report(at, &object, key, expected("a number, [x, y] or [x, y, z]", value));
        }
    } else if (key == "onGround") {
        if (value.is_boolean()) {
            if (value.get<bool>()) grounded_.push_back({&object, at});
        } else {
            report(at, &object, key, expected("true or false", value));
        }
    } else if (key == "components") {
        readComponents(object, value, at);
    } else if (key == "children") {
        if (!value.is_array()) {
            report(at, &object, key, expected("a list of objects", value));
            return;
        }
        for (std::size_t i = 0; i < value.size(); ++i)
            readObject(value[i], pointerChild(at, i), &object);
    } else {
        report(at, &object, "",
               "unknown key \"" + key + "\"" + didYouMean(key, placed ? kPlacementKeys : kObjectKeys));
    }
}

void TreeReader::readComponents(SceneObject& object, const Json& list, const std::string& pointer) {
    if (!list.is_array()) {
        report(pointer, &object, "components", expected("a list like [{\"RigidBody\": {...}}]", list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        std::string at = pointerChild(pointer, i);
        if (!entry.is_object() || entry.size() != 1) {
            report(at, &object, "components[" + std::to_string(i) + "]",
                   "a component is written {\"TypeName\": {fields}}, " + expected("one type name", entry));
            continue;
        }
        const std::string& typeName = entry.begin().key();
        const TypeInfo* type = registry_.find(typeName);
        if (!type) {
            report(at, &object, typeName,
                   "unknown component type \"" + typeName + "\"" + didYouMean(typeName, registry_.names()));
            continue;
        }
        if (!type->create) {
            report(at, &object, typeName, typeName + " cannot be placed on an object by itself");
            continue;
        }
        Component& component = object.addComponent(type->create());
        jobs_.push_back(FieldJob{&component, &entry.begin().value(), pointerChild(at, typeName)});
    }
}

void TreeReader::readOverrides(SceneObject& instance, const Json& overrides, const std::string& pointer) {
    if (!overrides.is_object()) {
        report(pointer, &instance, "overrides",
               expected("an object of paths, like {\"spine1\": {...}}", overrides));
        return;
    }
    // Every target is found before any is changed, so a renamed object is still found by its old name.
    std::vector<std::tuple<SceneObject*, const Json*, std::string>> targets;
    for (auto& [path, patch] : overrides.items()) {
        std::string at = pointerChild(pointer, path);
        if (!path.empty() && path.front() == '/') {
            report(at, &instance, "overrides",
                   "\"" + path + "\": override paths are relative to the placed template");
            continue;
        }
        SceneObject* target = followPath(path, &instance, topList_);
        if (!target || (target != &instance && !target->isDescendantOf(instance))) {
            report(at, &instance, "overrides", "the template has no object at \"" + path + "\"");
            continue;
        }
        if (!patch.is_object()) {
            report(at, target, "overrides", expected("an object of changes", patch));
            continue;
        }
        targets.emplace_back(target, &patch, at);
    }
    for (auto& [target, patch, at] : targets) {
        for (auto& [key, value] : patch->items()) {
            if (key == "name") {
                if (value.is_string()) {
                    target->name = value.get<std::string>();
                } else {
                    report(pointerChild(at, key), target, key, expected("a text", value));
                }
            } else if (key == "components" && value.is_array()) {
                readComponents(*target, value, pointerChild(at, key)); // a list adds components
            } else if (key == "components") {
                readOverrideComponents(*target, value, pointerChild(at, key));
            } else if (std::find(kOverrideKeys.begin(), kOverrideKeys.end(), key) != kOverrideKeys.end()) {
                readObjectKey(*target, key, value, at, false);
            } else {
                report(pointerChild(at, key), target, "",
                       "unknown key \"" + key + "\" in an override" + didYouMean(key, kOverrideKeys));
            }
        }
    }
}

void TreeReader::readOverrideComponents(SceneObject& target, const Json& components,
                                        const std::string& pointer) {
    if (!components.is_object()) {
        report(pointer, &target, "components",
               "overrides name components by type, like {\"RigidBody\": {...}}; " +
                   expected("an object", components));
        return;
    }
    for (auto& [key, fields] : components.items()) {
        std::string at = pointerChild(pointer, key);
        // "BoxCollider[1]" is the second BoxCollider of the object.
        std::string typeName = key;
        std::size_t index = 0;
        if (auto open = key.find('['); open != std::string::npos && key.back() == ']') {
            typeName = key.substr(0, open);
            std::string digits = key.substr(open + 1, key.size() - open - 2);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
                report(at, &target, key, "expected Type or Type[index]");
                continue;
            }
            index = std::stoul(digits);
        }
        Component* found = nullptr;
        std::size_t seen = 0;
        for (auto& c : target.components()) {
            if (c->type().name == typeName && seen++ == index) {
                found = c.get();
                break;
            }
        }
        if (!found) {
            std::string message = registry_.find(typeName) ? "the object has no " + key + " to override"
                                                           : "unknown component type \"" + typeName + "\"" +
                                                                 didYouMean(typeName, registry_.names());
            report(at, &target, key, message);
            continue;
        }
        jobs_.push_back(FieldJob{found, &fields, at});
    }
}

// --- pass two: fields ----------------------------------------------------------------------------

void TreeReader::finish() {
    for (auto& job : jobs_)
        applyFields(job);
    jobs_.clear();
    standOnGround();
}

namespace {

void collectSurfaces(const SceneObject& object, std::vector<const Surface*>& out) {
    for (auto& c : object.components()) {
        if (auto* s = dynamic_cast<const Surface*>(c.get())) out.push_back(s);
    }
    for (auto& child : object.children())
        collectSurfaces(*child, out);
}

std::string number(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(x * 1000) / 1000);
    return text;
}

} // namespace

// Once every field is set the surfaces know their shape: each grounded object keeps its x and has
// its y measured from the highest surface of the file under that x. Parents go before their
// children, so a child stands on the ground wherever its parent ended up.
void TreeReader::standOnGround() {
    if (grounded_.empty()) return;
    std::vector<const Surface*> surfaces;
    for (auto& top : tops_)
        collectSurfaces(*top, surfaces);
    auto depth = [](const SceneObject* o) {
        int d = 0;
        for (const SceneObject* p = o->parent(); p; p = p->parent())
            ++d;
        return d;
    };
    std::stable_sort(grounded_.begin(), grounded_.end(),
                     [&](auto& a, auto& b) { return depth(a.first) < depth(b.first); });
    for (auto& [object, pointer] : grounded_) {
        Vec3 p = object->position();
        std::optional<float> height;
        for (const Surface* s : surfaces) {
            if (auto h = s->surfaceAt(p.x); h && (!height || *h > *height)) height = h;
        }
        if (!height) {
            std::string message = "no ground under x = " + number(p.x);
            if (surfaces.empty()) {
                message += ": the file has no ground curve";
            } else {
                for (std::size_t i = 0; i < surfaces.size(); ++i) {
                    auto [from, to] = surfaces[i]->surfaceSpan();
                    message += (i ? ", " : " (the ground spans ") + number(from) + " to " + number(to);
                }
                message += ")";
            }
            report(pointer, object, "onGround", message);
            continue;
        }
        object->setPosition({p.x, *height + object->localPosition().y, p.z});
    }
    grounded_.clear();
}

void TreeReader::applyFields(const FieldJob& job) {
    Component& component = *job.component;
    const TypeInfo& type = component.type();
    SceneObject* holder = &component.object();
    if (!job.fields->is_object()) {
        report(job.pointer, holder, type.name,
               "fields are written as an object, " + expected("{...}", *job.fields));
        return;
    }
    void* self = type.self(&component);
    for (auto& [key, value] : job.fields->items()) {
        std::string at = pointerChild(job.pointer, key);
        if (key == ComponentRegistry::kEnabledKey) {
            if (value.is_boolean()) {
                component.setEnabled(value.get<bool>());
            } else {
                report(at, holder, type.name + "." + key, expected("true or false", value));
            }
            continue;
        }
        const FieldInfo* field = type.field(key);
        if (!field) {
            report(at, holder, type.name + "." + key,
                   "unknown field of " + type.name + didYouMean(key, fieldNames(type.fields)));
            continue;
        }
        Site site{at, holder, type.name + "." + key};
        readValue(*field->type, field->address(self), value, site);
        if (!field->templateNeeds.empty()) checkTemplateNeeds(*field, field->address(self), value, site);
    }
}

void TreeReader::checkTemplateNeeds(const FieldInfo& field, void* address, const Json& value,
                                    const Site& site) {
    if (field.type->kind != FieldKind::Template || !field.type->getObject) return;
    const SceneObject* linked = field.type->getObject(address);
    if (!linked) return;
    for (const std::string& needed : field.templateNeeds) {
        bool found = false;
        for (auto& c : linked->components()) {
            if (c->type().name == needed) found = true;
        }
        if (!found)
            report(site.pointer, site.object, site.field,
                   "the template " + shown(value) + " has no " + needed + " at its root, which " +
                       site.field + " needs");
    }
}

void TreeReader::readValue(const FieldType& type, void* field, const Json& value, const Site& site) {
    auto fail = [&](const std::string& what) {
        report(site.pointer, site.object, site.field, expected(what, value));
    };
    switch (type.kind) {
    case FieldKind::Bool:
        if (value.is_boolean()) {
            *static_cast<bool*>(field) = value.get<bool>();
        } else {
            fail("true or false");
        }
        break;
    case FieldKind::Int:
        if (!readInt(value, *static_cast<int*>(field))) fail("a whole number");
        break;
    case FieldKind::Float:
        if (!readFloat(value, *static_cast<float*>(field))) fail("a number");
        break;
    case FieldKind::String:
        if (value.is_string()) {
            *static_cast<std::string*>(field) = value.get<std::string>();
        } else {
            fail("a text");
        }
        break;
    case FieldKind::Vec2: {
        auto& v = *static_cast<Vec2*>(field);
        float n[2] = {v.x, v.y};
        if (readNumbers(value, 2, 2, n)) {
            v = {n[0], n[1]};
        } else {
            fail("[x, y]");
        }
        break;
    }
    case FieldKind::Vec3: {
        auto& v = *static_cast<Vec3*>(field);
        float n[3] = {v.x, v.y, 0};
        if (readNumbers(value, 2, 3, n)) {
            v = {n[0], n[1], n[2]};
        } else {
            fail("[x, y] or [x, y, z]");
        }
        break;
    }
    case FieldKind::Color:
        if (!readColor(value, *static_cast<Color*>(field)))
            fail("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
        break;
    case FieldKind::Curve: {
        if (!value.is_array()) {
            fail("a list of curve keys");
            break;
        }
        std::vector<CurveKey> keys;
        bool ok = true;
        for (std::size_t i = 0; i < value.size() && ok; ++i) {
            CurveKey key;
            std::string why;
            if (!readCurveKey(value[i], key, why)) {
                report(pointerChild(site.pointer, i), site.object, site.field + "[" + std::to_string(i) + "]",
                       why);
                ok = false;
            }
            keys.push_back(key);
        }
        if (ok) *static_cast<Curve*>(field) = Curve(std::move(keys));
        break;
    }
    case FieldKind::Object:
        readObjectLink(type, field, value, site);
        break;
    case FieldKind::Template:
        readTemplateLink(type, field, value, site);
        break;
    case FieldKind::Component:
        readComponentLink(type, field, value, site);
        break;
    case FieldKind::Enum: {
        auto names = choiceNames(type);
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            for (auto& [name, number] : type.enumValues) {
                if (name == text) {
                    type.setEnum(field, number);
                    return;
                }
            }
            report(site.pointer, site.object, site.field,
                   "expected one of " + quotedList(names) + ", got " + shown(value) +
                       didYouMean(text, names));
        } else {
            fail("one of " + quotedList(names));
        }
        break;
    }
    case FieldKind::Struct:
        readStruct(type, field, value, site);
        break;
    case FieldKind::Array: {
        if (!value.is_array()) {
            fail("a list");
            break;
        }
        // A list in a file replaces the whole list; its elements start from their defaults.
        type.resize(field, 0);
        type.resize(field, value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            readValue(
                *type.element, type.at(field, i), value[i],
                Site{pointerChild(site.pointer, i), site.object, site.field + "[" + std::to_string(i) + "]"});
        }
        break;
    }
    }
}

void TreeReader::readStruct(const FieldType& type, void* field, const Json& value, const Site& site) {
    if (&type == &fieldTypeOf<OperationCall>()) {
        readOperationCall(field, value, site);
        return;
    }
    if (!value.is_object()) {
        report(site.pointer, site.object, site.field,
               expected("an object with the fields of " + type.name, value));
        return;
    }
    const StructInfo& info = *type.structInfo;
    for (auto& [key, v] : value.items()) {
        Site inner{pointerChild(site.pointer, key), site.object, site.field + "." + key};
        const FieldInfo* f = nullptr;
        for (auto& candidate : info.fields) {
            if (candidate.name == key) f = &candidate;
        }
        if (!f) {
            report(inner.pointer, site.object, inner.field,
                   "unknown field of " + info.name + didYouMean(key, fieldNames(info.fields)));
            continue;
        }
        readValue(*f->type, f->address(field), v, inner);
    }
}

// A control's binding: {"target": "/Canvas/Menu", "operation": "MainMenu.NewGame", "argument": 2}.
// The argument goes to the slot that the operation takes; the explicit "int", "float", "bool" and
// "text" keys are accepted too, but must match what the operation takes.
void TreeReader::readOperationCall(void* field, const Json& value, const Site& site) {
    if (!value.is_object()) {
        report(
            site.pointer, site.object, site.field,
            expected(
                "a call like {\"target\": \"/Menu\", \"operation\": \"MainMenu.NewGame\", \"argument\": 2}",
                value));
        return;
    }
    auto& call = *static_cast<OperationCall*>(field);
    const Json* argument = nullptr;
    std::string explicitSlot;
    Json rest = Json::object();
    for (auto& [key, v] : value.items()) {
        if (key == "argument") {
            argument = &v;
        } else {
            if (key == "int" || key == "float" || key == "bool" || key == "text") explicitSlot = key;
            rest[key] = v;
        }
    }
    const StructInfo& info = *fieldTypeOf<OperationCall>().structInfo;
    for (auto& [key, v] : rest.items()) {
        Site inner{pointerChild(site.pointer, key), site.object, site.field + "." + key};
        const FieldInfo* f = nullptr;
        for (auto& candidate : info.fields) {
            if (candidate.name == key) f = &candidate;
        }
        if (!f) {
            auto names = fieldNames(info.fields);
            names.push_back("argument");
            report(inner.pointer, site.object, inner.field, "unknown key of a call" + didYouMean(key, names));
            continue;
        }
        readValue(*f->type, f->address(field), v, inner);
    }

    Site opSite{pointerChild(site.pointer, "operation"), site.object, site.field + ".operation"};
    if (call.operation.empty()) {
        if (argument || !explicitSlot.empty())
            report(site.pointer, site.object, site.field, "an argument without an operation");
        return;
    }
    auto dot = call.operation.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.operation.size()) {
        report(opSite.pointer, site.object, opSite.field,
               "\"" + call.operation + "\" is not of the form Type.Operation");
        return;
    }
    std::string typeName = call.operation.substr(0, dot), opName = call.operation.substr(dot + 1);
    ArgumentKind takes = ArgumentKind::None;
    if (typeName == "SceneObject") {
        if (opName != "SetActive") {
            report(opSite.pointer, site.object, opSite.field, "SceneObject has only the operation SetActive");
            return;
        }
        takes = ArgumentKind::Bool;
    } else {
        const TypeInfo* type = registry_.find(typeName);
        if (!type) {
            report(opSite.pointer, site.object, opSite.field,
                   "unknown component type \"" + typeName + "\"" + didYouMean(typeName, registry_.names()));
            return;
        }
        const OperationInfo* op = type->operation(opName);
        if (!op) {
            std::vector<std::string> ops;
            for (auto& o : type->operations)
                ops.push_back(o.name);
            report(opSite.pointer, site.object, opSite.field,
                   typeName + " has no operation \"" + opName + "\"" + didYouMean(opName, ops));
            return;
        }
        takes = op->argument;
        SceneObject* target = call.target.get();
        if (target) {
            bool has = std::any_of(target->components().begin(), target->components().end(),
                                   [&](auto& c) { return c->type().name == typeName; });
            if (!has)
                report(pointerChild(site.pointer, "target"), site.object, site.field + ".target",
                       "the target " + where(target) + " has no " + typeName);
        }
    }
    if (!call.target && !value.contains("target"))
        report(site.pointer, site.object, site.field, "the call has no target");

    static const char* const slotNames[] = {"", "int", "float", "bool", "text"};
    const std::string wanted = slotNames[static_cast<int>(takes)];
    if (!explicitSlot.empty() && explicitSlot != wanted) {
        report(pointerChild(site.pointer, explicitSlot), site.object, site.field + "." + explicitSlot,
               call.operation +
                   (takes == ArgumentKind::None
                        ? " takes no argument"
                        : std::string(wanted == "int" ? " takes an " : " takes a ") + wanted + " argument"));
    }
    if (!argument) return;
    Site argSite{pointerChild(site.pointer, "argument"), site.object, site.field + ".argument"};
    switch (takes) {
    case ArgumentKind::None:
        report(argSite.pointer, site.object, argSite.field, call.operation + " takes no argument");
        break;
    case ArgumentKind::Int:
        readValue(fieldTypeOf<int>(), &call.intArgument, *argument, argSite);
        break;
    case ArgumentKind::Float:
        readValue(fieldTypeOf<float>(), &call.floatArgument, *argument, argSite);
        break;
    case ArgumentKind::Bool:
        readValue(fieldTypeOf<bool>(), &call.boolArgument, *argument, argSite);
        break;
    case ArgumentKind::Text:
        readValue(fieldTypeOf<std::string>(), &call.textArgument, *argument, argSite);
        break;
    }
}

void TreeReader::readObjectLink(const FieldType& type, void* field, const Json& value, const Site& site) {
    if (value.is_null()) {
        type.setObject(field, nullptr);
        return;
    }
    if (!value.is_string()) {
        report(site.pointer, site.object, site.field, expected("a path to an object, or null", value));
        return;
    }
    const auto& path = value.get_ref<const std::string&>();
    SceneObject* target = followPath(path, site.object, topList_);
    if (!target) {
        report(site.pointer, site.object, site.field, "no object at \"" + path + "\"");
        return;
    }
    type.setObject(field, target);
}

// "path" takes the first component on the object that fits the link; "path:Type" names the type.
void TreeReader::readComponentLink(const FieldType& type, void* field, const Json& value, const Site& site) {
    if (value.is_null()) {
        type.setComponent(field, nullptr);
        return;
    }
    if (!value.is_string()) {
        report(site.pointer, site.object, site.field, expected("\"path\" or \"path:Type\", or null", value));
        return;
    }
    const auto& text = value.get_ref<const std::string&>();
    std::string path = text, typeName;
    if (auto colon = text.rfind(':'); colon != std::string::npos) {
        path = text.substr(0, colon);
        typeName = text.substr(colon + 1);
        if (!registry_.find(typeName)) {
            report(site.pointer, site.object, site.field,
                   "unknown component type \"" + typeName + "\"" + didYouMean(typeName, registry_.names()));
            return;
        }
    }
    SceneObject* target = followPath(path, site.object, topList_);
    if (!target) {
        report(site.pointer, site.object, site.field, "no object at \"" + path + "\"");
        return;
    }
    for (auto& c : target->components()) {
        if (!typeName.empty() && c->type().name != typeName) continue;
        if (type.accepts(c.get())) {
            type.setComponent(field, c.get());
            return;
        }
        if (!typeName.empty()) {
            report(site.pointer, site.object, site.field,
                   "a link to " + type.name + " cannot point at a " + typeName);
            return;
        }
    }
    report(site.pointer, site.object, site.field,
           "the object " + where(target) + " has no " + (typeName.empty() ? type.name : typeName));
}

void TreeReader::readTemplateLink(const FieldType& type, void* field, const Json& value, const Site& site) {
    if (value.is_null()) {
        type.setObject(field, nullptr);
        return;
    }
    if (!value.is_string()) {
        report(site.pointer, site.object, site.field, expected("a template name, or null", value));
        return;
    }
    std::string why = "templates cannot be linked here";
    SceneObject* found = templates_ ? templates_->forLink(value.get<std::string>(), why) : nullptr;
    if (!found) {
        report(site.pointer, site.object, site.field, why);
        return;
    }
    type.setObject(field, found);
}

} // namespace platform
