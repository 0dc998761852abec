// The JSON library's value behind platform::JsonValue, for the data layer's own sources only.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/data/Json.h"

namespace platform {
// Inside the data layer the library's value goes by this name.
using Json = nlohmann::ordered_json;
} // namespace platform

namespace platform::json_detail {

struct Node {
    nlohmann::ordered_json value;
};

inline const nlohmann::ordered_json& lib(const JsonValue& v) {
    return v.node().value;
}
inline nlohmann::ordered_json& lib(JsonValue& v) {
    return v.node().value;
}
inline const nlohmann::ordered_json& lib(JsonView v) {
    static const nlohmann::ordered_json null;
    return v.exists() ? *static_cast<const nlohmann::ordered_json*>(v.libraryValue()) : null;
}

// A value made from the library's (moved in).
JsonValue wrap(nlohmann::ordered_json value);
// A view of one of the library's values that outlives it.
JsonView viewOf(const nlohmann::ordered_json& value);

} // namespace platform::json_detail
