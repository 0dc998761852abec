/*
 * Builds scene objects from a parsed data file in two passes. readTop(), called for each top-level
 * object, makes the objects, components and placed templates and sets the object keys, but only
 * queues component fields in jobs_ and onGround objects in grounded_. finish() then applies the
 * fields, runs the value checks and stands objects on the ground, and take() hands over the
 * result. The order matters because fields may link to objects further on in the file, and
 * surfaces have no shape before their fields are set. Problems go to the report and reading
 * carries on.
 */
#include "platform/data/TreeReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/OperationCall.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Surface.h"
#include "platform/data/JsonValues.h"
#include "platform/data/Suggest.h"

namespace platform {

namespace {

// For plain objects and placed templates the key lists only feed the spelling hints; the branches
// of readObjectKey() decide what is accepted. A new key belongs in both.
const std::vector<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                              "rotation", "scale", "components", "children", "onGround"};
const std::vector<std::string> kPlacementKeys = {"template", "name",       "tag",      "layer",
                                                 "active",   "position",   "rotation", "scale",
                                                 "onGround", "components", "children", "overrides"};
// This list also decides: an override key outside it is refused. onGround is not in it, so an
// override cannot ground an object of the template.
const std::vector<std::string> kOverrideKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                "rotation", "scale", "components", "children"};
constexpr int kLayerCount = 32;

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
    // Ownership leaves with the returned objects, so the raw pointers to them are dropped. Call
    // this after finish(), which still needs tops_.
    topList_.clear();
    return std::move(tops_);
}

SceneObject& TreeReader::attach(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    if (parent) return parent->addChild(std::move(object));
    // topList_ mirrors tops_ with raw pointers, the form followPath() takes.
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
        report_.add(pointer, parent, "",
                    "an object is written as {...}, " + expectedValue("an object", value));
        return nullptr;
    }
    bool placed = value.contains("template");
    std::string whyNotPlaced;
    std::unique_ptr<SceneObject> made =
        placed ? makePlaced(value, whyNotPlaced) : std::make_unique<SceneObject>("Object");
    bool placeholder = placeholders_.count(made.get()) > 0;
    // Attached before its keys are read, so children and reports are made with the parent chain in
    // place.
    SceneObject& object = attach(std::move(made), parent);

    // The name first, so that every later problem names the object as the file does.
    if (auto it = value.find("name"); it != value.end()) {
        if (it->is_string()) {
            object.name = it->get<std::string>();
        } else {
            report_.add(pointer + "/name", &object, "name", expectedValue("a text", *it));
        }
    }
    if (placed) {
        const Json& t = value["template"];
        if (!t.is_string()) {
            report_.add(pointer + "/template", &object, "template", expectedValue("a template name", t));
        } else if (placeholder) {
            report_.add(pointer + "/template", &object, "template", whyNotPlaced);
        }
        // Overrides find their targets in the template as it was made, before anything else changes.
        if (auto it = value.find("overrides"); it != value.end() && !placeholder)
            readOverrides(object, *it, pointer + "/overrides");
    }
    // On a placed template these keys go on top of the copy: position and the like replace its
    // values, while components and children are added to its own.
    for (auto& [key, v] : value.items()) {
        if (key == "name" || key == "template" || key == "overrides") continue;
        readObjectKey(object, key, v, pointer, placed);
    }
    // The loop above skips this key in silence, so on a plain object it has to be reported here.
    if (!placed && value.contains("overrides"))
        report_.add(pointer + "/overrides", &object, "overrides", "only a placed template has overrides");
    return &object;
}

std::unique_ptr<SceneObject> TreeReader::makePlaced(const Json& value, std::string& why) {
    const Json& t = value["template"];
    // This reason stands when there is no template source; forPlacement() puts its own in place
    // when it fails.
    why = "templates cannot be placed here";
    if (t.is_string() && templates_) {
        if (const SceneObject* original = templates_->forPlacement(t.get<std::string>(), why)) {
            return original->clone();
        }
    }
    // An empty placeholder takes the template's place, so the rest of the entry is still read and
    // its problems found in the same run. For "figures/stickman" it is called "stickman" until a
    // "name" key changes it.
    auto stand = std::make_unique<SceneObject>(t.is_string() ? lastStep(t.get<std::string>()) : "Object");
    placeholders_.insert(stand.get());
    return stand;
}

// Sets one key of an object, for plain objects, placed templates and overrides alike. A bad simple
// value is reported and the object keeps what it had. placed only picks the list for the spelling
// hint.
void TreeReader::readObjectKey(SceneObject& object, const std::string& key, const Json& value,
                               const std::string& pointer, bool placed) {
    std::string at = pointerChild(pointer, key);
    if (key == "tag") {
        if (value.is_string()) {
            object.tag = value.get<std::string>();
        } else {
            report_.add(at, &object, key, expectedValue("a text", value));
        }
    } else if (key == "layer") {
        int layer = 0;
        if (readInt(value, layer) && layer >= 0 && layer < kLayerCount) {
            object.layer = layer;
        } else {
            report_.add(at, &object, key, expectedValue("a layer number from 0 to 31", value));
        }
    } else if (key == "active") {
        if (value.is_boolean()) {
            object.setActive(value.get<bool>());
        } else {
            report_.add(at, &object, key, expectedValue("true or false", value));
        }
    } else if (key == "position") {
        Vec3 p = object.localPosition();
        // Starts from the present position, so [x, y] leaves z as it is.
        float n[3] = {p.x, p.y, p.z};
        if (readNumbers(value, 2, 3, n)) {
            object.setLocalPosition({n[0], n[1], n[2]});
        } else {
            report_.add(at, &object, key, expectedValue("[x, y] or [x, y, z]", value));
        }
    } else if (key == "rotation") {
        Vec3 e = object.localEulerAngles();
        float n[3] = {e.x, e.y, e.z};
        if (value.is_number() && readFloat(value, n[2])) {
            // A single number is the whole rotation: x and y go back to 0, even on a placed
            // template that had them turned.
            object.setLocalEulerAngles({0, 0, n[2]});
        } else if (value.is_array() && readNumbers(value, 3, 3, n)) {
            object.setLocalEulerAngles({n[0], n[1], n[2]});
        } else {
            report_.add(at, &object, key, expectedValue("degrees about z, or [x, y, z] in degrees", value));
        }
    } else if (key == "scale") {
        Vec3 s = object.localScale();
        float n[3] = {s.x, s.y, s.z};
        float uniform = 1;
        // A single number also scales z, while [x, y] keeps the present z: 2 gives (2, 2, 2), and
        // [2, 3] on a z of 1 gives (2, 3, 1).
        if (value.is_number() && readFloat(value, uniform)) {
            object.setLocalScale({uniform, uniform, uniform});
        } else if (readNumbers(value, 2, 3, n)) {
            object.setLocalScale({n[0], n[1], n[2]});
        } else {
            report_.add(at, &object, key, expectedValue("a number, [x, y] or [x, y, z]", value));
        }
    } else if (key == "onGround") {
        if (value.is_boolean()) {
            // Only queued, since the ground has no shape until finish() has set the fields. false
            // is accepted and does nothing.
            if (value.get<bool>()) grounded_.push_back({&object, at});
        } else {
            report_.add(at, &object, key, expectedValue("true or false", value));
        }
    } else if (key == "components") {
        readComponents(object, value, at);
    } else if (key == "children") {
        if (!value.is_array()) {
            report_.add(at, &object, key, expectedValue("a list of objects", value));
            return;
        }
        // Children go through readObject() again, so a child may itself be a placed template. A
        // bad child is reported and the others are still read.
        for (std::size_t i = 0; i < value.size(); ++i)
            readObject(value[i], pointerChild(at, i), &object);
    } else {
        report_.add(at, &object, "",
                    "unknown key \"" + key + "\"" + didYouMean(key, placed ? kPlacementKeys : kObjectKeys));
    }
}

// Makes the components at once and leaves their fields for finish(). Each entry holds exactly one
// key, the type name, so the list keeps its order and can name the same type twice.
void TreeReader::readComponents(SceneObject& object, const Json& list, const std::string& pointer) {
    if (!list.is_array()) {
        report_.add(pointer, &object, "components",
                    expectedValue("a list like [{\"RigidBody\": {...}}]", list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        std::string at = pointerChild(pointer, i);
        if (!entry.is_object() || entry.size() != 1) {
            report_.add(at, &object, "components[" + std::to_string(i) + "]",
                        "a component is written {\"TypeName\": {fields}}, " +
                            expectedValue("one type name", entry));
            continue;
        }
        const std::string& typeName = entry.begin().key();
        const TypeInfo* type = registry_.find(typeName);
        if (!type) {
            report_.add(at, &object, typeName,
                        "unknown component type \"" + typeName + "\"" +
                            didYouMean(typeName, registry_.names()));
            continue;
        }
        if (!type->create) {
            report_.add(at, &object, typeName, typeName + " cannot be placed on an object by itself");
            continue;
        }
        Component& component = object.addComponent(type->create());
        // The job keeps addresses: the object owns the component, and the fields stay in the
        // parsed document, which must therefore live until finish().
        jobs_.push_back(FieldJob{&component, &entry.begin().value(), pointerChild(at, typeName)});
    }
}

void TreeReader::readOverrides(SceneObject& instance, const Json& overrides, const std::string& pointer) {
    if (!overrides.is_object()) {
        report_.add(pointer, &instance, "overrides",
                    expectedValue("an object of paths, like {\"spine1\": {...}}", overrides));
        return;
    }
    // Every target is found before any is changed, so a renamed object is still found by its old name.
    std::vector<std::tuple<SceneObject*, const Json*, std::string>> targets;
    // With {"a": {"name": "b"}, "b": {...}} the second entry still means the object the template
    // calls b.
    for (auto& [path, patch] : overrides.items()) {
        std::string at = pointerChild(pointer, path);
        if (!path.empty() && path.front() == '/') {
            report_.add(at, &instance, "overrides",
                        "\"" + path + "\": override paths are relative to the placed template");
            continue;
        }
        SceneObject* target = followPath(path, &instance, topList_);
        // A target outside the copy counts as not found, so an override cannot change the rest of
        // the file.
        if (!target || (target != &instance && !target->isDescendantOf(instance))) {
            report_.add(at, &instance, "overrides", "the template has no object at \"" + path + "\"");
            continue;
        }
        if (!patch.is_object()) {
            report_.add(at, target, "overrides", expectedValue("an object of changes", patch));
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
                    report_.add(pointerChild(at, key), target, key, expectedValue("a text", value));
                }
            } else if (key == "components" && value.is_array()) {
                readComponents(*target, value, pointerChild(at, key)); // a list adds components
            } else if (key == "components") {
                readOverrideComponents(*target, value, pointerChild(at, key));
            } else if (std::find(kOverrideKeys.begin(), kOverrideKeys.end(), key) != kOverrideKeys.end()) {
                readObjectKey(*target, key, value, at, false);
            } else {
                report_.add(pointerChild(at, key), target, "",
                            "unknown key \"" + key + "\" in an override" + didYouMean(key, kOverrideKeys));
            }
        }
    }
}

// Queues fields for components the object already has and adds none. They are jobs like the
// others, so their links too wait for finish().
void TreeReader::readOverrideComponents(SceneObject& target, const Json& components,
                                        const std::string& pointer) {
    if (!components.is_object()) {
        report_.add(pointer, &target, "components",
                    "overrides name components by type, like {\"RigidBody\": {...}}; " +
                        expectedValue("an object", components));
        return;
    }
    for (auto& [key, fields] : components.items()) {
        std::string at = pointerChild(pointer, key);
        // "BoxCollider[1]" is the second BoxCollider of the object.
        std::string typeName = key;
        std::size_t index = 0;
        // For "BoxCollider[1]" open is 11 and the size 14, so typeName takes 11 letters and digits
        // the 14 - 11 - 2 = 1 between the brackets. Without brackets the index stays 0, the first
        // of the type.
        if (auto open = key.find('['); open != std::string::npos && key.back() == ']') {
            typeName = key.substr(0, open);
            std::string digits = key.substr(open + 1, key.size() - open - 2);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
                report_.add(at, &target, key, "expected Type or Type[index]");
                continue;
            }
            index = std::stoul(digits);
        }
        Component* found = nullptr;
        std::size_t seen = 0;
        for (auto& c : target.components()) {
            // seen moves on only at components of this type, as && stops at another name. For
            // index 1 the first match compares 0 and raises seen; the second compares 1 and is
            // taken.
            if (c->type().name == typeName && seen++ == index) {
                found = c.get();
                break;
            }
        }
        if (!found) {
            std::string message = registry_.find(typeName) ? "the object has no " + key + " to override"
                                                           : "unknown component type \"" + typeName + "\"" +
                                                                 didYouMean(typeName, registry_.names());
            report_.add(at, &target, key, message);
            continue;
        }
        jobs_.push_back(FieldJob{found, &fields, at});
    }
}

// --- pass two: fields, then the objects stood on the ground
// ----------------------------------------------------------------------------

void TreeReader::finish() {
    // In queue order, so when two jobs name the same component the later one is applied last.
    for (auto& job : jobs_)
        fields_.applyFields(*job.component, *job.fields, job.pointer);
    // Uses jobs_ to know which components were set, hence before the clear.
    checkValues();
    jobs_.clear();
    standOnGround();
}

// Each component this file set is checked once, at the place of its last field job (an override of a
// placed template's component is checked where the override is).
void TreeReader::checkValues() {
    std::unordered_map<const Component*, std::size_t> last;
    // Later jobs overwrite the entry: "BoxCollider" and "BoxCollider[0]" in one override are two
    // jobs for one component, and it is checked just at the second.
    for (std::size_t i = 0; i < jobs_.size(); ++i)
        last[jobs_[i].component] = i;
    // Walks the jobs rather than the unordered map, so problems come out in the order of the jobs.
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        Component& component = *jobs_[i].component;
        if (last[&component] != i) continue;
        const TypeInfo& type = component.type();
        for (const ValueCheck& check : type.checks) {
            std::string problem = check(component);
            if (!problem.empty()) report_.add(jobs_[i].pointer, &component.object(), type.name, problem);
        }
    }
}

namespace {

// Goes through the whole subtree, placed templates included, and finds surfaces by cast rather
// than by type name. The objects keep ownership of what is collected.
void collectSurfaces(const SceneObject& object, std::vector<const Surface*>& out) {
    for (auto& c : object.components()) {
        if (auto* s = dynamic_cast<const Surface*>(c.get())) out.push_back(s);
    }
    for (auto& child : object.children())
        collectSurfaces(*child, out);
}

// Rounds to thousandths for messages: 12.34567 becomes "12.346".
std::string shortNumber(float x) {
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
    // Stable, so objects of equal depth keep the order in which they were read.
    std::stable_sort(grounded_.begin(), grounded_.end(),
                     [&](auto& a, auto& b) { return depth(a.first) < depth(b.first); });
    for (auto& [object, pointer] : grounded_) {
        // The world position, read only now because grounding a parent may have moved this object.
        Vec3 p = object->position();
        std::optional<float> height;
        for (const Surface* s : surfaces) {
            // An empty h means this surface gives no height at x. Of those that do, the highest
            // wins: heights 1 and 3 give 3.
            if (auto h = s->surfaceAt(p.x); h && (!height || *h > *height)) height = h;
        }
        if (!height) {
            std::string message = "no ground under x = " + shortNumber(p.x);
            if (surfaces.empty()) {
                message += ": the file has no ground curve";
            } else {
                // Adds text such as " (the ground spans 0 to 40, 60 to 90)", which shows the x
                // values that would do.
                for (std::size_t i = 0; i < surfaces.size(); ++i) {
                    auto [from, to] = surfaces[i]->surfaceSpan();
                    message +=
                        (i ? ", " : " (the ground spans ") + shortNumber(from) + " to " + shortNumber(to);
                }
                message += ")";
            }
            report_.add(pointer, object, "onGround", message);
            continue;
        }
        // The local y serves as the height above the ground: with ground at 3 and a y of 0.5 the
        // object lands at world y 3.5. Under a parent this may change the local y.
        object->setPosition({p.x, *height + object->localPosition().y, p.z});
    }
    // Emptied because a second grounding would take the new local y for the height above the
    // ground.
    grounded_.clear();
}

} // namespace platform
