// A throw-away assets folder for tests: write files into it by relative path; removed at the end.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& path() const { return root_; }

    void write(const std::string& relative, const std::string& text) const;
    // Writes the scene index and the scene files, by name: {{"menu", "{...}"}, ...}.
    void scenes(const std::vector<std::pair<std::string, std::string>>& named) const;

private:
    std::filesystem::path root_;
};

} // namespace testing_support
