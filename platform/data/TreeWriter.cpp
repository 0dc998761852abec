/*
 * Turns live scene objects into JSON by walking them depth first. TreeWriting::object writes an
 * object's own settings, hands its components to component, then calls itself for the children;
 * component passes its fields to value, which picks a JSON form by field kind and calls itself for
 * structs and arrays. Links go through linkPath, which depends on the top-level list given at
 * construction and on the absolute-links switch, so that switch must be set before writing starts.
 * TreeWriter at the end forwards to a TreeWriting and converts between the library's JSON type and
 * the wrapped one.
 */
#include "platform/data/TreeWriter.h"

#include "platform/data/TreeWriting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/Component.h"
#include "platform/core/OperationCall.h"
#include "platform/core/SceneObject.h"
#include "platform/data/JsonFormat.h"

namespace platform {

namespace {

// The shortest decimal that reads back as the same float, so a file says 0.1 and not 0.100000001.
Json number(float f) {
    // The shortest form of a float is far below 32 characters, which leaves room for the
    // terminator that strtod needs.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    if (ec != std::errc()) return static_cast<double>(f);
    *end = '\0';
    // Going through text matters: 0.1f widened directly to double is 0.10000000149..., while
    // parsing "0.1" gives the double that prints as 0.1.
    double d = std::strtod(buffer, nullptr);
    // Whole values become integers, so 3.0f is written as 3. The 1e9 limit keeps the cast well
    // inside long long and leaves infinity as a double; NaN fails the first comparison and does
    // too.
    if (d == std::floor(d) && std::fabs(d) < 1e9) return static_cast<long long>(d);
    return d;
}

Json numbers(std::initializer_list<float> values) {
    Json out = Json::array();
    for (float v : values)
        out.push_back(number(v));
    return out;
}

// Tells whether a channel survives the trip through one byte, and gives that byte. 0.2 scales to
// 51, and 51 / 255 is the same float again, so it passes; 0.5 rounds to 128, which reads back as
// about 0.502, so it fails. Values outside 0 to 1 fail on the range or on the comparison.
bool byteExact(float channel, int& byte) {
    float scaled = channel * 255.0f;
    byte = static_cast<int>(std::lround(scaled));
    return byte >= 0 && byte <= 255 && static_cast<float>(byte) / 255.0f == channel;
}

// Uses hex when no channel loses anything by it, else a list of four numbers. Red 1, green 0.2,
// blue 0, alpha 1 gives "#FF3300"; with green 0.5 the same colour is written as [1, 0.5, 0, 1].
Json colour(const Color& c) {
    int bytes[4];
    if (byteExact(c.r, bytes[0]) && byteExact(c.g, bytes[1]) && byteExact(c.b, bytes[2]) &&
        byteExact(c.a, bytes[3])) {
        static const char* const digits = "0123456789ABCDEF";
        std::string hex = "#";
        // Alpha is left out at 255, so six digits mean fully opaque.
        for (int i = 0; i < (bytes[3] == 255 ? 3 : 4); ++i) {
            hex += digits[bytes[i] >> 4];
            hex += digits[bytes[i] & 15];
        }
        return hex;
    }
    return numbers({c.r, c.g, c.b, c.a});
}

Json curve(const Curve& c) {
    Json keys = Json::array();
    for (auto& k : c.keys()) {
        // Two numbers stand for a linear key with zero tangents, four for a smooth key. A linear
        // key with a nonzero tangent fits neither, since four numbers would turn it smooth, so it
        // is spelled out as a record.
        if (k.segment == CurveSegment::Linear && k.inTangent == 0 && k.outTangent == 0) {
            keys.push_back(numbers({k.time, k.value}));
        } else if (k.segment == CurveSegment::Smooth) {
            keys.push_back(numbers({k.time, k.value, k.inTangent, k.outTangent}));
        } else {
            keys.push_back(Json{{"time", number(k.time)},
                                {"value", number(k.value)},
                                {"in", number(k.inTangent)},
                                {"out", number(k.outTangent)},
                                {"segment", "linear"}});
        }
    }
    return keys;
}

} // namespace

TreeWriting::TreeWriting(TopObjects tops, TemplateNamer templateName)
    : tops_(std::move(tops)), templateName_(std::move(templateName)) {}

// The name is written in every case; other settings appear when they differ from the value tested
// here, so a missing key stands for that value.
Json TreeWriting::object(const SceneObject& object) const {
    Json out = Json::object();
    out["name"] = object.name;
    if (object.tag != "Untagged") out["tag"] = object.tag;
    if (object.layer != 0) out["layer"] = object.layer;
    if (!object.activeSelf()) out["active"] = false;
    Vec3 p = object.localPosition(), e = object.localEulerAngles(), s = object.localScale();
    // A zero z is dropped: (3, 4, 0) becomes [3, 4].
    if (p != Vec3{}) out["position"] = p.z == 0 ? numbers({p.x, p.y}) : numbers({p.x, p.y, p.z});
    // A turn about z alone is one number, so (0, 0, 90) becomes 90. Likewise below, an even scale
    // of (2, 2, 2) becomes 2.
    if (e != Vec3{}) out["rotation"] = e.x == 0 && e.y == 0 ? number(e.z) : numbers({e.x, e.y, e.z});
    if (s != Vec3{1, 1, 1}) out["scale"] = s.x == s.y && s.y == s.z ? number(s.x) : numbers({s.x, s.y, s.z});
    if (!object.components().empty()) {
        Json list = Json::array();
        for (auto& c : object.components())
            list.push_back(component(*c));
        out["components"] = std::move(list);
    }
    if (object.childCount() > 0) {
        Json list = Json::array();
        // The parameter hides the method of the same name, hence this-> in the recursive call.
        for (auto& child : object.children())
            list.push_back(this->object(*child));
        out["children"] = std::move(list);
    }
    return out;
}

// Finds the changed fields by writing each one twice, from this component and from a newly created
// one, and comparing the JSON.
Json TreeWriting::component(const Component& c, bool allFields) const {
    const TypeInfo& type = c.type();
    void* self = type.self(const_cast<Component*>(&c));
    // A type without a create function has nothing to compare with, so its fields are written in
    // full, as with allFields.
    std::unique_ptr<Component> fresh = allFields || !type.create ? nullptr : type.create();
    void* freshSelf = fresh ? type.self(fresh.get()) : nullptr;
    Json fields = Json::object();
    if (!c.enabled()) fields["enabled"] = false;
    for (auto& f : type.fields) {
        Json v = value(*f.type, f.address(self), c.object());
        // Both sides use the same holder, so relative links start from the same object. A link
        // that has no path is written as null, and is therefore left out here if the fresh
        // component's is null too.
        if (freshSelf && v == value(*f.type, f.address(freshSelf), c.object())) continue;
        fields[f.name] = std::move(v);
    }
    return Json{{type.name, std::move(fields)}};
}

Json TreeWriting::value(const FieldType& type, const void* field, const SceneObject& holder) const {
    void* at = const_cast<void*>(field);
    switch (type.kind) {
    case FieldKind::Bool:
        return *static_cast<const bool*>(field);
    case FieldKind::Int:
        return *static_cast<const int*>(field);
    case FieldKind::Float:
        return number(*static_cast<const float*>(field));
    case FieldKind::String:
        return std::string(type.getText(field));
    case FieldKind::Vec2: {
        auto& v = *static_cast<const Vec2*>(field);
        return numbers({v.x, v.y});
    }
    case FieldKind::Vec3: {
        auto& v = *static_cast<const Vec3*>(field);
        // As with positions, a zero z is dropped.
        return v.z == 0 ? numbers({v.x, v.y}) : numbers({v.x, v.y, v.z});
    }
    case FieldKind::Color:
        return colour(*static_cast<const Color*>(field));
    case FieldKind::Curve:
        return curve(*static_cast<const Curve*>(field));
    case FieldKind::Object: {
        const SceneObject* target = type.getObject(field);
        std::string path = target ? linkPath(holder, *target) : "";
        return path.empty() ? Json() : Json(path);
    }
    case FieldKind::Template: {
        const SceneObject* target = type.getObject(field);
        // The namer is optional, and calling an empty std::function throws, so it is tested first.
        std::string name = target && templateName_ ? templateName_(target) : "";
        return name.empty() ? Json() : Json(name);
    }
    case FieldKind::Component: {
        const Component* target = type.getComponent(field);
        if (!target) return Json();
        std::string path = linkPath(holder, target->object());
        // A component on the holder itself has the path ".", which is shortened to nothing:
        // ":Type" instead of ".:Type". Elsewhere it is "path:Type".
        return path.empty() ? Json() : Json((path == "." ? "" : path) + ":" + target->type().name);
    }
    case FieldKind::Enum: {
        int v = type.getEnum(field);
        for (auto& [name, number] : type.enumValues) {
            if (number == v) return name;
        }
        // A number with no listed name is kept as a number, so the value is not lost.
        return v;
    }
    case FieldKind::Struct: {
        // Recognised by the address of its type description, before the general struct form below
        // would write its slots one by one.
        if (&type == &fieldTypeOf<OperationCall>()) return operationCall(field, holder);
        Json out = Json::object();
        for (auto& f : type.structInfo->fields)
            out[f.name] = value(*f.type, f.address(at), holder);
        return out;
    }
    case FieldKind::Array: {
        // Elements are written even when they hold defaults, since their position in the list
        // carries meaning.
        Json out = Json::array();
        std::size_t n = type.size(field);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(value(*type.element, type.at(at, i), holder));
        return out;
    }
    }
    return Json();
}

// An empty result means no path could be given, and value writes such a link as null. In absolute
// mode that is the case for a target whose root is not among the top-level objects.
std::string TreeWriting::linkPath(const SceneObject& holder, const SceneObject& target) const {
    if (!absoluteLinks_) return pathBetween(holder, target, tops_);
    const SceneObject& top = target.root();
    bool underTop = std::find(tops_.begin(), tops_.end(), &top) != tops_.end();
    return underTop ? absolutePath(target, tops_) : "";
}

// Written with "argument" in the slot the operation takes, as a person would write it.
Json TreeWriting::operationCall(const void* field, const SceneObject& holder) const {
    auto& call = *static_cast<const OperationCall*>(field);
    Json out = Json::object();
    // Written as an ordinary object link, so it follows the absolute-links switch as well.
    out["target"] = value(fieldTypeOf<Ref<SceneObject>>(), &call.target, holder);
    out["operation"] = call.operation;
    ArgumentKind kind = ArgumentKind::None;
    bool known = false;
    std::string_view typePart = call.operation, opPart;
    OperationCall::split(call.operation, typePart, opPart);
    std::string typeName(typePart), opName(opPart);
    // Operations on the object itself are taken to have a bool argument without looking at the
    // target, so this works with a null target too.
    if (typeName == "SceneObject") {
        kind = ArgumentKind::Bool;
        known = true;
    } else if (SceneObject* target = call.target.get()) {
        for (auto& c : target->components()) {
            if (c->type().name != typeName) continue;
            if (const OperationInfo* op = c->type().operation(opName)) {
                kind = op->argument;
                known = true;
            }
            // The first component of the named type decides; if it lacks the operation, the call
            // counts as unknown and later components are not tried.
            break;
        }
    }
    if (!known) {
        // Without the operation at hand, keep every slot that holds something.
        if (call.intArgument != 0) out["int"] = call.intArgument;
        if (call.floatArgument != 0) out["float"] = number(call.floatArgument);
        if (call.boolArgument) out["bool"] = true;
        if (!call.textArgument.empty()) out["text"] = call.textArgument;
        return out;
    }
    // Here the argument is written even when it is 0, false or empty, and what the other slots
    // hold is left out.
    switch (kind) {
    case ArgumentKind::None:
        break;
    case ArgumentKind::Int:
        out["argument"] = call.intArgument;
        break;
    case ArgumentKind::Float:
        out["argument"] = number(call.floatArgument);
        break;
    case ArgumentKind::Bool:
        out["argument"] = call.boolArgument;
        break;
    case ArgumentKind::Text:
        out["argument"] = call.textArgument;
        break;
    }
    return out;
}

std::string TreeWriting::text(const Json& written) {
    return formatJson(written);
}

// --- the writer outside the data layer ------------------------------------------------------------

TreeWriter::TreeWriter(TopObjects tops, TemplateNamer templateName)
    : work_(std::make_unique<TreeWriting>(std::move(tops), std::move(templateName))) {}
// Defaulted here and not in the header, because unique_ptr needs the complete TreeWriting to
// delete it.
TreeWriter::~TreeWriter() = default;

JsonValue TreeWriter::object(const SceneObject& object) const {
    return json_detail::wrap(work_->object(object));
}
JsonValue TreeWriter::component(const Component& component, bool allFields) const {
    return json_detail::wrap(work_->component(component, allFields));
}
JsonValue TreeWriter::value(const FieldType& type, const void* field, const SceneObject& holder) const {
    return json_detail::wrap(work_->value(type, field, holder));
}
std::string TreeWriter::text(JsonView written) {
    return formatJson(json_detail::lib(written));
}
void TreeWriter::setAbsoluteLinks(bool on) {
    work_->setAbsoluteLinks(on);
}

} // namespace platform
