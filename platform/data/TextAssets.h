// The game's text files (the language file) by their path in the assets folder, for the components
// that read one. A path can only reach a file inside the folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class TextAssets {
public:
    explicit TextAssets(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    // The whole file; empty with `error` set when the path is not a plain relative one ("texts/a.xml")
    // or the file cannot be read.
    std::optional<std::string> read(std::string_view path, std::string& error) const;

private:
    std::filesystem::path folder_;
};

} // namespace platform
