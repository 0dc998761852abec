/*
 * Writes JSON values into a component's fields, guided by the type descriptions. Applying fields
 * finds the description and address for each key, then hands the value to a reader that switches
 * on the field's kind and comes back to itself for list elements and struct members. Links go to
 * helpers that look up objects, components or templates. A value that does not fit is reported
 * with its place and reading moves on to the next key, so one pass can gather many problems.
 */
#include "platform/data/FieldReader.h"

#include "platform/core/Component.h"
#include "platform/core/OperationCall.h"
#include "platform/core/SceneObject.h"
#include "platform/data/JsonValues.h"
#include "platform/data/Suggest.h"

namespace platform {

std::vector<std::string> fieldNames(const std::vector<FieldInfo>& fields) {
    std::vector<std::string> out;
    for (auto& f : fields)
        out.push_back(f.name);
    return out;
}

namespace {

std::vector<std::string> choiceNames(const FieldType& type) {
    std::vector<std::string> out;
    for (auto& [name, value] : type.enumValues)
        out.push_back(name);
    return out;
}

} // namespace

// Keys are taken one by one in the order the JSON yields them. Fields that `fields` does not name
// are left alone, so they keep whatever the component had before.
void FieldReader::applyFields(Component& component, const Json& fields, const std::string& pointer) {
    const TypeInfo& type = component.type();
    SceneObject* holder = &component.object();
    if (!fields.is_object()) {
        report_.add(pointer, holder, type.name,
                    "fields are written as an object, " + expectedValue("{...}", fields));
        return;
    }
    // Fields are addressed from a void pointer, which carries no type to adjust it by, so the
    // component goes through self() first and not straight to address().
    void* self = type.self(&component);
    for (auto& [key, value] : fields.items()) {
        std::string at = pointerChild(pointer, key);
        // Tested before the field lookup, so this key reaches the component's own flag even if the
        // type describes a field of the same name. It goes through setEnabled, not through a field
        // address.
        if (key == ComponentRegistry::kEnabledKey) {
            if (value.is_boolean()) {
                component.setEnabled(value.get<bool>());
            } else {
                report_.add(at, holder, type.name + "." + key, expectedValue("true or false", value));
            }
            continue;
        }
        const FieldInfo* field = type.field(key);
        if (!field) {
            report_.add(at, holder, type.name + "." + key,
                        "unknown field of " + type.name + didYouMean(key, fieldNames(type.fields)));
            continue;
        }
        // The site's name grows as reading descends: for a type Wheel with a list field `sizes`, a
        // bad second element is reported as Wheel.sizes[1].
        ValueSite site{at, holder, type.name + "." + key, field->switchesObjects};
        readValue(*field->type, field->address(self), value, site);
        // Has to follow readValue, because it inspects the link that was just stored in the field.
        if (!field->templateNeeds.empty()) checkTemplateNeeds(*field, field->address(self), value, site);
    }
}

// Reads the link back from the field instead of looking the name up again. An empty link passes
// without a report, since the needs concern only a template that is linked.
void FieldReader::checkTemplateNeeds(const FieldInfo& field, void* address, const Json& value,
                                     const ValueSite& site) {
    if (field.type->kind != FieldKind::Template || !field.type->getObject) return;
    const SceneObject* linked = field.type->getObject(address);
    if (!linked) return;
    for (const std::string& needed : field.templateNeeds) {
        bool found = false;
        for (auto& c : linked->components()) {
            // Names must match exactly; a component of a type derived from the needed one does not
            // count. Each missing type gets its own report.
            if (c->type().name == needed) found = true;
        }
        if (!found)
            report_.add(site, "the template " + shownValue(value) + " has no " + needed +
                                  " at its root, which " + site.field + " needs");
    }
}

// The casts below are right only while type.kind agrees with what `field` points at, so a
// description and its address must be passed together.
void FieldReader::readValue(const FieldType& type, void* field, const Json& value, const ValueSite& site) {
    auto fail = [&](const std::string& what) { report_.add(site, expectedValue(what, value)); };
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
            type.setText(field, value.get_ref<const std::string&>());
        } else {
            fail("a text");
        }
        break;
    case FieldKind::Vec2: {
        auto& v = *static_cast<Vec2*>(field);
        // Numbers go into a local array first, so a value that turns out wrong halfway leaves the
        // vector as it was.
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
        // The third slot starts at 0 and not at v.z, so that [x, y] does not carry over the old
        // depth.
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
        // All or nothing: with three keys of which the second is bad, the report names [1], the
        // third is not looked at and the field keeps its old curve. The bad key is still pushed,
        // but the list is then thrown away.
        bool ok = true;
        for (std::size_t i = 0; i < value.size() && ok; ++i) {
            CurveKey key;
            std::string why;
            if (!readCurveKey(value[i], key, why)) {
                report_.add(pointerChild(site.pointer, i), site.object,
                            site.field + "[" + std::to_string(i) + "]", why);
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
                    // Leaves the whole method; a break would end only the loop and run into the
                    // report below.
                    return;
                }
            }
            report_.add(site, "expected one of " + quotedList(names) + ", got " + shownValue(value) +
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
        // Unlike curve keys, a bad element does not stop the rest. It keeps its slot, so later
        // elements stay at the index they have in the file. The switched mark is passed down,
        // which puts every object link in such a list through the check in readObjectLink.
        for (std::size_t i = 0; i < value.size(); ++i) {
            readValue(*type.element, type.at(field, i), value[i],
                      ValueSite{pointerChild(site.pointer, i), site.object,
                                site.field + "[" + std::to_string(i) + "]", site.switched});
        }
        break;
    }
    }
}

void FieldReader::readStruct(const FieldType& type, void* field, const Json& value, const ValueSite& site) {
    // Compared by address, which relies on fieldTypeOf giving the same object each time. It comes
    // before the object check so that readOperationCall itself decides which JSON forms it takes.
    if (&type == &fieldTypeOf<OperationCall>()) {
        readOperationCall(*this, field, value, site);
        return;
    }
    if (!value.is_object()) {
        report_.add(site, expectedValue("an object with the fields of " + type.name, value));
        return;
    }
    const StructInfo& info = *type.structInfo;
    // Members the file leaves out are not touched. In a list element they therefore hold defaults,
    // while a struct directly in a component keeps its earlier values.
    for (auto& [key, v] : value.items()) {
        ValueSite inner{pointerChild(site.pointer, key), site.object, site.field + "." + key};
        const FieldInfo* f = info.field(key);
        if (!f) {
            report_.add(inner, "unknown field of " + info.name + didYouMean(key, fieldNames(info.fields)));
            continue;
        }
        readValue(*f->type, f->address(field), v, inner);
    }
}

// A null result means the work is finished: JSON null has cleared the link, or a value of the
// wrong kind has been reported. Callers then just return. Otherwise the pointer refers into
// `value` and is good only as long as that JSON is.
const std::string* FieldReader::linkText(const FieldType& type, void* field, const Json& value,
                                         const ValueSite& site, const std::string& takes) {
    if (value.is_null()) {
        // Object and template links both store an object, so they share setObject.
        if (type.kind == FieldKind::Component) {
            type.setComponent(field, nullptr);
        } else {
            type.setObject(field, nullptr);
        }
        return nullptr;
    }
    if (!value.is_string()) {
        report_.add(site, expectedValue(takes + ", or null", value));
        return nullptr;
    }
    return &value.get_ref<const std::string&>();
}

void FieldReader::readObjectLink(const FieldType& type, void* field, const Json& value,
                                 const ValueSite& site) {
    const std::string* path = linkText(type, field, value, site, "a path to an object");
    if (!path) return;
    // The target is looked up right away, so the objects a link names must exist before the fields
    // are applied.
    SceneObject* target = followPath(*path, site.object, report_.tops());
    if (!target) {
        report_.add(site, "no object at \"" + *path + "\"");
        return;
    }
    // For a component on car/wheel, a switched link to the wheel or to the car is refused, while
    // one to another child of the car is accepted.
    if (site.switched && site.object && (target == site.object || site.object->isDescendantOf(*target))) {
        report_.add(site, "\"" + *path +
                              "\" is the component's own object or holds it: switching it off would switch "
                              "the component off with it");
        return;
    }
    type.setObject(field, target);
}

// "path" takes the first component on the object that fits the link; "path:Type" names the type.
void FieldReader::readComponentLink(const FieldType& type, void* field, const Json& value,
                                    const ValueSite& site) {
    const std::string* text = linkText(type, field, value, site, "\"path\" or \"path:Type\"");
    if (!text) return;
    std::string path = *text, typeName;
    // Splits at the last colon, so an object name may contain one if a type follows: "a:b:Wheel"
    // gives the path "a:b" and the type "Wheel".
    if (auto colon = text->rfind(':'); colon != std::string::npos) {
        path = text->substr(0, colon);
        typeName = text->substr(colon + 1);
        // Checked before the path, so a misspelt type gets a hint instead of a message that the
        // object lacks it.
        if (!registry_.find(typeName)) {
            report_.add(site, "unknown component type \"" + typeName + "\"" +
                                  didYouMean(typeName, registry_.names()));
            return;
        }
    }
    SceneObject* target = followPath(path, site.object, report_.tops());
    if (!target) {
        report_.add(site, "no object at \"" + path + "\"");
        return;
    }
    for (auto& c : target->components()) {
        if (!typeName.empty() && c->type().name != typeName) continue;
        // Without a type name the order of components decides: if the second and third both fit
        // the link, the second is taken.
        if (type.accepts(c.get())) {
            type.setComponent(field, c.get());
            return;
        }
        // A component with the requested name was found but the link does not accept it, so the
        // search ends. Without a name, the next component is tried.
        if (!typeName.empty()) {
            report_.add(site, "a link to " + type.name + " cannot point at a " + typeName);
            return;
        }
    }
    report_.add(site, "the object " + report_.where(target) + " has no " +
                          (typeName.empty() ? type.name : typeName));
}

void FieldReader::readTemplateLink(const FieldType& type, void* field, const Json& value,
                                   const ValueSite& site) {
    const std::string* name = linkText(type, field, value, site, "a template name");
    if (!name) return;
    // Preset for a reader that has no templates, where forLink is not called; otherwise forLink
    // receives the text and can replace it.
    std::string why = "templates cannot be linked here";
    SceneObject* found = templates_ ? templates_->forLink(*name, why) : nullptr;
    if (!found) {
        report_.add(site, why);
        return;
    }
    // The field points at the very object forLink returned; no instance is made here.
    type.setObject(field, found);
}

} // namespace platform
