#include "platform/render/GlyphCache.h"

#include <algorithm>

namespace platform {

namespace {

// Decodes UTF-8 into code points; false on a malformed sequence.
bool decode(std::string_view s, std::vector<std::uint32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = byte(i);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = byte(i + static_cast<std::size_t>(k));
            if ((next >> 6) != 0x2) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp == 0 || cp > 0x10FFFF) return false;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Where a glyph's texture begins, from its pen position: glyphs reaching left of the pen start there.
int inkStart(int minX) {
    return std::min(0, minX);
}

// The width SDL_ttf gives a text: from its leftmost ink (or its start) to its rightmost ink or the
// pen's end with the outline on both sides, whichever is further.
struct Extent {
    int left = 0, right = 0;
    void add(int pen, int minX, int maxX) {
        left = std::min(left, pen + minX);
        right = std::max(right, pen + maxX);
    }
    int width(int penEnd, int outline) const { return std::max(right, penEnd + 2 * outline) - left; }
};

int utf8(std::uint32_t cp, char* out) {
    if (cp < 0x80) return out[0] = static_cast<char>(cp), 1;
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

bool isDigit(std::uint32_t c) {
    return c >= '0' && c <= '9';
}

} // namespace

GlyphCache::~GlyphCache() {
    for (Page& p : pages_)
        SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : own_)
        SDL_DestroyTexture(t);
}

bool GlyphCache::place(SDL_Renderer* renderer, int w, int h, SDL_Texture*& page, SDL_Rect& at) {
    constexpr int kPageSide = 512, kGap = 1; // a gap, so that no neighbour bleeds in when scaled
    auto take = [&](Page& p) {
        if (p.x + w > p.width) p.x = 0, p.y += p.rowHeight + kGap, p.rowHeight = 0;
        if (p.y + h > p.height || w > p.width) return false;
        at = {p.x, p.y, w, h};
        p.x += w + kGap;
        p.rowHeight = std::max(p.rowHeight, h);
        page = p.texture;
        return true;
    };
    if (!pages_.empty() && take(pages_.back())) return true;
    Page p;
    p.width = std::max(kPageSide, w);
    p.height = std::max(kPageSide, h);
    p.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (!p.texture) return false;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    // A page starts clear: only the glyphs on it are drawn from it, but scaling samples around them.
    std::vector<std::uint32_t> clear(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height),
                                     0);
    SDL_UpdateTexture(p.texture, nullptr, clear.data(), p.width * 4);
    pages_.push_back(p);
    return take(pages_.back());
}

bool GlyphCache::makeOwn(SDL_Renderer* renderer, const SDL_Surface* picture, Glyph& g, bool scaled) {
    for (int kind = 0; kind < kTintKinds; ++kind) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           picture->w, picture->h);
        if (!t) return false;
        own_.push_back(t);
        g.own[scaled][kind] = t;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        if (SDL_UpdateTexture(t, nullptr, picture->pixels, picture->pitch) != 0) return false;
        // A translucent kind is readied by any pixel drawn at no opacity; the others need a clear one.
        if (g.clear.x >= 0 || (kind & 2))
            unready_.push_back({t, g.clear.x >= 0 ? g.clear : SDL_Point{0, 0}, kind, scaled});
    }
    return true;
}

namespace {

// A glyph's picture, white, as SDL_ttf draws it; null when it cannot be made.
SDL_Surface* pictureOf(TTF_Font* font, std::uint32_t codePoint) {
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

} // namespace

GlyphCache::Glyph& GlyphCache::glyph(SDL_Renderer* renderer, TTF_Font* font, int outline,
                                     std::uint32_t codePoint) {
    auto [it, fresh] = glyphs_.try_emplace(Key{font, codePoint, 0});
    Glyph& g = it->second;
    if (!fresh) return g;
    g.font = font, g.codePoint = codePoint;
    int minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font, codePoint, &g.minX, &g.maxX, &minY, &maxY, &g.advance) != 0) return g;
    SDL_Surface* argb = pictureOf(font, codePoint);
    if (!argb) return g;
    // A glyph's own picture is laid out as a text of one glyph; only one that follows the rules of
    // the whole text's layout can be placed among others.
    Extent one;
    one.add(0, g.minX, g.maxX);
    if (argb->w != one.width(g.advance, outline) || argb->h != TTF_FontHeight(font) + 2 * outline) {
        SDL_FreeSurface(argb);
        return g;
    }
    for (int y = 0; y < argb->h && g.clear.x < 0; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const char*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) == 0) {
                g.clear = {x, y};
                break;
            }
        }
    }
    if (perGlyph_) {
        g.source = {0, 0, argb->w, argb->h};
        g.usable = makeOwn(renderer, argb, g, false);
    } else {
        g.usable = place(renderer, argb->w, argb->h, g.page, g.source) &&
                   SDL_UpdateTexture(g.page, &g.source, argb->pixels, argb->pitch) == 0;
    }
    SDL_FreeSurface(argb);
    return g;
}

SDL_Texture* GlyphCache::texture(SDL_Renderer* renderer, const Placed& placed, SDL_Color tint,
                                 const SDL_FRect& to) {
    Glyph& g = *placed.glyph;
    if (!perGlyph_) return g.page;
    // Scaled as SDL's software renderer tells it: the whole pixels it draws to against the picture's.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    bool scaled = static_cast<int>(to.w * sx) != g.source.w || static_cast<int>(to.h * sy) != g.source.h;
    if (scaled && !g.scaledTried) {
        g.scaledTried = true;
        if (SDL_Surface* argb = pictureOf(g.font, g.codePoint)) {
            if (!makeOwn(renderer, argb, g, true))
                std::fill(std::begin(g.own[1]), std::end(g.own[1]), nullptr);
            SDL_FreeSurface(argb);
        }
    }
    int kind = kindOf(tint);
    return scaled && g.own[1][kind] ? g.own[1][kind] : g.own[0][kind];
}

void GlyphCache::readyNew(SDL_Renderer* renderer) {
    for (const Unready& u : unready_) {
        Uint8 rgb = (u.kind & 1) ? 0 : 255, alpha = (u.kind & 2) ? 0 : 255;
        SDL_SetTextureColorMod(u.texture, rgb, rgb, rgb);
        SDL_SetTextureAlphaMod(u.texture, alpha);
        SDL_Rect from{u.clear.x, u.clear.y, 1, 1}, to{0, 0, u.scaled ? 2 : 1, u.scaled ? 2 : 1};
        SDL_RenderCopy(renderer, u.texture, &from, &to);
    }
    unready_.clear();
}

bool GlyphCache::plainPair(TTF_Font* font, int outline, std::uint32_t a, std::uint32_t b, const Glyph& ga,
                           const Glyph& gb) {
    auto [it, fresh] = plainPairs_.try_emplace(Key{font, a, b});
    if (!fresh) return it->second;
    // Kerning or a ligature shows in the width SDL_ttf gives the pair.
    char text[9] = {};
    int n = utf8(a, text);
    utf8(b, text + n);
    int w = 0, h = 0;
    Extent two;
    two.add(0, ga.minX, ga.maxX);
    two.add(ga.advance, gb.minX, gb.maxX);
    it->second = TTF_SizeUTF8(font, text, &w, &h) == 0 && w == two.width(ga.advance + gb.advance, outline);
    return it->second;
}

void GlyphCache::prepareDigits(SDL_Renderer* renderer, TTF_Font* font, int outline) {
    // A font that writes a number writes others: its digits and their pairs are made at once, so
    // that a count going up meets nothing new while it is played.
    for (std::uint32_t a = '0'; a <= '9'; ++a)
        for (std::uint32_t b = '0'; b <= '9'; ++b)
            plainPair(font, outline, a, b, glyph(renderer, font, outline, a),
                      glyph(renderer, font, outline, b));
}

void GlyphCache::prepareBesideDigits(SDL_Renderer* renderer, TTF_Font* font, int outline, std::uint32_t other,
                                     bool otherFirst) {
    // What stands beside a number (a space, a bracket, a sign) meets every digit as the number
    // changes: its pairs with all ten are asked at once, the first time it stands beside one.
    if (!besideDigits_.insert(Key{font, other, otherFirst ? 1u : 2u}).second) return;
    const Glyph& g = glyph(renderer, font, outline, other);
    if (!g.usable) return;
    for (std::uint32_t d = '0'; d <= '9'; ++d) {
        const Glyph& digit = glyph(renderer, font, outline, d);
        if (otherFirst) {
            plainPair(font, outline, other, d, g, digit);
        } else {
            plainPair(font, outline, d, other, digit, g);
        }
    }
}

bool GlyphCache::layout(SDL_Renderer* renderer, TTF_Font* font, int outline, std::string_view text,
                        std::vector<Placed>& out, Vec2& size) {
    out.clear();
    if (!decode(text, codePoints_) || codePoints_.empty()) return false;
    bool number = std::any_of(codePoints_.begin(), codePoints_.end(), isDigit);
    if (number && digitsMade_.insert(font).second) prepareDigits(renderer, font, outline);
    pens_.clear();
    Extent extent;
    int pen = 0, height = 0;
    const Glyph* previous = nullptr;
    for (std::size_t i = 0; i < codePoints_.size(); ++i) {
        Glyph& g = glyph(renderer, font, outline, codePoints_[i]);
        if (!g.usable) return false;
        if (previous) {
            std::uint32_t before = codePoints_[i - 1], after = codePoints_[i];
            if (isDigit(before) != isDigit(after))
                prepareBesideDigits(renderer, font, outline, isDigit(before) ? after : before,
                                    !isDigit(before));
            if (!plainPair(font, outline, before, after, *previous, g)) return false;
        }
        extent.add(pen, g.minX, g.maxX);
        pens_.push_back(pen);
        pen += g.advance;
        height = g.source.h;
        previous = &g;
    }
    // The text's picture starts at its leftmost ink, each glyph's at its own.
    for (std::size_t i = 0; i < codePoints_.size(); ++i) {
        Glyph& g = glyphs_.find(Key{font, codePoints_[i], 0})->second;
        if (g.maxX <= g.minX) continue; // no ink (a space)
        int x = pens_[i] + inkStart(g.minX) - extent.left;
        out.push_back({&g, g.source, static_cast<float>(x)});
    }
    size = {static_cast<float>(extent.width(pen, outline)), static_cast<float>(height)};
    return true;
}

} // namespace platform
