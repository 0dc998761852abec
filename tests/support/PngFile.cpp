/*
 * Turns PNG files into pixel arrays, makes one-colour PNGs and counts the colours of a frame.
 * Images pass through SDL surfaces, which each function frees itself.
 */
#include "tests/support/PngFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testing_support {

Pixels loadPng(const std::string& path) {
    Pixels p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return p;
    // One fixed format, whatever the file holds, lets the rows be read as 32-bit values.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    p.argb.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    // Copied row by row because pitch counts bytes and may include padding after the last pixel.
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
        std::copy(row, row + s->w, p.argb.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    }
    SDL_FreeSurface(s);
    return p;
}

std::string pngBytes(int width, int height, std::uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    // The process id keeps test processes running side by side apart; images of equal width within
    // one process share the name.
    auto path = std::filesystem::temp_directory_path() /
                ("ragride-png-" + std::to_string(::getpid()) + "-" + std::to_string(width) + ".png");
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

std::size_t distinctColours(const Pixels& p) {
    std::vector<std::uint32_t> all(p.argb);
    // unique drops only neighbouring repeats, so 3, 1, 3 must first become 1, 3, 3 to count as 2.
    std::sort(all.begin(), all.end());
    return static_cast<std::size_t>(std::unique(all.begin(), all.end()) - all.begin());
}

} // namespace testing_support
