// UTF-8 checks for text that comes from outside (the preferences file, the command line) before it
// reaches a writer that insists on well-formed text, such as JSON.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no cut-short, overlong or
// surrogate sequences, nothing past U+10FFFF.
bool isUtf8(std::string_view text);
// `text` with every byte that is not part of a well-formed sequence replaced by U+FFFD.
std::string toUtf8(std::string_view text);

} // namespace platform
