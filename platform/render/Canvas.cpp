#include "platform/render/Canvas.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/BlendedTriangles.h"
#include "platform/render/GlyphCache.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/Shapes.h"
#include "platform/render/Spans.h"

namespace platform {

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr long kUnusedFramesBeforeFree = 120;
constexpr float kFeather = 0.5f; // half the width of the soft edge, in pixels

Uint8 channel(float v) {
    return static_cast<Uint8>(clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Vertex toSdl(const Vertex& v) {
    return SDL_Vertex{
        SDL_FPoint{v.position.x, v.position.y},
        SDL_Color{channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
        SDL_FPoint{v.uv.x, v.uv.y}};
}

Color transparent(Color c) {
    return {c.r, c.g, c.b, 0};
}

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    long lastUsed = 0;
    bool failed = false;
};

void destroy(CachedTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

} // namespace

struct Canvas::Caches {
    bool ttfStarted = false;
    bool software = false; // SDL's own software renderer, which some shapes take a faster path on
    long frame = 0;
    std::unordered_map<std::string, TTF_Font*> fonts; // "path|px"
    std::unordered_map<std::string, bool> badFonts;   // paths that failed, logged once
    std::unordered_map<std::string, CachedTexture> texts;
    std::unordered_map<std::string, CachedTexture> pictures;
    SDL_Texture* frameCopy = nullptr;
    int frameCopyW = 0, frameCopyH = 0;
    std::vector<SDL_Vertex> sdlVertices;

    // Outlines of meshes by their triangles.
    std::unordered_map<std::uint64_t, Outline> outlines;
    // Kept between calls, so that drawing a frame takes nothing from the heap once warmed up.
    SpanFiller spans;
    std::vector<Rect> runs;
    std::vector<SDL_FRect> sdlRects;
    std::vector<Vertex> meshVertices, fringeVertices, polygonVertices;
    std::vector<int> fringeIndices, polygonIndices;
    std::vector<Vec2> offsets;
    std::vector<Vec2> quadPoints, circlePoints, rectPoints;
    std::vector<int> triangulateWork;
    std::vector<SDL_Vertex> texturedVertices;
    std::string textKey, fontKey;
    // Texts of one line, glyph by glyph (see GlyphCache); the glyphs of the text at hand and of its
    // outline are laid out in kept lists.
    std::unique_ptr<GlyphCache> glyphs; // made with the renderer known
    std::vector<GlyphCache::Placed> run, ringRun;

    ~Caches() {
        for (auto& [k, t] : texts)
            destroy(t);
        for (auto& [k, t] : pictures)
            destroy(t);
        if (frameCopy) SDL_DestroyTexture(frameCopy);
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (ttfStarted) TTF_Quit();
    }
};

namespace {
// The vertices a batch holds at most before it is handed to the renderer (one shape may go beyond).
constexpr std::size_t kBatchVertices = 60000;
// Texts and pictures a frame draws at most before SDL's queue of them has to grow.
constexpr int kCopiesRoom = 4096;
// Corners of the largest filled polygon the kept lists have room for from the start (ground
// pieces and vehicle bodies have tens; a concave one is cut into triangles in the same room).
constexpr std::size_t kPolygonRoom = 1024;

// SDL queues what it is asked to draw in lists of its own that grow as frames ask for more, and
// keeps them: a busy frame's worth of nothing (copies of a transparent pixel, triangles of no area)
// is queued and drawn once at the start, so that a new peak in play does not grow them.
void roomInSdlQueue(SDL_Renderer* renderer) {
    SDL_Texture* pixel =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (pixel) {
        std::uint32_t clear = 0;
        SDL_UpdateTexture(pixel, nullptr, &clear, 4);
        SDL_SetTextureBlendMode(pixel, SDL_BLENDMODE_BLEND);
        SDL_FRect at{0, 0, 1, 1};
        for (int i = 0; i < kCopiesRoom; ++i)
            SDL_RenderCopyF(renderer, pixel, nullptr, &at);
    }
    SDL_Vertex point{{0, 0}, {0, 0, 0, 255}, {0, 0}};
    std::vector<SDL_Vertex> none(3, point);
    std::vector<int> indices(3 * kBatchVertices, 0);
    SDL_RenderGeometry(renderer, nullptr, none.data(), 3, indices.data(), static_cast<int>(indices.size()));
    SDL_RenderFlush(renderer);
    if (pixel) SDL_DestroyTexture(pixel);
}
} // namespace

Canvas::Canvas(std::unique_ptr<Backend> backend, CanvasResources resources, Log& log)
    : backend_(std::move(backend)), caches_(std::make_unique<Caches>()), resources_(std::move(resources)),
      log_(log) {
    // Room for the roundest circle and for a whole batch at once, rather than growing as bigger
    // shapes and busier frames come into view (pages never reached are never touched).
    caches_->circlePoints.reserve(static_cast<std::size_t>(segmentsForRadius(1e6f)));
    vertices_.reserve(kBatchVertices + kBatchVertices / 4);
    indices_.reserve(3 * kBatchVertices);
    caches_->sdlVertices.reserve(vertices_.capacity());
    caches_->offsets.reserve(kPolygonRoom);
    caches_->triangulateWork.reserve(kPolygonRoom);
    caches_->polygonVertices.reserve(2 * kPolygonRoom);                   // inside and soft edge
    caches_->polygonIndices.reserve(3 * kPolygonRoom + 6 * kPolygonRoom); // triangles and edge quads
    if (TTF_Init() == 0) {
        caches_->ttfStarted = true;
    } else {
        log_.error(std::string("text drawing is off: ") + TTF_GetError());
    }
    if (resources_.fontPath.empty()) resources_.fontPath = kDefaultFont;
    if (resources_.boldFontPath.empty()) resources_.boldFontPath = kDefaultBoldFont;
    SDL_SetRenderDrawBlendMode(backend_->renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(backend_->renderer, &info) == 0)
        caches_->software = std::string_view(info.name) == "software";
    caches_->glyphs = std::make_unique<GlyphCache>(caches_->software);
    roomInSdlQueue(backend_->renderer);
}

Canvas::~Canvas() {
    caches_.reset(); // textures before their renderer
}

int Canvas::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend_->renderer, &w, &h);
    return w;
}

int Canvas::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend_->renderer, &w, &h);
    return h;
}

void Canvas::push(const Vertex* v, std::size_t nv, const int* idx, std::size_t ni) {
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + nv);
    for (std::size_t i = 0; i < ni; ++i)
        indices_.push_back(base + idx[i]);
    // Keep batches to a size every renderer takes in one go.
    if (vertices_.size() > kBatchVertices) flush();
}

namespace {

// The software renderer's frame as pixels in memory, when it is a 32-bit frame of 8-bit channels
// the size of what is drawn (false otherwise, and the renderer blends for itself).
bool pixelFrameOf(Canvas::Backend& backend, PixelFrame& out) {
    SDL_Surface* s = backend.surface  ? backend.surface
                     : backend.window ? SDL_GetWindowSurface(backend.window)
                                      : nullptr;
    if (!s || !s->pixels || SDL_MUSTLOCK(s)) return false;
    const SDL_PixelFormat* f = s->format;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(backend.renderer, &w, &h);
    if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || (f->Amask && f->Aloss) || s->pitch % 4 ||
        w != s->w || h != s->h)
        return false;
    out.pixels = static_cast<std::uint32_t*>(s->pixels);
    out.width = s->w, out.height = s->h, out.pitch = s->pitch / 4;
    out.redShift = f->Rshift, out.greenShift = f->Gshift, out.blueShift = f->Bshift;
    out.alphaShift = f->Amask ? f->Ashift : -1;
    return true;
}

} // namespace

void Canvas::flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    auto& sv = caches_->sdlVertices;
    sv.clear(); // grows by doubling, to the most a frame has needed
    for (auto& v : vertices_)
        sv.push_back(toSdl(v));
    SDL_Renderer* renderer = backend_->renderer;
    int count = static_cast<int>(indices_.size());
    if (!caches_->software) {
        SDL_RenderGeometry(renderer, nullptr, sv.data(), static_cast<int>(sv.size()), indices_.data(), count);
    } else {
        // SDL's software rasteriser writes an opaque triangle straight into the frame, but blends a
        // translucent one through a scratch surface the size of its bounding box, made and freed for
        // every triangle; the translucent ones (soft edges above all) are blended into the frame
        // here instead, once what SDL holds is drawn. The batch goes in runs of opaque and
        // translucent triangles, in the order they were drawn.
        PixelFrame frame;
        bool blendHere = pixelFrameOf(*backend_, frame);
        auto opaque = [&](int t) {
            return sv[indices_[t]].color.a == 255 && sv[indices_[t + 1]].color.a == 255 &&
                   sv[indices_[t + 2]].color.a == 255;
        };
        for (int start = 0; start < count;) {
            bool solid = opaque(start);
            int end = start + 3;
            while (end < count && opaque(end) == solid)
                end += 3;
            if (!solid && blendHere) {
                SDL_RenderFlush(renderer);
                blendTriangles(frame, vertices_.data(), indices_.data() + start, end - start);
            } else {
                SDL_SetRenderDrawBlendMode(renderer, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderGeometry(renderer, nullptr, sv.data(), static_cast<int>(sv.size()),
                                   indices_.data() + start, end - start);
            }
            start = end;
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    vertices_.clear();
    indices_.clear();
}

void Canvas::clear(Color c) {
    vertices_.clear();
    indices_.clear();
    SDL_SetRenderDrawColor(backend_->renderer, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_RenderClear(backend_->renderer);
}

void Canvas::fillGradient(Rect r, Color top, Color bottom) {
    bool opaque = top.a >= 1 && bottom.a >= 1;
    if (opaque && caches_->software) {
        // The software renderer shades triangles slowly; an opaque gradient is a run of one-pixel
        // rows instead, each a plain fill.
        flush();
        SDL_Renderer* renderer = backend_->renderer;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        int rows = std::max(1, static_cast<int>(std::ceil(r.h)));
        for (int i = 0; i < rows; ++i) {
            float t = rows > 1 ? static_cast<float>(i) / static_cast<float>(rows - 1) : 0;
            SDL_SetRenderDrawColor(renderer, channel(lerp(top.r, bottom.r, t)),
                                   channel(lerp(top.g, bottom.g, t)), channel(lerp(top.b, bottom.b, t)), 255);
            SDL_FRect row{r.x, r.y + static_cast<float>(i), r.w, 1};
            SDL_RenderFillRectF(renderer, &row);
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    Vertex v[4] = {{{r.x, r.y}, top, {}},
                   {{r.x + r.w, r.y}, top, {}},
                   {{r.x + r.w, r.y + r.h}, bottom, {}},
                   {{r.x, r.y + r.h}, bottom, {}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    push(v, 4, idx, 6);
}

namespace {

bool sameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::uint64_t meshKey(const std::vector<int>& indices, std::size_t vertexCount) {
    std::uint64_t h = 1469598103934665603ull ^ vertexCount;
    for (int i : indices)
        h = (h ^ static_cast<std::uint32_t>(i)) * 1099511628211ull;
    return h ^ (static_cast<std::uint64_t>(indices.size()) << 40);
}

} // namespace

const Canvas::Outline& Canvas::outlineOf(const std::vector<int>& indices, std::size_t vertexCount) {
    // A mesh's outline (the edges only one triangle uses, with each one's third corner, so that the
    // outside can be told) depends only on its triangles: worked out once, then kept while drawn.
    auto [it, fresh] = caches_->outlines.try_emplace(meshKey(indices, vertexCount));
    Outline& o = it->second;
    o.lastUsed = caches_->frame;
    if (!fresh) return o;
    int n = static_cast<int>(vertexCount);
    std::vector<int>& checked = o.triangles;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Indices that point nowhere are dropped rather than handed to the renderer.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        checked.insert(checked.end(), {a, b, c});
    }
    std::unordered_map<std::uint64_t, int> uses;
    auto edgeKey = [](int a, int b) {
        return (static_cast<std::uint64_t>(std::min(a, b)) << 32) |
               static_cast<std::uint32_t>(std::max(a, b));
    };
    for (std::size_t i = 0; i < checked.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            ++uses[edgeKey(checked[i + k], checked[i + (k + 1) % 3])];
    for (std::size_t i = 0; i < checked.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            int a = checked[i + k], b = checked[i + (k + 1) % 3], c = checked[i + (k + 2) % 3];
            if (uses[edgeKey(a, b)] == 1) o.edges.insert(o.edges.end(), {a, b, c});
        }
    }
    return o;
}

void Canvas::fillTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                           bool softEdges) {
    const Outline& mesh = outlineOf(indices, vertices.size());
    const std::vector<int>& outline = mesh.edges;
    const std::vector<int>& triangles = mesh.triangles;
    if (caches_->software && !vertices.empty()) {
        Color c = vertices.front().color;
        bool uniform = std::all_of(vertices.begin(), vertices.end(),
                                   [&](const Vertex& v) { return sameColor(v.color, c); });
        if (uniform) {
            // One colour: the inside is filled in rows, inside the outline, and only the soft edge
            // goes through the triangle rasteriser. Rows cannot crack where triangles meet.
            SpanFiller& spans = caches_->spans;
            spans.clear();
            for (std::size_t e = 0; e < outline.size(); e += 3)
                spans.addEdge(vertices[static_cast<std::size_t>(outline[e])].position,
                              vertices[static_cast<std::size_t>(outline[e + 1])].position);
            fillRuns(c);
            if (softEdges) pushFringe(vertices, outline);
            return;
        }
        // SDL's software rasteriser can drop a column of pixels along an edge two triangles share
        // when the edge falls between whole pixels, and what lies behind shows through the crack. On
        // whole pixels the triangles meet exactly.
        std::vector<Vertex>& snapped = caches_->meshVertices;
        snapped.assign(vertices.begin(), vertices.end());
        for (auto& v : snapped)
            v.position = {std::round(v.position.x), std::round(v.position.y)};
        push(snapped.data(), snapped.size(), triangles.data(), triangles.size());
        if (softEdges) pushFringe(snapped, outline);
        return;
    }
    push(vertices.data(), vertices.size(), triangles.data(), triangles.size());
    if (softEdges) pushFringe(vertices, outline);
}

// The soft edge outside a mesh's outline: a strip two feathers wide fading to transparent.
void Canvas::pushFringe(const std::vector<Vertex>& vertices, const std::vector<int>& outline) {
    if (outline.empty()) return;
    std::vector<Vertex>& v = caches_->fringeVertices;
    std::vector<int>& idx = caches_->fringeIndices;
    v.clear();
    idx.clear();
    for (std::size_t e = 0; e < outline.size(); e += 3) {
        const Vertex& va = vertices[static_cast<std::size_t>(outline[e])];
        const Vertex& vb = vertices[static_cast<std::size_t>(outline[e + 1])];
        Vec2 pa = va.position, pb = vb.position;
        Vec2 d = (pb - pa).normalized();
        Vec2 out{-d.y, d.x};
        if (out.dot(vertices[static_cast<std::size_t>(outline[e + 2])].position - pa) > 0) out = -out;
        out *= 2 * kFeather;
        int base = static_cast<int>(v.size());
        v.push_back(va);
        v.push_back(vb);
        v.push_back({pa + out, transparent(va.color), {}});
        v.push_back({pb + out, transparent(vb.color), {}});
        idx.insert(idx.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    }
    push(v.data(), v.size(), idx.data(), idx.size());
}

void Canvas::fillRuns(Color color) {
    if (color.a <= 0) return;
    std::vector<Rect>& rects = caches_->runs;
    caches_->spans.runs(width(), height(), rects);
    if (rects.empty()) return;
    // What was drawn before comes first.
    flush();
    std::vector<SDL_FRect>& out = caches_->sdlRects;
    out.clear();
    out.reserve(rects.capacity());
    for (const Rect& r : rects)
        out.push_back({r.x, r.y, r.w, r.h});
    SDL_Renderer* renderer = backend_->renderer;
    SDL_SetRenderDrawColor(renderer, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
    bool opaque = channel(color.a) == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // SDL copies the rectangles it is given onto the stack when there are few and onto the heap
    // otherwise (the limit is 128 bytes), so they go in a few at a time.
    constexpr std::size_t kOnStack = 128 / sizeof(SDL_FRect) - 1;
    for (std::size_t at = 0; at < out.size(); at += kOnStack)
        SDL_RenderFillRectsF(renderer, out.data() + at,
                             static_cast<int>(std::min(kOnStack, out.size() - at)));
    if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void Canvas::fillPolygon(const std::vector<Vec2>& pts, Color color) {
    std::size_t n = pts.size();
    if (n < 3 || color.a <= 0) return;
    float area = signedArea(pts);
    if (std::abs(area) < 1e-6f) return;
    // Outward normals at the corners: with y pointing down a positive area winds clockwise on the
    // screen, and the outside of each edge is on its left, (d.y, -d.x) for a direction d.
    float outward = area > 0 ? 1.0f : -1.0f;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (Vec2 p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Shapes narrower than the soft edge are drawn hard, or they would vanish.
    bool soft = std::min(maxX - minX, maxY - minY) > 4 * kFeather;
    std::vector<Vec2>& offsets = caches_->offsets;
    offsets.assign(n, Vec2{});
    if (soft) {
        for (std::size_t i = 0; i < n; ++i) {
            Vec2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
            Vec2 e0 = (cur - prev).normalized(), e1 = (next - cur).normalized();
            Vec2 n0 = Vec2{e0.y, -e0.x} * outward, n1 = Vec2{e1.y, -e1.x} * outward;
            Vec2 m = (n0 + n1).normalized();
            float cosHalf = m.dot(n1);
            float miter = cosHalf > 0.34f ? 1.0f / cosHalf : 3.0f; // sharp corners do not spike
            offsets[i] = m * (kFeather * miter);
        }
    }
    std::vector<Vertex>& v = caches_->polygonVertices;
    std::vector<int>& idx = caches_->polygonIndices;
    v.clear();
    idx.clear();
    for (std::size_t i = 0; i < n; ++i)
        v.push_back({pts[i] - offsets[i], color, {}});
    if (caches_->software) {
        // The inside in rows (see fillTriangles); the soft edge alone as triangles.
        SpanFiller& spans = caches_->spans;
        spans.clear();
        for (std::size_t i = 0; i < n; ++i)
            spans.addEdge(v[i].position, v[(i + 1) % n].position);
        fillRuns(color);
    } else if (isConvex(pts)) {
        for (std::size_t i = 1; i + 1 < n; ++i)
            idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    } else {
        triangulate(pts, idx, caches_->triangulateWork);
        if (idx.empty()) {
            for (std::size_t i = 1; i + 1 < n; ++i)
                idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
        }
    }
    if (soft) {
        Color edge = transparent(color);
        for (std::size_t i = 0; i < n; ++i)
            v.push_back({pts[i] + offsets[i], edge, {}});
        int ni = static_cast<int>(n);
        for (int i = 0; i < ni; ++i) {
            int j = (i + 1) % ni;
            idx.insert(idx.end(), {i, j, ni + j, i, ni + j, ni + i});
        }
    }
    if (!idx.empty()) push(v.data(), v.size(), idx.data(), idx.size());
}

void Canvas::fillRect(Rect r, Color color) {
    std::vector<Vec2>& pts = caches_->quadPoints;
    pts.assign({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
    fillPolygon(pts, color);
}

void Canvas::fillCircle(Vec2 c, float radius, Color color) {
    if (radius <= 0) return;
    std::vector<Vec2>& pts = caches_->circlePoints;
    ellipseOutline({radius, radius}, segmentsForRadius(radius), pts);
    for (auto& p : pts)
        p += c;
    fillPolygon(pts, color);
}

void Canvas::strokePolyline(const std::vector<Vec2>& pts, float width, Color color, bool closed) {
    if (pts.empty() || width <= 0) return;
    float r = width / 2;
    std::size_t segments = closed ? pts.size() : pts.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 d = b - a;
        if (d.lengthSquared() < 1e-8f) continue;
        Vec2 n = Vec2{-d.y, d.x}.normalized() * r;
        std::vector<Vec2>& quad = caches_->quadPoints;
        quad.assign({a + n, b + n, b - n, a - n});
        fillPolygon(quad, color);
    }
    for (Vec2 p : pts)
        fillCircle(p, r, color);
}

void Canvas::strokeRect(Rect r, float width, Color color) {
    std::vector<Vec2>& pts = caches_->rectPoints;
    pts.assign({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
    strokePolyline(pts, width, color, true);
}

namespace {

CachedTexture* loadPicture(std::unordered_map<std::string, CachedTexture>& cache, SDL_Renderer* renderer,
                           const std::string& path, const std::string& folder, long frame, Log& log) {
    auto [it, fresh] = cache.try_emplace(path);
    CachedTexture& t = it->second;
    t.lastUsed = frame;
    if (fresh) {
        std::filesystem::path file(path);
        if (file.is_relative() && !folder.empty()) file = std::filesystem::path(folder) / file;
        SDL_Surface* s = IMG_Load(file.string().c_str());
        if (s) {
            t.texture = SDL_CreateTextureFromSurface(renderer, s);
            t.w = s->w, t.h = s->h;
            SDL_FreeSurface(s);
        }
        if (!t.texture) {
            t.failed = true;
            log.error("cannot load the picture " + file.string() + ": " + IMG_GetError());
        } else {
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        }
    }
    return t.failed ? nullptr : &t;
}

// A texture stretched over the polygon, whose points map to it through `uvRect`.
// `v`, `idx` and `work` are room to work in, kept by the caller.
void drawTextured(Canvas& canvas, SDL_Texture* texture, const std::vector<Vec2>& pts, Rect uvRect, Color tint,
                  std::vector<SDL_Vertex>& v, std::vector<int>& idx, std::vector<int>& work) {
    if (pts.size() < 3 || uvRect.w == 0 || uvRect.h == 0) return;
    canvas.flush();
    v.clear();
    for (Vec2 p : pts) {
        Vertex vx{p, tint, {(p.x - uvRect.x) / uvRect.w, (p.y - uvRect.y) / uvRect.h}};
        v.push_back(toSdl(vx));
    }
    idx.clear();
    if (!isConvex(pts)) triangulate(pts, idx, work);
    if (idx.empty()) {
        for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i)
            idx.insert(idx.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(canvas.backend().renderer, texture, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

} // namespace

Vec2 Canvas::pictureSize(const std::string& path) {
    CachedTexture* t = loadPicture(caches_->pictures, backend_->renderer, path, resources_.picturesFolder,
                                   caches_->frame, log_);
    return t ? Vec2{static_cast<float>(t->w), static_cast<float>(t->h)} : Vec2{};
}

bool Canvas::fillPicture(const Picture& picture, const std::vector<Vec2>& pts, Rect uvRect, Color tint) {
    // Keyed by the picture's id, which no file path can look like.
    auto [it, fresh] = caches_->pictures.try_emplace("\n" + std::to_string(picture.id));
    CachedTexture& t = it->second;
    t.lastUsed = caches_->frame;
    if (fresh) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()),
                                                            picture.width, picture.height, 32,
                                                            picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            t.texture = SDL_CreateTextureFromSurface(backend_->renderer, s);
            t.w = picture.width, t.h = picture.height;
            SDL_FreeSurface(s);
        }
        if (t.texture) {
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        } else {
            t.failed = true;
            log_.error(std::string("cannot make a texture of a picture: ") + SDL_GetError());
        }
    }
    if (t.failed) return false;
    drawTextured(*this, t.texture, pts, uvRect, tint, caches_->texturedVertices, caches_->polygonIndices,
                 caches_->triangulateWork);
    return true;
}

bool Canvas::fillPicture(const std::string& path, const std::vector<Vec2>& pts, Rect uvRect, Color tint) {
    CachedTexture* t = loadPicture(caches_->pictures, backend_->renderer, path, resources_.picturesFolder,
                                   caches_->frame, log_);
    if (!t) return false;
    drawTextured(*this, t->texture, pts, uvRect, tint, caches_->texturedVertices, caches_->polygonIndices,
                 caches_->triangulateWork);
    return true;
}

namespace {

int horizontalOf(TextAlign a) {
    return static_cast<int>(a) % 3; // 0 left, 1 centre, 2 right
}
int verticalOf(TextAlign a) {
    return static_cast<int>(a) / 3; // 0 upper, 1 middle, 2 lower
}

} // namespace

// The font at this size with this outline, opened the first time it is asked for; null when the
// file cannot be opened (logged once).
static TTF_Font* fontFor(Canvas::Caches& c, const std::string& fontPath, int px, int outline, Log& log) {
    // An outlined face is a font of its own: switching the outline on a shared one would throw away
    // its glyph cache every time. The key is put together in kept storage.
    std::string& key = c.fontKey;
    key.clear();
    key += fontPath;
    char number[16];
    for (int n : {px, outline}) {
        key += '|';
        key.append(number, std::to_chars(number, number + sizeof number, n).ptr);
    }
    auto found = c.fonts.find(key);
    if (found != c.fonts.end()) return found->second;
    TTF_Font*& font = c.fonts[key];
    if (!c.badFonts.count(fontPath)) {
        font = TTF_OpenFont(fontPath.c_str(), px);
        if (!font) {
            c.badFonts[fontPath] = true;
            log.error("cannot open the font " + fontPath + ": " + TTF_GetError());
        } else if (outline > 0) {
            TTF_SetFontOutline(font, outline);
        }
    }
    return font;
}

// A text rendered white into a texture, kept while it is drawn; colour is applied when drawing.
static CachedTexture* textTexture(Canvas::Caches& c, SDL_Renderer* renderer, const std::string& fontPath,
                                  int px, int wrap, int hAlign, std::string_view text, Log& log,
                                  int outline = 0) {
    // The key is put together in storage kept between calls: a text drawn again finds its texture
    // without taking anything from the heap.
    std::string& key = c.textKey;
    key.clear();
    char number[16];
    key += fontPath;
    for (int n : {px, wrap, hAlign, outline}) {
        key += '|';
        key.append(number, std::to_chars(number, number + sizeof number, n).ptr);
    }
    key += '|';
    key += text;
    auto found = c.texts.find(key);
    bool fresh = found == c.texts.end();
    auto it = fresh ? c.texts.try_emplace(key).first : found;
    CachedTexture& t = it->second;
    t.lastUsed = c.frame;
    if (!fresh) return t.failed ? nullptr : &t;

    TTF_Font* font = fontFor(c, fontPath, px, outline, log);
    if (!font) {
        t.failed = true;
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, hAlign == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : hAlign == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    std::string s(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(wrap));
    if (surface) {
        t.texture = SDL_CreateTextureFromSurface(renderer, surface);
        t.w = surface->w, t.h = surface->h;
        SDL_FreeSurface(surface);
    }
    if (!t.texture) {
        t.failed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &t;
}

namespace {

// Whether a text is laid out glyph by glyph: one line, not wrapped.
bool oneLine(std::string_view text, int wrap) {
    return wrap == 0 && text.find('\n') == std::string_view::npos;
}

} // namespace

Vec2 Canvas::measureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    if (text.empty() || !caches_->ttfStarted) return {};
    int px = clamp(static_cast<int>(std::lround(style.pixelSize)), 1, 512);
    const std::string& font = !style.fontPath.empty()
                                  ? style.fontPath
                                  : (style.bold ? resources_.boldFontPath : resources_.fontPath);
    int wrap = style.wrap ? std::max(1, static_cast<int>(wrapWidth)) : 0;
    Vec2 size;
    if (oneLine(text, wrap)) {
        TTF_Font* f = fontFor(*caches_, font, px, 0, log_);
        if (!f) return {};
        if (caches_->glyphs->layout(backend_->renderer, f, 0, text, caches_->run, size)) return size;
    }
    CachedTexture* t =
        textTexture(*caches_, backend_->renderer, font, px, wrap, horizontalOf(style.align), text, log_);
    return t ? Vec2{static_cast<float>(t->w), static_cast<float>(t->h)} : Vec2{};
}

void Canvas::drawText(std::string_view text, Rect box, const TextStyle& style) {
    if (text.empty() || style.color.a <= 0 || !caches_->ttfStarted) return;
    int px = clamp(static_cast<int>(std::lround(style.pixelSize)), 1, 512);
    float scale = std::isfinite(style.scale) ? std::max(style.scale, 0.0f) : 1.0f;
    if (px < 2 || std::lround(style.pixelSize * scale) < 2) return;
    const std::string& font = !style.fontPath.empty()
                                  ? style.fontPath
                                  : (style.bold ? resources_.boldFontPath : resources_.fontPath);
    // A scaled text wraps where it would unscaled in a box of the unscaled size.
    int wrap = style.wrap ? std::max(1, static_cast<int>(box.w / scale)) : 0;
    int h = horizontalOf(style.align), v = verticalOf(style.align);
    int outline = clamp(style.outline, 0, 16);
    bool ringed = outline > 0 && style.outlineColor.a > 0;
    Caches& c = *caches_;
    SDL_Renderer* renderer = backend_->renderer;

    // One line goes glyph by glyph where it can, the text and its outline alike; the rest (and
    // whatever the glyphs cannot place) as a texture of the whole text.
    Vec2 size;
    CachedTexture* whole = nullptr;
    bool glyphs = false;
    TTF_Font* plainFont = nullptr;
    if (oneLine(text, wrap)) {
        plainFont = fontFor(c, font, px, 0, log_);
        if (!plainFont) return;
        glyphs = c.glyphs->layout(renderer, plainFont, 0, text, c.run, size);
    }
    if (!glyphs) {
        whole = textTexture(c, renderer, font, px, wrap, h, text, log_);
        if (!whole) return;
        size = {static_cast<float>(whole->w), static_cast<float>(whole->h)};
    }
    flush();
    Vec2 shown = size * scale;
    float x = std::round(h == 0 ? box.x : h == 1 ? box.x + (box.w - shown.x) / 2 : box.x + box.w - shown.x);
    float y = std::round(v == 0 ? box.y : v == 1 ? box.y + (box.h - shown.y) / 2 : box.y + box.h - shown.y);
    auto tint = [&](SDL_Texture* texture, Color color) {
        SDL_SetTextureColorMod(texture, channel(color.r), channel(color.g), channel(color.b));
        SDL_SetTextureAlphaMod(texture, channel(color.a));
    };
    auto blit = [&](SDL_Texture* texture, SDL_FRect dst, Color color) {
        tint(texture, color);
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    };
    auto blitRun = [&](const std::vector<GlyphCache::Placed>& run, float atX, float atY, Color color) {
        c.glyphs->readyNew(renderer);
        SDL_Color sdlColor{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
        SDL_Texture* tinted = nullptr;
        for (const GlyphCache::Placed& g : run) {
            SDL_FRect dst{atX + g.x * scale, atY, static_cast<float>(g.source.w) * scale,
                          static_cast<float>(g.source.h) * scale};
            SDL_Texture* texture = c.glyphs->texture(renderer, g, sdlColor, dst);
            if (texture != tinted) tint(tinted = texture, color);
            SDL_RenderCopyF(renderer, texture, &g.source, &dst);
        }
    };
    if (ringed) {
        // The outlined glyphs are the plain ones grown by the outline on every side.
        auto o = static_cast<float>(outline) * scale;
        Vec2 ringSize;
        TTF_Font* ringFont = glyphs ? fontFor(c, font, px, outline, log_) : nullptr;
        if (ringFont && c.glyphs->layout(renderer, ringFont, outline, text, c.ringRun, ringSize)) {
            blitRun(c.ringRun, x - o, y - o, style.outlineColor);
        } else if (CachedTexture* ring = textTexture(c, renderer, font, px, wrap, h, text, log_, outline)) {
            blit(ring->texture,
                 {x - o, y - o, static_cast<float>(ring->w) * scale, static_cast<float>(ring->h) * scale},
                 style.outlineColor);
        }
    }
    if (glyphs) {
        blitRun(c.run, x, y, style.color);
    } else {
        blit(whole->texture, {x, y, shown.x, shown.y}, style.color);
    }
}

std::vector<std::uint32_t> Canvas::readPixels() {
    flush();
    int w = width(), h = height();
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (px.empty()) return px;
    if (SDL_RenderReadPixels(backend_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) {
        log_.error(std::string("cannot read the frame back: ") + SDL_GetError());
        px.assign(px.size(), 0);
    }
    return px;
}

void Canvas::writePixels(const std::vector<std::uint32_t>& px) {
    flush();
    int w = width(), h = height();
    if (px.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) || px.empty()) return;
    Caches& c = *caches_;
    if (!c.frameCopy || c.frameCopyW != w || c.frameCopyH != h) {
        if (c.frameCopy) SDL_DestroyTexture(c.frameCopy);
        c.frameCopy = SDL_CreateTexture(backend_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, w, h);
        c.frameCopyW = w, c.frameCopyH = h;
        if (!c.frameCopy) return;
        SDL_SetTextureBlendMode(c.frameCopy, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(c.frameCopy, nullptr, px.data(), w * 4);
    SDL_RenderCopy(backend_->renderer, c.frameCopy, nullptr, nullptr);
}

void Canvas::endFrame() {
    flush();
    Caches& c = *caches_;
    ++c.frame;
    std::erase_if(c.outlines, [&](const auto& entry) {
        return c.frame - entry.second.lastUsed > kUnusedFramesBeforeFree;
    });
    for (auto* cache : {&c.texts, &c.pictures}) {
        for (auto it = cache->begin(); it != cache->end();) {
            if (c.frame - it->second.lastUsed > kUnusedFramesBeforeFree) {
                destroy(it->second);
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace platform
