// A JSON data file read into memory: the parsed value, plus where each value starts in the text, so
// that a problem found later (a wrong field value deep in a level) can still name its line and column.
#pragma once

#include <filesystem>
#include <string>

#include "platform/data/Json.h"
#include "platform/data/Problem.h"

namespace platform {

// JSON Pointer steps ("/children/2/name"), escaped as the standard asks.
std::string pointerChild(const std::string& pointer, std::string_view key);
std::string pointerChild(const std::string& pointer, std::size_t index);

class JsonDocument {
public:
    // Reads and parses `path`; `displayName` is how problems name the file. On failure (unreadable,
    // bad JSON with its line and column, duplicate keys) the problems are appended and ok() is false.
    JsonDocument(const std::filesystem::path& path, std::string displayName, Problems& problems);
    // Parses text held in memory, for files that do not live on disk.
    static JsonDocument fromText(std::string text, std::string displayName, Problems& problems);

    bool ok() const { return ok_; }
    const JsonValue& value() const { return root_; }
    JsonView root() const { return root_.view(); }
    const std::string& name() const { return name_; }

    // A problem located at the value the pointer names (or the nearest enclosing value found).
    Problem problem(const std::string& pointer, std::string object, std::string field,
                    std::string message) const;

private:
    JsonDocument() = default;
    void parse(Problems& problems);

    std::string name_;
    std::string text_; // kept, so that a problem found later can be placed in it
    JsonValue root_;
    bool ok_ = false;
};

} // namespace platform
