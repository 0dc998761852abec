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

// Compares pixels read back from an off-screen canvas, so that what drawText puts down is judged
// by its result alone. A Frame owns a 400 x 60 renderer and can also draw a reference on the same
// canvas straight through SDL_ttf. One test holds drawText against that reference, one holds a
// reused canvas against a fresh one, and one holds scaled ink against unscaled ink found by inkOf.
// Where both pictures share a Frame, the first must be read back before the canvas is cleared for
// the second.
struct Frame {
    Log log;
    std::unique_ptr<Renderer> renderer;
    Frame() {
        std::string error;
        // A constructor cannot use the ASSERT macros, so a failure is thrown with the renderer's
        // own message.
        renderer = Renderer::offscreen(400, 60, {}, log, error);
        if (!renderer) throw std::runtime_error(error);
    }
    Canvas& canvas() { return renderer->canvas(); }
    void clear() { canvas().clear({0.5f, 0.5f, 0.5f, 1}); }
    // SDL_ttf's picture of the whole text (white), tinted and put at `at`.
    void drawWhole(TTF_Font* font, const std::string& text, Color color, SDL_FRect at) {
        SDL_Renderer* r = canvas().backend().renderer;
        // A wrap width of 0 breaks lines at newlines only, so a long text stays on one line. White
        // glyphs let the colour modulation below set the tint exactly.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, 0);
        ASSERT_NE(s, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Adding 0.5 before the cast rounds to the nearest byte: 0.15 gives 38.75, and so 38.
        // Alpha is not applied, so the colours passed in must be opaque.
        SDL_SetTextureColorMod(t, static_cast<Uint8>(color.r * 255 + 0.5f),
                               static_cast<Uint8>(color.g * 255 + 0.5f),
                               static_cast<Uint8>(color.b * 255 + 0.5f));
        // The caller gives only a position; the size comes from the surface, so the picture is
        // copied without scaling.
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
    // The cases mix both weights, outlines from 0 to 3 pixels and descenders; the last adds two
    // spaces in a row and two-byte UTF-8 letters.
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

        // The comparison holds only if the canvas draws with these same faces. Where they are not
        // installed, the assertion below ends the test.
        const char* path = c.bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        TTF_Font* plain = TTF_OpenFont(path, static_cast<int>(c.px));
        // An outline is a state of the font handle, so the ring needs a handle of its own; set on
        // the plain one, it would change the measured size and the fill too.
        TTF_Font* ring = TTF_OpenFont(path, static_cast<int>(c.px));
        ASSERT_TRUE(plain && ring);
        TTF_SetFontOutline(ring, c.outline);
        int w = 0, h = 0;
        TTF_SizeUTF8(plain, c.text.c_str(), &w, &h);
        // The measured size is that of the plain text: the outline does not count towards it.
        EXPECT_EQ(size, Vec2(static_cast<float>(w), static_cast<float>(h))) << c.text;
        // The text is centred and then put on whole pixels: a width of 101 gives 3 + 144.5 =
        // 147.5, and so 148.
        float x = std::round(box.x + (box.w - static_cast<float>(w)) / 2);
        float y = std::round(box.y + (box.h - static_cast<float>(h)) / 2);
        f.clear();
        auto o = static_cast<float>(c.outline);
        // SDL_ttf's outlined picture is larger by the outline on each side, so it starts that much
        // further up and left. The ring goes first, as the fill has to cover its middle.
        if (c.outline > 0) f.drawWhole(ring, c.text, style.outlineColor, {x - o, y - o, 0, 0});
        f.drawWhole(plain, c.text, style.color, {x, y, 0, 0});
        std::vector<std::uint32_t> whole = f.canvas().readPixels();
        TTF_CloseFont(plain);
        TTF_CloseFont(ring);

        int off = 0, worst = 0;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            int d = 0;
            // The top byte is left out; a pixel's difference is the largest among the other three
            // channels.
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

// The box around the pixels that differ from the grey the frame was cleared to.
struct Ink {
    // The first ink pixel replaces all four values. A picture without ink leaves right at -1,
    // which callers check before they use the box.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Ink inkOf(const std::vector<std::uint32_t>& px, int width) {
    Ink ink;
    for (std::size_t i = 0; i < px.size(); ++i) {
        int d = 0;
        for (int shift : {0, 8, 16})
            d = std::max(d, std::abs(static_cast<int>((px[i] >> shift) & 0xFF) - 128));
        // Faint edge pixels do not count as ink: a channel at 150 is only 22 away from 128, one at
        // 152 is just enough.
        if (d < 24) continue;
        int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    }
    return ink;
}

TEST(GlyphText, ATextChangedTwiceDrawsAsAFreshOne) {
    TextStyle style;
    style.pixelSize = 22;
    style.bold = true;
    style.color = {1, 1, 1, 1};
    style.outline = 2;
    style.outlineColor = {0.1f, 0.15f, 0.2f, 1};
    Rect box{3, 2, 390, 56};
    Frame changed;
    // The same canvas draws texts of 10, 12 and 11 characters in turn, so anything left over from
    // a longer or shorter one would show in the last.
    for (const char* text : {"7 (1 sec.)", "12 (3 parts)", "1 (10 sec.)"}) {
        changed.clear();
        changed.canvas().drawText(text, box, style);
    }
    Frame fresh;
    fresh.clear();
    fresh.canvas().drawText("1 (10 sec.)", box, style);
    EXPECT_EQ(changed.canvas().readPixels(), fresh.canvas().readPixels());
}

TEST(GlyphText, AScaledTextCoversItsUnscaledInkScaledAboutItsAlignment) {
    struct Case {
        TextAlign align;
        float scale;
    };
    for (Case c : {Case{TextAlign::MiddleCenter, 0.5f}, Case{TextAlign::UpperLeft, 1.5f},
                   Case{TextAlign::LowerRight, 0.8f}}) {
        TextStyle style;
        style.pixelSize = 24;
        style.color = {1, 1, 1, 1};
        style.outline = 2;
        style.outlineColor = {0, 0, 0, 1};
        style.align = c.align;
        Rect box{10, 4, 380, 52};
        Frame f;
        f.clear();
        // Measured before the scale is set, so bx and by below belong to the unscaled text.
        Vec2 size = f.canvas().measureText("Go 42", style);
        f.canvas().drawText("Go 42", box, style);
        Ink plain = inkOf(f.canvas().readPixels(), 400);
        f.clear();
        style.scale = c.scale;
        f.canvas().drawText("Go 42", box, style);
        Ink scaled = inkOf(f.canvas().readPixels(), 400);
        ASSERT_GE(plain.right, 0);
        ASSERT_GE(scaled.right, 0);
        // The anchor the alignment puts the text's box at: its left or right edge, or its centre.
        int h = static_cast<int>(c.align) % 3, v = static_cast<int>(c.align) / 3;
        float ax = h == 0 ? box.x : h == 1 ? box.x + box.w / 2 : box.x + box.w;
        float ay = v == 0 ? box.y : v == 1 ? box.y + box.h / 2 : box.y + box.h;
        float bx = h == 0 ? 0 : h == 1 ? size.x / 2 : size.x, by = v == 0 ? 0 : v == 1 ? size.y / 2 : size.y;
        // Where the unscaled ink lies in the text's box, and so where it lies scaled about the anchor.
        float px0 = static_cast<float>(plain.left) - (ax - bx),
              px1 = static_cast<float>(plain.right) - (ax - bx);
        float py0 = static_cast<float>(plain.top) - (ay - by),
              py1 = static_cast<float>(plain.bottom) - (ay - by);
        float s = c.scale;
        // The sum comes to ax + (left - ax) * s: with the anchor at 200 and scale 0.5, ink
        // starting at 162 must start at 181. Two pixels are allowed for rounding and soft edges.
        EXPECT_NEAR(scaled.left, ax - bx * s + px0 * s, 2.0f) << s;
        EXPECT_NEAR(scaled.right, ax - bx * s + px1 * s, 2.0f) << s;
        EXPECT_NEAR(scaled.top, ay - by * s + py0 * s, 2.0f) << s;
        EXPECT_NEAR(scaled.bottom, ay - by * s + py1 * s, 2.0f) << s;
    }
}

} // namespace
