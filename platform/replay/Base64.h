// Base64 (the standard alphabet, with padding), for the bytes of downloads kept in text recordings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string toBase64(std::string_view bytes);
// Empty when the text is not base64.
std::optional<std::string> fromBase64(std::string_view text);

} // namespace platform
