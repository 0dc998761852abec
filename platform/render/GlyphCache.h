// Texts of one line drawn glyph by glyph, from glyphs drawn once into shared textures (pages): a
// text that changes every frame (a score, a count) then takes nothing from the heap, where a
// texture of the whole text would be made again each time, and a text's glyphs share one texture,
// so that the renderer draws them together. On SDL's software renderer, which draws every copy on
// its own anyway, a glyph has textures of its own instead, one for each kind of tint (see
// `texture`). The glyphs are placed exactly as SDL_ttf lays out a whole text where no two
// neighbours are kerned or joined; a text with such a pair (asked of SDL_ttf once per pair) is left
// to SDL_ttf's own layout.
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
    struct Glyph;
    // A glyph's picture (white, to be tinted) and where it goes, from the text's top left; which
    // texture it is drawn from is asked of `texture` with the tint and the place it is drawn at.
    struct Placed {
        Glyph* glyph;
        SDL_Rect source; // on the texture
        float x;
    };

    // With `texturesPerGlyph` each glyph gets textures of its own, one for each kind of tint it is
    // drawn in (for SDL's software renderer, see `texture`); otherwise glyphs share pages.
    explicit GlyphCache(bool texturesPerGlyph = false) : perGlyph_(texturesPerGlyph) {}
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;
    ~GlyphCache();

    // Lays `text` (UTF-8, one line) out in `font`, whose outline is `outline` pixels: its glyphs go
    // into `out` and the size of the whole into `size`. False when this cannot place it as SDL_ttf
    // would (kerned or joined neighbours, a glyph it cannot make, text that is not UTF-8).
    bool layout(SDL_Renderer* renderer, TTF_Font* font, int outline, std::string_view text,
                std::vector<Placed>& out, Vec2& size);

    // The texture to draw `placed` from in `tint` at `to`. SDL's software renderer readies a texture
    // for blitting again, on the heap, whenever it is drawn in another kind of tint than the last
    // time (plain or tinted colour, opaque or translucent) or switches between scaled and unscaled;
    // with textures per glyph, each kind has a texture of its own, which is only ever drawn in that
    // kind. Those for drawing unscaled are made with the glyph, those for drawing scaled the first
    // time it is drawn scaled.
    SDL_Texture* texture(SDL_Renderer* renderer, const Placed& placed, SDL_Color tint, const SDL_FRect& to);

    // Draws every texture made since the last call once in its own kind of tint (each by a clear
    // pixel of its picture onto the frame's corner, which leaves no mark), so that its first real
    // draw, perhaps many frames later, finds it ready. Called before texts are drawn, on the frame
    // they are drawn onto.
    void readyNew(SDL_Renderer* renderer);

private:
    // The kinds of tint SDL's software renderer blits differently: bit 0 a colour other than white,
    // bit 1 a translucent one.
    static constexpr int kTintKinds = 4;
    static int kindOf(SDL_Color tint) {
        return ((tint.r & tint.g & tint.b) != 255 ? 1 : 0) | (tint.a != 255 ? 2 : 0);
    }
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
    // A texture glyphs are put on in rows, left to right.
    struct Page {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int x = 0, y = 0, rowHeight = 0; // where the next glyph goes
    };
    // A texture made and not yet drawn, with the kind of tint (and scale) it is kept for.
    struct Unready {
        SDL_Texture* texture;
        SDL_Point clear;
        int kind;
        bool scaled;
    };

    // Room for a picture of this size on a page (a new page when none has it), or false.
    bool place(SDL_Renderer* renderer, int w, int h, SDL_Texture*& page, SDL_Rect& at);
    // Textures of the glyph's own, one per kind of tint, from its picture; false if one cannot be made.
    bool makeOwn(SDL_Renderer* renderer, const SDL_Surface* picture, Glyph& g, bool scaled);
    void prepareDigits(SDL_Renderer* renderer, TTF_Font* font, int outline);
    void prepareBesideDigits(SDL_Renderer* renderer, TTF_Font* font, int outline, std::uint32_t other,
                             bool otherFirst);
    Glyph& glyph(SDL_Renderer* renderer, TTF_Font* font, int outline, std::uint32_t codePoint);
    bool plainPair(TTF_Font* font, int outline, std::uint32_t a, std::uint32_t b, const Glyph& ga,
                   const Glyph& gb);

public:
    // A glyph's pictures and measures, as the cache keeps it.
    struct Glyph {
        SDL_Texture* page = nullptr;          // shared pages: the page the glyph is on
        SDL_Texture* own[2][kTintKinds] = {}; // textures per glyph: [scaled][kind of tint]
        TTF_Font* font = nullptr;             // what it is a picture of, to make the scaled ones
        std::uint32_t codePoint = 0;
        SDL_Rect source{};                   // its size is that of the glyph's picture
        int minX = 0, maxX = 0, advance = 0; // from the pen, in pixels, outline included
        SDL_Point clear{-1, -1};             // a fully transparent pixel of its picture, if any
        bool usable = false, scaledTried = false;
    };

private:
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::unordered_map<Key, bool, KeyHash> plainPairs_;
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> own_; // the glyphs' own textures, to destroy
    std::vector<Unready> unready_;
    std::unordered_set<const TTF_Font*> digitsMade_;
    std::unordered_set<Key, KeyHash> besideDigits_; // (font, code point, 1 before or 2 after a digit)
    bool perGlyph_;
    std::vector<std::uint32_t> codePoints_; // kept between calls
    std::vector<int> pens_;
};

} // namespace platform
