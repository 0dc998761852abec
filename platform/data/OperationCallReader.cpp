/*
 * Reads one operation call from JSON into an OperationCall and checks it against the component
 * registry. The plain keys are read first through the struct's field descriptions; the operation
 * they supply then decides which type "argument" must have, so that key is held back until the
 * end. Problems go to the FieldReader's report under the pointer of the offending key. A malformed
 * or unknown operation ends the reading, since the argument's type would be unknown, while target
 * problems are reported and reading goes on.
 */
#include <algorithm>

#include "platform/core/OperationCall.h"
#include "platform/core/SceneObject.h"
#include "platform/data/FieldReader.h"
#include "platform/data/JsonValues.h"
#include "platform/data/Suggest.h"

namespace platform {

// The argument goes to the slot that the operation takes; the explicit "int", "float", "bool" and
// "text" keys are accepted too, but must match what the operation takes.
void readOperationCall(FieldReader& fields, void* field, const Json& value, const ValueSite& site) {
    FileReport& report = fields.report();
    const ComponentRegistry& registry = fields.registry();
    if (!value.is_object()) {
        report.add(
            site,
            expectedValue(
                "a call like {\"target\": \"/Menu\", \"operation\": \"MainMenu.NewGame\", \"argument\": 2}",
                value));
        return;
    }
    auto& call = *static_cast<OperationCall*>(field);
    // Points into `value` rather than into a copy, and stays null when the key is absent; later
    // checks use that to tell "no argument" from an argument of any value, null included.
    const Json* argument = nullptr;
    std::string explicitSlot;
    Json rest = Json::object();
    for (auto& [key, v] : value.items()) {
        if (key == "argument") {
            argument = &v;
        } else {
            if (key == "int" || key == "float" || key == "bool" || key == "text") explicitSlot = key;
            // The explicit slot keys stay in `rest` as well, so they are read like other fields;
            // `explicitSlot` only remembers the name for the check further down.
            rest[key] = v;
        }
    }
    const StructInfo& info = *fieldTypeOf<OperationCall>().structInfo;
    for (auto& [key, v] : rest.items()) {
        ValueSite inner{pointerChild(site.pointer, key), site.object, site.field + "." + key};
        const FieldInfo* f = info.field(key);
        if (!f) {
            auto names = fieldNames(info.fields);
            // "argument" is handled apart from the struct's fields, so it is added by hand to be
            // offered as a suggestion too.
            names.push_back("argument");
            report.add(inner, "unknown key of a call" + didYouMean(key, names));
            // Going on with the next key lets one pass report several bad keys.
            continue;
        }
        fields.readValue(*f->type, f->address(field), v, inner);
    }

    ValueSite opSite{pointerChild(site.pointer, "operation"), site.object, site.field + ".operation"};
    // The loop above has filled the operation by now if the key was there. A call with neither
    // operation nor argument is accepted silently.
    if (call.operation.empty()) {
        if (argument || !explicitSlot.empty()) report.add(site, "an argument without an operation");
        return;
    }
    // A named copy, because typePart and opPart are string views and need text that outlives the
    // split.
    const std::string operation(call.operation);
    std::string_view typePart, opPart;
    if (!OperationCall::split(operation, typePart, opPart)) {
        report.add(opSite, "\"" + operation + "\" is not of the form Type.Operation");
        return;
    }
    std::string typeName(typePart), opName(opPart);
    ArgumentKind takes = ArgumentKind::None;
    // SceneObject is matched by name before the registry is asked for a component type; its one
    // operation takes a bool.
    if (typeName == "SceneObject") {
        if (opName != "SetActive") {
            report.add(opSite, "SceneObject has only the operation SetActive");
            return;
        }
        takes = ArgumentKind::Bool;
    } else {
        const TypeInfo* type = registry.find(typeName);
        if (!type) {
            report.add(opSite, "unknown component type \"" + typeName + "\"" +
                                   didYouMean(typeName, registry.names()));
            return;
        }
        const OperationInfo* op = type->operation(opName);
        if (!op) {
            std::vector<std::string> ops;
            for (auto& o : type->operations)
                ops.push_back(o.name);
            report.add(opSite, typeName + " has no operation \"" + opName + "\"" + didYouMean(opName, ops));
            return;
        }
        takes = op->argument;
        SceneObject* target = call.target.get();
        // The component check needs an object to look at, so it is skipped when the target is
        // null.
        if (target) {
            bool has = std::any_of(target->components().begin(), target->components().end(),
                                   [&](auto& c) { return c->type().name == typeName; });
            if (!has)
                report.add(pointerChild(site.pointer, "target"), site.object, site.field + ".target",
                           "the target " + report.where(target) + " has no " + typeName);
        }
    }
    // Reported only when the key itself is absent. A "target" that is present but left the call
    // without an object gets no message here.
    if (!call.target && !value.contains("target")) report.add(site, "the call has no target");

    // Indexed by ArgumentKind, so the order must follow the enum's values; a new kind needs an
    // entry here and a case in the switch below.
    static const char* const slotNames[] = {"", "int", "float", "bool", "text"};
    const std::string wanted = slotNames[static_cast<int>(takes)];
    // If the operation takes an int and the call has a "float" key, the message ends in "takes an
    // int argument". For an operation without argument `wanted` is empty, so any explicit key is
    // reported.
    if (!explicitSlot.empty() && explicitSlot != wanted) {
        report.add(pointerChild(site.pointer, explicitSlot), site.object, site.field + "." + explicitSlot,
                   operation + (takes == ArgumentKind::None
                                    ? " takes no argument"
                                    : std::string(wanted == "int" ? " takes an " : " takes a ") + wanted +
                                          " argument"));
    }
    if (!argument) return;
    ValueSite argSite{pointerChild(site.pointer, "argument"), site.object, site.field + ".argument"};
    // Each kind reads into its own member with that member's type, so a wrong value such as a text
    // for an int is judged by readValue at the "argument" pointer.
    switch (takes) {
    case ArgumentKind::None:
        report.add(argSite, operation + " takes no argument");
        break;
    case ArgumentKind::Int:
        fields.readValue(fieldTypeOf<int>(), &call.intArgument, *argument, argSite);
        break;
    case ArgumentKind::Float:
        fields.readValue(fieldTypeOf<float>(), &call.floatArgument, *argument, argSite);
        break;
    case ArgumentKind::Bool:
        fields.readValue(fieldTypeOf<bool>(), &call.boolArgument, *argument, argSite);
        break;
    case ArgumentKind::Text:
        // decltype takes the type from the member itself, so the description passed always fits
        // the address next to it.
        fields.readValue(fieldTypeOf<decltype(call.textArgument)>(), &call.textArgument, *argument, argSite);
        break;
    }
}

} // namespace platform
