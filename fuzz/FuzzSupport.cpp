/*
 * Gives the fuzz targets one silent log and one scratch folder per process, both made on first use
 * and shared by every later input.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "platform/core/Log.h"

namespace fuzz {

// Never deleted, so statics destroyed at exit can still log to it.
platform::Log& quietLog() {
    static platform::Log& log = []() -> platform::Log& {
        auto* l = new platform::Log;
        l->setSink([](platform::LogLevel, std::string_view) {});
        return *l;
    }();
    return log;
}

namespace {

struct Scratch {
    std::filesystem::path path;
    Scratch() {
        // The process id keeps targets running side by side apart; remove_all clears leftovers
        // from an earlier process with the same id.
        path = std::filesystem::temp_directory_path() / ("ragride-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Scratch() {
        // Failure is ignored here, since an exception leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

} // namespace

const std::filesystem::path& scratchFolder() {
    return scratch().path;
}

void clearScratch() {
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(scratchFolder(), ec)) {
        // Owner rights come first, as a folder without them could not be emptied.
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(entry.path(), ec);
    }
}

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void broken(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

} // namespace fuzz
