// Reading a small JSON answer into a described record: the record's text fields are filled from the
// object's members of the same name, at the top level only. Members the record lacks, and members
// that are not text, are ignored; fields without a member keep their value. The reader builds no
// document and goes as deep as the text does without recursion, so an answer of any shape is safe.
#pragma once

#include <string_view>

#include "platform/core/Reflection.h"

namespace platform {

// False when `text` is not one JSON object (empty, not JSON, another kind of value, or more after it).
bool readTextMembers(std::string_view text, const StructInfo& record, void* object);

template <class T>
bool readTextMembers(std::string_view text, T& record) {
    return readTextMembers(text, *fieldTypeOf<T>().structInfo, &record);
}

} // namespace platform
