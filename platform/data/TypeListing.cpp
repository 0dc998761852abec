/*
 * Builds a plain-text listing of the registered component types: a header line for each type, then
 * indented lines for its fields and operations. listTypes takes the types in the order the
 * registry names them and hands each field's type to describeType, which calls itself for the
 * parts of structs and lists.
 */
#include "platform/data/TypeListing.h"

#include "platform/core/OperationCall.h"
#include "platform/data/ComponentRegistry.h"

namespace platform {

namespace {

std::string describeType(const FieldType& type) {
    switch (type.kind) {
    case FieldKind::Enum: {
        std::string out = "one of";
        for (std::size_t i = 0; i < type.enumValues.size(); ++i)
            out += (i ? ", " : " ") + type.enumValues[i].first;
        return out;
    }
    case FieldKind::Struct: {
        // Tested before the general struct form, by the identity of the type object: an operation
        // call prints in its own fixed form instead of field by field.
        if (&type == &fieldTypeOf<OperationCall>())
            return "call {target: object link, operation: \"Type.Operation\", argument}";
        std::string out = type.structInfo->name + " {";
        for (std::size_t i = 0; i < type.structInfo->fields.size(); ++i) {
            auto& f = type.structInfo->fields[i];
            out += (i ? ", " : "") + f.name + ": " + describeType(*f.type);
        }
        return out + "}";
    }
    case FieldKind::Array:
        return "list of " + describeType(*type.element);
    case FieldKind::Object:
        return "object link";
    case FieldKind::Template:
        return "template link";
    // Links end the recursion: only the target's type name is printed, so component types that
    // link to each other cannot loop.
    case FieldKind::Component:
        return "link to " + type.name;
    default:
        return type.name;
    }
}

} // namespace

std::string listTypes(const ComponentRegistry& registry) {
    std::string out;
    for (auto& name : registry.names()) {
        // Not tested for null, so every name from names() must also be found.
        const TypeInfo& type = *registry.find(name);
        out += name + " (" + registry.origin(name) + (type.create ? "" : ", a base only") + ")\n";
        for (auto& f : type.fields)
            out += "  " + f.name + ": " + describeType(*f.type) + "\n";
        for (auto& op : type.operations) {
            out += "  " + op.name + "(" +
                   (op.argument == ArgumentKind::None ? std::string() : argumentKindName(op.argument)) +
                   ")\n";
        }
    }
    return out;
}

} // namespace platform
