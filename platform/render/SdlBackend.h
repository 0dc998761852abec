// The SDL objects behind a Canvas: a renderer drawing into a window or into an off-screen surface.
// Only the drawing code and the runtime include this; game code never sees SDL.
#pragma once

#include <SDL.h>

#include "platform/render/Canvas.h"

namespace platform {

struct Canvas::Backend {
    SDL_Window* window = nullptr;   // null when drawing off-screen
    SDL_Surface* surface = nullptr; // the off-screen target
    SDL_Renderer* renderer = nullptr;

    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    ~Backend() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
    }
};

} // namespace platform
