/*
 * Creates a private folder under the system's temporary directory, fills it with asset files on
 * request and deletes it on destruction.
 */
#include "tests/support/TempAssets.h"

#include <fstream>
#include <unistd.h>

namespace testing_support {

TempAssets::TempAssets() {
    static int counter = 0;
    // The process id separates parallel test runs, and the counter separates folders within one
    // run.
    root_ = std::filesystem::temp_directory_path() /
            ("ragride-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears leftovers from an earlier process that had the same id.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

TempAssets::~TempAssets() {
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempAssets::write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void TempAssets::scenes(const std::vector<std::pair<std::string, std::string>>& named) const {
    std::string index = "{\"scenes\": [";
    for (std::size_t i = 0; i < named.size(); ++i) {
        // Names "menu" and "game" give {"scenes": ["menu", "game"]}.
        index += (i ? ", \"" : "\"") + named[i].first + "\"";
        write("scenes/" + named[i].first + ".json", named[i].second);
    }
    write("scenes/index.json", index + "]}");
}

} // namespace testing_support
