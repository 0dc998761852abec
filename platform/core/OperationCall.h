// A call of a component's bound operation, as a scene file wires it to a control or an animation
// event: the target object, "Type.Operation", and the argument. "SceneObject.SetActive" with a bool
// switches the target object itself.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace platform {

class Log;

struct OperationCall {
    static constexpr const char* kTypeName = "OperationCall";
    static void describe(Describe<OperationCall>& d) {
        d.field("target", &OperationCall::target)
            .field("operation", &OperationCall::operation)
            .field("int", &OperationCall::intArgument)
            .field("float", &OperationCall::floatArgument)
            .field("bool", &OperationCall::boolArgument)
            .field("text", &OperationCall::textArgument);
    }

    Ref<SceneObject> target;
    // Copied with what is spawned (an animation's events, a button's clicks): recycled storage.
    RecycledString operation; // "MainMenu.NewGame"
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    RecycledString textArgument;

    // Calls the operation with the argument its kind takes. A missing target or component is
    // skipped; returns whether a call was made.
    bool invoke() const;
    // Same, but a float argument, when the operation takes one, comes from the control (a slider's
    // new value), as a dynamic binding does.
    bool invoke(float dynamicValue) const;

    // Splits "Type.Operation" at its last dot, since a type's name may hold dots ("Items.Up") and an
    // operation's never does; false when either part is empty.
    static bool split(std::string_view operation, std::string_view& type, std::string_view& op);

    // Checks that "Type.Operation" names a known operation of a known type; returns an error or "".
    static std::string check(const std::string& operation, const TypeInfo* (*findType)(std::string_view));
};

// Runs every call of a list in order.
void invokeAll(const std::vector<OperationCall>& calls);

} // namespace platform
