// A throw-away assets folder for tests: write files into it by relative path; removed at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testing_support {

class TempAssets {
public:
    TempAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("ragride-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& path() const { return root_; }

    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Writes the scene index and the scene files, by name: {{"menu", "{...}"}, ...}.
    void scenes(const std::vector<std::pair<std::string, std::string>>& named) const {
        std::string index = "{\"scenes\": [";
        for (std::size_t i = 0; i < named.size(); ++i) {
            index += (i ? ", \"" : "\"") + named[i].first + "\"";
            write("scenes/" + named[i].first + ".json", named[i].second);
        }
        write("scenes/index.json", index + "]}");
    }

private:
    std::filesystem::path root_;
};

} // namespace testing_support
