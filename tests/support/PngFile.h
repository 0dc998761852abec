// Reads a PNG file into pixels, so tests can look at screenshots the executable saved.
#pragma once

#include <SDL_image.h>

#include <string>

#include "tests/support/PresentedGame.h"

namespace testing_support {

// Empty pixels (width 0) when the file cannot be read.
inline Pixels loadPng(const std::string& path) {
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

// How many distinct colours a frame has, as a rough measure of how much it shows.
inline std::size_t distinctColours(const Pixels& p) {
    std::vector<std::uint32_t> all(p.argb);
    std::sort(all.begin(), all.end());
    return static_cast<std::size_t>(std::unique(all.begin(), all.end()) - all.begin());
}

} // namespace testing_support
