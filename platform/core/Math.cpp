/*
 * Turns "#" followed by six or eight hex digits into colour channels from 0 to 1, rejecting any
 * other text.
 */
#include "platform/core/Math.h"

#include <cstring>

namespace platform {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool Color::fromHex(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') return false;
    std::size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Six digits leave the fourth channel at 1.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < n / 2; ++i) {
        int hi = hexDigit(text[1 + 2 * i]), lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        // "80" gives 8 * 16 + 0 = 128, about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so a failure leaves `out` untouched.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace platform
