// Small helpers for web addresses.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The host part of an address with "://", lower-cased, without user, brackets or port; "" when the
// address has none.
std::string urlHost(std::string_view url);

// The text with every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") written as
// "%XX", so that it stays one value inside an address whatever it holds: a line break becomes "%0A",
// a "&" or "/" cannot start another part.
std::string percentEncode(std::string_view text);

// The text with its ASCII capitals made small: scheme, host and header names compare this way.
std::string asciiLower(std::string_view text);

} // namespace platform
