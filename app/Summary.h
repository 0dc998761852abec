// The summary of a run: a JSON object written with --summary and printed as one line headless.
#pragma once

#include <string>

#include "platform/data/Json.h"

namespace ragride {

// Writes `summary` to `path` (pretty-printed, then a newline). Returns an error message or "".
std::string writeSummary(const std::string& path, platform::JsonView summary);
// "key=value key=value ..." in the object's order, for the terminal.
std::string summaryLine(platform::JsonView summary);

} // namespace ragride
