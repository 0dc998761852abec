/*
 * Turns problems into text: text() builds one line, and describeAll() joins them, ending each with
 * a newline.
 */
#include "platform/data/Problem.h"

namespace platform {

std::string Problem::text() const {
    std::string out = file;
    if (line > 0) {
        out += ":" + std::to_string(line);
        // A column says nothing without its line, hence the nesting.
        if (column > 0) out += ":" + std::to_string(column);
    }
    if (!object.empty()) out += ": " + object;
    if (!field.empty()) out += ": " + field;
    out += ": " + message;
    return out;
}

std::string describeAll(const Problems& problems) {
    std::string out;
    for (auto& p : problems)
        out += p.text() + "\n";
    return out;
}

} // namespace platform
