// A problem found in a data file, located by file, object path and field, so that whoever edits the
// file by hand can go straight to it. Loading collects every problem instead of stopping at the first.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct Problem {
    std::string file;    // relative to the assets folder: "templates/figures/stickman.json"
    int line = 0;        // 1-based; 0 when unknown
    int column = 0;      // 1-based; 0 when unknown
    std::string object;  // "/Level/Enemies/Stick[2]"; empty for problems of the file as a whole
    std::string field;   // "RigidBody.mass"; empty for problems of the object as a whole
    std::string message; // "expected a number, got \"heavy\""

    // "file:line:column: /object: field: message", leaving out what is unknown.
    std::string text() const;
};

using Problems = std::vector<Problem>;

// One line per problem.
std::string describeAll(const Problems& problems);

} // namespace platform
