/*
 * Walks text one well-formed UTF-8 sequence at a time, using a single test for the sequence at a
 * given position. The check stops at the first position where the test fails; the repair writes a
 * replacement character there, moves on and tests again.
 */
#include "platform/core/Utf8.h"

#include <cstddef>

namespace platform {

namespace {

// The length of the well-formed sequence starting at `at`, or 0 when it is not one.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    // Comes before the second byte is read: 0xE2 as the last byte needs three bytes and ends here.
    if (length == 0 || at + length > text.size()) return 0;
    // The second byte's range shuts out overlong forms, surrogates and values past U+10FFFF.
    unsigned char second = byte(at + 1);
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

} // namespace

bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = sequenceLength(text, at);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

std::string toUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (std::size_t n = sequenceLength(text, at)) {
            out.append(text.substr(at, n));
            at += n;
        } else {
            out += "\xEF\xBF\xBD";
            // Skips one byte only, so good text after a broken start survives: E2 82 41 becomes
            // two replacement characters and "A".
            ++at;
        }
    }
    return out;
}

} // namespace platform
