// The summary of a run: a JSON object written with --summary and printed as one line headless.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace ragride {

// Writes `summary` to `path` (pretty-printed, then a newline). Returns an error message or "".
std::string writeSummary(const std::string& path, const nlohmann::ordered_json& summary);
// "key=value key=value ..." in the object's order, for the terminal.
std::string summaryLine(const nlohmann::ordered_json& summary);

} // namespace ragride
