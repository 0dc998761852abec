#include "tests/support/PngFile.h"

#include <SDL_image.h>

#include <algorithm>

namespace testing_support {

Pixels loadPng(const std::string& path) {
    Pixels p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    p.argb.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
        std::copy(row, row + s->w, p.argb.begin() + static_cast<std::ptrdiff_t>(y) * s->w);
    }
    SDL_FreeSurface(s);
    return p;
}

std::size_t distinctColours(const Pixels& p) {
    std::vector<std::uint32_t> all(p.argb);
    std::sort(all.begin(), all.end());
    return static_cast<std::size_t>(std::unique(all.begin(), all.end()) - all.begin());
}

} // namespace testing_support
