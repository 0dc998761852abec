// Texts of one line drawn glyph by glyph look exactly as SDL_ttf draws the whole text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "platform/core/Log.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlBackend.h"

using namespace platform;

namespace {

struct Frame {
    Log log;
    std::unique_ptr<Renderer> renderer;
    Frame() {
        std::string error;
        renderer = Renderer::offscreen(400, 60, {}, log, error);
        if (!renderer) throw std::runtime_error(error);
    }
    Canvas& canvas() { return renderer->canvas(); }
    void clear() { canvas().clear({0.5f, 0.5f, 0.5f, 1}); }
    // SDL_ttf's picture of the whole text (white), tinted and put at `at`.
    void drawWhole(TTF_Font* font, const std::string& text, Color color, SDL_FRect at) {
        SDL_Renderer* r = canvas().backend().renderer;
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, 0);
        ASSERT_NE(s, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, static_cast<Uint8>(color.r * 255 + 0.5f),
                               static_cast<Uint8>(color.g * 255 + 0.5f),
                               static_cast<Uint8>(color.b * 255 + 0.5f));
        at.w = static_cast<float>(s->w), at.h = static_cast<float>(s->h);
        SDL_RenderCopyF(r, t, nullptr, &at);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
    }
};

TEST(GlyphText, LooksAsTheWholeTextDoes) {
    struct Case {
        std::string text;
        float px;
        bool bold;
        int outline;
    };
    std::vector<Case> cases = {
        {"0 (0 sec.)", 24, true, 0},
        {"8 (2 parts)", 18, true, 2},
        {"1234567890", 30, false, 0},
        {"HITS", 14, true, 1},
        {"jiggle", 22, false, 0},
        {"Tap where a stick figure should drop", 16, true, 0},
        {"TOTAL  \xc3\xa9t\xc3\xa9", 20, false, 3},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.pixelSize = c.px;
        style.bold = c.bold;
        style.color = {1, 1, 1, 1};
        style.align = TextAlign::MiddleCenter;
        style.outline = c.outline;
        style.outlineColor = {0.1f, 0.15f, 0.2f, 1};
        Frame f;
        f.clear();
        Rect box{3, 2, 390, 56};
        Vec2 size = f.canvas().measureText(c.text, style);
        f.canvas().drawText(c.text, box, style);
        std::vector<std::uint32_t> glyphs = f.canvas().readPixels();

        const char* path = c.bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        TTF_Font* plain = TTF_OpenFont(path, static_cast<int>(c.px));
        TTF_Font* ring = TTF_OpenFont(path, static_cast<int>(c.px));
        ASSERT_TRUE(plain && ring);
        TTF_SetFontOutline(ring, c.outline);
        int w = 0, h = 0;
        TTF_SizeUTF8(plain, c.text.c_str(), &w, &h);
        EXPECT_EQ(size, Vec2(static_cast<float>(w), static_cast<float>(h))) << c.text;
        float x = std::round(box.x + (box.w - static_cast<float>(w)) / 2);
        float y = std::round(box.y + (box.h - static_cast<float>(h)) / 2);
        f.clear();
        auto o = static_cast<float>(c.outline);
        if (c.outline > 0) f.drawWhole(ring, c.text, style.outlineColor, {x - o, y - o, 0, 0});
        f.drawWhole(plain, c.text, style.color, {x, y, 0, 0});
        std::vector<std::uint32_t> whole = f.canvas().readPixels();
        TTF_CloseFont(plain);
        TTF_CloseFont(ring);

        int off = 0, worst = 0;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            int d = 0;
            for (int shift : {0, 8, 16})
                d = std::max(d, std::abs(static_cast<int>((glyphs[i] >> shift) & 0xFF) -
                                         static_cast<int>((whole[i] >> shift) & 0xFF)));
            off += d > 2;
            worst = std::max(worst, d);
        }
        // Outlines of neighbouring glyphs overlap, and there the two lay their shades together a
        // little differently.
        EXPECT_LE(off, c.outline > 0 ? 60 : 0) << c.text;
        EXPECT_LE(worst, c.outline > 0 ? 64 : 2) << c.text;
    }
}

} // namespace
