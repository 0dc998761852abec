/*
 * Reads a whole text file after checking that its path goes down from the assets folder in plain
 * steps.
 */
#include "platform/data/TextAssets.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

// Relative, in plain steps: no root, no "." or "..", no empty step.
bool plainRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash show up as an empty last step: in "texts/" start reaches 6, the
    // size, and the path is refused.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view step = path.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<std::string> TextAssets::read(std::string_view path, std::string& error) const {
    if (!plainRelative(path)) {
        error = "'" + std::string(path) + "' is not a path inside the assets folder";
        return std::nullopt;
    }
    // Binary mode keeps the line ends as they are in the file.
    std::ifstream in(folder_ / std::filesystem::path(path), std::ios::binary);
    if (!in) {
        error = std::string(path) + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return text.str();
}

} // namespace platform
