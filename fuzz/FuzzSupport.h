// What the fuzz targets share: the input as text, a log that keeps quiet, and a scratch folder of
// the process's own for the readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class Log;
}

namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A log whose lines go nowhere: millions of inputs each complain about something.
platform::Log& quietLog();

// An empty folder under the temporary folder, made on first use and removed when the process ends.
const std::filesystem::path& scratchFolder();
// Empties the scratch folder, for a target that leaves files behind.
void clearScratch();
void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// Stops the run as a crash: a target found the code saying something that is not so.
[[noreturn]] void broken(const char* what);

} // namespace fuzz
