/*
 * Looks up described fields and operations by name, and walks a component's fields to hand every
 * link in them to a visitor. The walk has two stages: the first visit to a class works out which
 * of its fields can hold links and stores them with their offsets in its TypeInfo, and each visit
 * then goes through those fields alone, descending into structs and arrays.
 */
#include "platform/core/Reflection.h"

#include "platform/core/Component.h"

namespace platform {

TemplateRef::TemplateRef(SceneObject* t) : ref_(t) {}

const char* fieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Int:
        return "int";
    case FieldKind::Float:
        return "float";
    case FieldKind::String:
        return "text";
    case FieldKind::Vec2:
        return "vector2";
    case FieldKind::Vec3:
        return "vector3";
    case FieldKind::Color:
        return "colour";
    case FieldKind::Curve:
        return "curve";
    case FieldKind::Object:
        return "object link";
    case FieldKind::Template:
        return "template link";
    case FieldKind::Component:
        return "component link";
    case FieldKind::Enum:
        return "choice";
    case FieldKind::Struct:
        return "record";
    case FieldKind::Array:
        return "array";
    }
    return "?";
}

const char* argumentKindName(ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::None:
        return "none";
    case ArgumentKind::Int:
        return "int";
    case ArgumentKind::Float:
        return "float";
    case ArgumentKind::Bool:
        return "bool";
    case ArgumentKind::Text:
        return "text";
    }
    return "?";
}

const FieldInfo* StructInfo::field(std::string_view fieldName) const {
    // A linear search in the order of description; the first match wins if a name occurs twice.
    // The pointer returned refers into the vector, so it holds only while the vector is unchanged.
    for (auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view opName) const {
    for (auto& o : operations) {
        if (o.name == opName) return &o;
    }
    return nullptr;
}

namespace {

// Declared ahead because visitFields and visitValue call each other for nested structs.
void visitValue(const FieldType& type, void* field, const std::function<void(const LinkSlot&)>& visit);

void visitFields(const std::vector<FieldInfo>& fields, void* owner,
                 const std::function<void(const LinkSlot&)>& visit) {
    for (auto& f : fields)
        visitValue(*f.type, f.address(owner), visit);
}

void visitValue(const FieldType& type, void* field, const std::function<void(const LinkSlot&)>& visit) {
    switch (type.kind) {
    case FieldKind::Object:
    case FieldKind::Template:
    case FieldKind::Component:
        // Empty links are visited too. The visitor gets the address of the field itself, so it can
        // rewrite the link in place.
        visit(LinkSlot{&type, field});
        break;
    case FieldKind::Struct:
        visitFields(type.structInfo->fields, field, visit);
        break;
    case FieldKind::Array:
        // Skips arrays of plain values without stepping through them. This still matters after
        // canLink, since a struct let through for one link may also hold a long list of floats.
        if (type.element->kind == FieldKind::Object || type.element->kind == FieldKind::Template ||
            type.element->kind == FieldKind::Component || type.element->kind == FieldKind::Struct ||
            type.element->kind == FieldKind::Array) {
            // The size is read once, so the visitor must not resize the array it is being shown.
            std::size_t n = type.size(field);
            for (std::size_t i = 0; i < n; ++i)
                visitValue(*type.element, type.at(field, i), visit);
        }
        break;
    default:
        break;
    }
}

} // namespace

namespace {

// Judges the type and not the current value: an array that is empty now still counts, because the
// answer is kept for the whole class.
bool canLink(const FieldType& type) {
    switch (type.kind) {
    case FieldKind::Object:
    case FieldKind::Template:
    case FieldKind::Component:
        return true;
    case FieldKind::Struct:
        for (auto& f : type.structInfo->fields)
            if (canLink(*f.type)) return true;
        return false;
    case FieldKind::Array:
        return canLink(*type.element);
    default:
        return false;
    }
}

} // namespace

void forEachLink(Component& component, const std::function<void(const LinkSlot&)>& visit) {
    const TypeInfo& t = component.type();
    if (t.holdsLinks == 0) return;
    // Offsets are measured from the exact class, whose address can differ from that of its
    // Component base.
    char* self = static_cast<char*>(t.self(&component));
    if (t.holdsLinks < 0) {
        for (auto& f : t.fields) {
            // If a field lies 64 bytes into the first component seen, it is read at self + 64 in
            // all others of the class. The entry also points into t.fields, which must not change
            // afterwards.
            if (canLink(*f.type)) t.linkFields.push_back({&f, static_cast<char*>(f.address(self)) - self});
        }
        // Storing 0 lets later calls for a class without links return at once.
        t.holdsLinks = t.linkFields.empty() ? 0 : 1;
    }
    for (const TypeInfo::LinkField& f : t.linkFields)
        visitValue(*f.field->type, self + f.offset, visit);
}

} // namespace platform
