// Texts of one line drawn glyph by glyph, from glyphs drawn once into shared textures (pages): a
// text that changes every frame (a score, a count) then takes nothing from the heap, where a
// texture of the whole text would be made again each time, and a text's glyphs share one texture,
// so that the renderer draws them together. The glyphs are placed exactly as SDL_ttf lays out a
// whole text where no two neighbours are kerned or joined; a text with such a pair (asked of
// SDL_ttf once per pair) is left to SDL_ttf's own layout.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class GlyphCache {
public:
    // A glyph's place on its page (white, to be tinted) and where it goes, from the text's top left.
    struct Placed {
        SDL_Texture* texture;
        SDL_Rect source;
        float x;
    };

    // With `pagePerGlyph` each glyph gets a texture of its own: SDL's software renderer makes its
    // blitting state again (on the heap) whenever a texture is drawn in another tint than last time,
    // and a shared page is drawn in every colour texts come in.
    explicit GlyphCache(bool pagePerGlyph = false) : pagePerGlyph_(pagePerGlyph) {}
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;
    ~GlyphCache();

    // Lays `text` (UTF-8, one line) out in `font`, whose outline is `outline` pixels: its glyphs go
    // into `out` and the size of the whole into `size`. False when this cannot place it as SDL_ttf
    // would (kerned or joined neighbours, a glyph it cannot make, text that is not UTF-8).
    bool layout(SDL_Renderer* renderer, TTF_Font* font, int outline, std::string_view text,
                std::vector<Placed>& out, Vec2& size);

    // SDL's software renderer readies a texture for blitting, on the heap, the first time it is
    // drawn in a kind of tint (plain or tinted colour, opaque or not). With a texture per glyph,
    // the glyphs `font` made ahead of need (its digits) are drawn once now, in `color`, each by a
    // clear pixel of its own onto the frame's corner, which leaves no mark: a count going up then
    // draws them without taking anything from the heap.
    void drawMadeAhead(SDL_Renderer* renderer, const TTF_Font* font, SDL_Color color);

private:
    struct Glyph {
        SDL_Texture* page = nullptr;
        SDL_Rect source{};                   // on the page; its size is that of the glyph's picture
        int minX = 0, maxX = 0, advance = 0; // from the pen, in pixels, outline included
        SDL_Point clear{-1, -1};             // a fully transparent pixel of its picture, if any
        bool usable = false;
    };
    // A texture glyphs are put on in rows, left to right.
    struct Page {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int x = 0, y = 0, rowHeight = 0; // where the next glyph goes
    };
    struct Key {
        const TTF_Font* font;
        std::uint32_t first, second; // a code point, or a pair of them
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            auto h = reinterpret_cast<std::uintptr_t>(k.font);
            return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t{k.first} << 21) ^
                                            k.second);
        }
    };

    // Room for a picture of this size on a page (a new page when none has it), or false.
    bool place(SDL_Renderer* renderer, int w, int h, SDL_Texture*& page, SDL_Rect& at);
    void prepareDigits(SDL_Renderer* renderer, TTF_Font* font, int outline);
    void prepareBesideDigits(SDL_Renderer* renderer, TTF_Font* font, int outline, std::uint32_t other,
                             bool otherFirst);
    const Glyph& glyph(SDL_Renderer* renderer, TTF_Font* font, int outline, std::uint32_t codePoint);
    bool plainPair(TTF_Font* font, int outline, std::uint32_t a, std::uint32_t b, const Glyph& ga,
                   const Glyph& gb);

    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::unordered_map<Key, bool, KeyHash> plainPairs_;
    std::vector<Page> pages_;
    std::unordered_set<const TTF_Font*> digitsMade_;
    std::unordered_set<Key, KeyHash> besideDigits_; // (font, code point, 1 before or 2 after a digit)
    std::unordered_map<const TTF_Font*, std::vector<const Glyph*>> madeAhead_; // not yet drawn
    bool pagePerGlyph_;
    std::vector<std::uint32_t> codePoints_; // kept between calls
    std::vector<int> pens_;
};

} // namespace platform
