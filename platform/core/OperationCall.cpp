/*
 * Turns a stored "Type.Operation" text into a real call by looking the names up at the moment of
 * the call. Both invoke() forms go through one helper, which splits the text, finds a component on
 * the target and packs the argument its operation asks for. check() does the same name lookup
 * against types alone, so it needs no target.
 */
#include "platform/core/OperationCall.h"

#include "platform/core/Component.h"

namespace platform {

namespace {

bool call(const OperationCall& c, const float* dynamicValue) {
    SceneObject* target = c.target.get();
    std::string_view typeName, opName;
    if (!target || !OperationCall::split(c.operation, typeName, opName)) return false;
    if (typeName == "SceneObject") {
        if (opName != "SetActive") return false;
        target->setActive(c.boolArgument);
        return true;
    }
    // The first component not being destroyed whose own type name matches decides the outcome: if
    // it lacks the operation, later ones are not tried.
    for (auto& comp : target->components()) {
        if (comp->isDestroying() || comp->type().name != typeName) continue;
        const OperationInfo* info = comp->type().operation(opName);
        if (!info) return false;
        Argument arg;
        switch (info->argument) {
        case ArgumentKind::None:
            break;
        case ArgumentKind::Int:
            arg = c.intArgument;
            break;
        case ArgumentKind::Float:
            // Only this kind looks at the control's value; for the others, invoke(float) acts just
            // like invoke().
            arg = dynamicValue ? *dynamicValue : c.floatArgument;
            break;
        case ArgumentKind::Bool:
            arg = c.boolArgument;
            break;
        case ArgumentKind::Text:
            arg = std::string(c.textArgument);
            break;
        }
        // The loop is left right after the call, so the operation may change the component list
        // without upsetting the iteration.
        info->call(*comp, arg);
        return true;
    }
    return false;
}

} // namespace

bool OperationCall::split(std::string_view operation, std::string_view& type, std::string_view& op) {
    // "Items.Up.Show" splits into "Items.Up" and "Show". Both views point into the caller's text
    // and last only as long as it does.
    auto dot = operation.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == operation.size()) return false;
    type = operation.substr(0, dot);
    op = operation.substr(dot + 1);
    return true;
}

bool OperationCall::invoke() const {
    return call(*this, nullptr);
}
bool OperationCall::invoke(float dynamicValue) const {
    return call(*this, &dynamicValue);
}

std::string OperationCall::check(const std::string& operation,
                                 const TypeInfo* (*findType)(std::string_view)) {
    std::string_view typeName, opName;
    if (!split(operation, typeName, opName)) return "'" + operation + "' is not of the form Type.Operation";
    if (typeName == "SceneObject") return opName == "SetActive" ? "" : "SceneObject has only SetActive";
    // Without a lookup function, every type but SceneObject is reported as unknown.
    const TypeInfo* t = findType ? findType(typeName) : nullptr;
    if (!t) return "unknown component type '" + std::string(typeName) + "'";
    if (!t->operation(opName))
        return std::string(typeName) + " has no operation '" + std::string(opName) + "'";
    return "";
}

void invokeAll(const std::vector<OperationCall>& calls) {
    // A call may change the list's owner (a button handler that reloads the scene); copy first.
    std::vector<OperationCall> copy = calls;
    // Results are ignored, so a call that finds no target does not stop those after it.
    for (auto& c : copy)
        c.invoke();
}

} // namespace platform
