// Reading the JSON files the game writes (summaries, dumps), through the data layer's JSON.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/Json.h"

namespace testing_support {

// The file's value; null when the file is missing or holds no JSON.
inline platform::JsonValue readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = platform::JsonValue::parse(text.str());
    return parsed ? std::move(*parsed) : platform::JsonValue();
}

inline platform::JsonValue parseJson(const std::string& text) {
    auto parsed = platform::JsonValue::parse(text);
    return parsed ? std::move(*parsed) : platform::JsonValue();
}

} // namespace testing_support
