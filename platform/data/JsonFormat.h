// Pretty-printing for data files that people edit: a list or object that fits on one line stays
// on one line (positions, colours, short component entries), longer ones open up one item a line.
#pragma once

#include <string>

#include "platform/data/JsonDocument.h"
#include "platform/data/JsonNode.h"

namespace platform {

std::string formatJson(const Json& value, std::size_t width = 100);

} // namespace platform
