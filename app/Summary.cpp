/*
 * Turns a summary into text: indented JSON for a file, or bare key=value pairs for one line.
 */
#include "app/Summary.h"

#include <fstream>

namespace ragride {

std::string writeSummary(const std::string& path, platform::JsonView summary) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return "cannot write the summary to " + path;
    out << summary.dump(2) << '\n';
    // Flushed before the second check, because a full disk may only show once the buffer is
    // written out.
    out.flush();
    if (!out) return "cannot write the summary to " + path;
    return "";
}

std::string summaryLine(platform::JsonView summary) {
    std::string line;
    for (auto& [key, value] : summary.members()) {
        if (!line.empty()) line += ' ';
        line += key + '=' + (value.isString() ? value.string() : value.dump());
    }
    return line;
}

} // namespace ragride
