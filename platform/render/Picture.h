// A picture decoded in memory rather than read from the assets (a downloaded icon), drawn by the
// user interface as a picture file is. Decoding checks the PNG's stated size against a cap before any
// pixel is decoded, so a small file that claims a huge picture costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, row by row from the top
    std::uint64_t id = 0;              // unique per decoded picture, so a texture made from it is its own
};

struct DecodedPicture {
    std::shared_ptr<const Picture> picture; // null when it could not be decoded
    std::string error;                      // why, for the log
};

// Decodes PNG bytes into a picture of at most `maxSide` pixels on each side.
DecodedPicture decodePng(std::string_view bytes, int maxSide);

} // namespace platform
