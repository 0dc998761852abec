/*
 * Draws a scene through a `Canvas`, in a window or into a surface in memory. `draw` walks the
 * object tree into a flat list of items with their poses, sorts it and draws it, then adds the
 * overlays, the user interface and the camera's effects, and last saves the screenshots asked for.
 * `present` is a separate call that shows the frame and ends it. The `Frame` lives as long as the
 * renderer, so its buffers keep their room between draws, while its items and camera are set anew
 * each time.
 */
#include "platform/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/CanvasGui.h"
#include "platform/render/Greyscale.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PoseSource.h"
#include "platform/render/PostEffects.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/Shapes.h"
#include "platform/render/Sprite.h"
#include "platform/render/Vignette.h"
#include "platform/render/WorldCanvas.h"

namespace platform {

namespace {

// Position, rotation and scale of an object as drawn, composed the way SceneObject composes them.
struct Pose2 {
    Vec2 p;
    float rot = 0;
    Vec2 s{1, 1};
    float c = 1, sn = 0; // cos and sin of rot

    void setRotation(float degrees) {
        rot = degrees;
        c = std::cos(degrees * kDegToRad);
        sn = std::sin(degrees * kDegToRad);
    }
    // Scales, then turns, then moves: with scale 2, rotation 90 and `p` at (5, 0), the point (1,
    // 0) goes to (2, 0), (0, 2) and at last (5, 2).
    Vec2 apply(Vec2 q) const {
        float x = q.x * s.x, y = q.y * s.y;
        return {p.x + x * c - y * sn, p.y + x * sn + y * c};
    }
    Pose2 child(const SceneObject& o) const {
        Pose2 out;
        Vec3 lp = o.localPosition(), ls = o.localScale();
        out.p = apply(lp.xy());
        // A parent mirrored on one axis turns its children the other way: under scale (-1, 1) a
        // local rotation of 30 is drawn as -30. Mirrored on both axes, the product is positive and
        // the direction stays.
        float mirror = s.x * s.y < 0 ? -1.0f : 1.0f;
        out.setRotation(rot + mirror * o.localRotation());
        out.s = {s.x * ls.x, s.y * ls.y};
        return out;
    }
};

enum class Kind { Sprite, Line, Mesh, Particles };

// One thing to draw. The component is only pointed at, so an item is good just for the draw that
// collected it; `sequence` is its place in the walk and settles ties in `order`.
struct Item {
    int order;
    int sequence;
    Kind kind;
    const Component* component;
    Pose2 pose;
};

const Color kNoCameraBackground = Color::rgb(0x8FD3F4);
constexpr int kMaxRepeatTiles = 64;

} // namespace

struct Renderer::Frame {
    // Grows with what is spawned (more to draw than ever before): recycled storage.
    RecycledVector<Item> items;
    // Kept from draw to draw, so that drawing takes nothing from the heap once warmed up.
    mutable std::vector<Vec2> points;
    // These buffers are mutable because the drawing helpers take the frame as const. Each helper
    // overwrites them, so their contents last no longer than one item.
    mutable std::vector<Vertex> vertices;
    VignetteMesh vignette;

    const SceneObject* cameraObject = nullptr;
    Pose2 cameraPose;
    bool cameraFound = false;
    float alpha = 1;
    int width = 0, height = 0;
    Vec2 cam;
    float ppu = 1;

    // From world to pixels, with y turned over because the screen's y runs down: at 800x600, the
    // camera at the origin and 60 pixels per unit, (1, 2) lands on (460, 180).
    Vec2 view(Vec2 w) const {
        return {static_cast<float>(width) / 2 + (w.x - cam.x) * ppu,
                static_cast<float>(height) / 2 - (w.y - cam.y) * ppu};
    }
    // Tests the box around the circle, so something just past a corner may still be drawn, but
    // nothing visible is dropped if `radius` covers it.
    bool offScreen(Vec2 screenCenter, float radius) const {
        return screenCenter.x + radius < 0 || screenCenter.y + radius < 0 ||
               screenCenter.x - radius > static_cast<float>(width) ||
               screenCenter.y - radius > static_cast<float>(height);
    }
};

Renderer::Renderer(std::unique_ptr<Canvas> canvas, Log& log)
    : canvas_(std::move(canvas)), log_(log), frame_(std::make_unique<Frame>()) {
    refreshSize();
}

Renderer::~Renderer() {
    // Asked before the canvas goes, since the answer comes from its backend. The video subsystem
    // is shut down after the canvas, and only for a window, as `offscreen` never starts it.
    bool hadWindow = windowed();
    canvas_.reset();
    if (hadWindow) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Renderer> Renderer::openWindow(const WindowSettings& settings,
                                               const CanvasResources& resources, Log& log,
                                               std::string& error) {
    // SDL counts these starts, so each failure below gives this one back before it returns; after
    // success the destructor does.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return nullptr;
    }
    auto backend = std::make_unique<Canvas::Backend>();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    backend->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!backend->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    backend->renderer = SDL_CreateRenderer(backend->window, -1, rflags);
    if (!backend->renderer) {
        // No graphics driver: the window can still be drawn in software.
        log.info(std::string("no accelerated drawing (") + SDL_GetError() + "), drawing in software");
        backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!backend->renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        // The window has to be destroyed before the video subsystem it belongs to is shut down.
        backend.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto canvas = std::make_unique<Canvas>(std::move(backend), resources, log);
    return std::unique_ptr<Renderer>(new Renderer(std::move(canvas), log));
}

std::unique_ptr<Renderer> Renderer::offscreen(int width, int height, const CanvasResources& resources,
                                              Log& log, std::string& error) {
    // Drawing into a surface needs no display, so headless runs work without one.
    auto backend = std::make_unique<Canvas::Backend>();
    // At least one pixel each way, so that a width or height of zero or less still gives a
    // surface.
    backend->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (backend->surface) backend->renderer = SDL_CreateSoftwareRenderer(backend->surface);
    if (!backend->renderer) {
        error = std::string("cannot draw off-screen: ") + SDL_GetError();
        return nullptr;
    }
    auto canvas = std::make_unique<Canvas>(std::move(backend), resources, log);
    return std::unique_ptr<Renderer>(new Renderer(std::move(canvas), log));
}

void Renderer::refreshSize() {
    size_ = {static_cast<float>(canvas_->width()), static_cast<float>(canvas_->height())};
}

// The window's size in its own units, which on a high-density display can be fewer than the
// canvas's pixels in `size_`. Off-screen the two are the same.
Vec2 Renderer::windowSize() const {
    SDL_Window* w = canvas_->backend().window;
    if (!w) return size_;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    return {static_cast<float>(ww), static_cast<float>(wh)};
}

bool Renderer::windowed() const {
    return canvas_->backend().window != nullptr;
}

void Renderer::setFullscreen(bool on) {
    if (SDL_Window* w = canvas_->backend().window) {
        if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            log_.error(std::string("cannot switch fullscreen: ") + SDL_GetError());
        refreshSize();
    }
}

bool Renderer::fullscreen() const {
    SDL_Window* w = canvas_->backend().window;
    // SDL's desktop fullscreen flag includes the bit of ordinary fullscreen, so this is true for
    // either kind.
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int Renderer::refreshRate() const {
    SDL_Window* w = canvas_->backend().window;
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it does not know it; that case, a failed query and drawing
    // off-screen all fall through to 60.
    if (w && SDL_GetWindowDisplayMode(w, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

namespace {

// Walks the tree depth first, adding an object's components before its children. An inactive
// object or one being destroyed takes its whole subtree out of the frame, including the camera if
// it is in there.
void collect(const SceneObject& o, const Pose2& parentPose, const PoseSource* poses, Renderer::Frame& f) {
    if (!o.activeSelf() || o.isDestroying()) return;
    Pose2 pose = parentPose.child(o);
    if (poses) {
        Vec2 p;
        float r = 0;
        // The blended pose replaces position and rotation but keeps the scale. Since children are
        // composed from `pose`, they follow their parent's smooth motion, and a camera on such an
        // object does too.
        if (poses->drawPose(o, f.alpha, p, r)) {
            pose.p = p;
            pose.setRotation(r);
        }
    }
    if (&o == f.cameraObject) {
        f.cameraPose = pose;
        f.cameraFound = true;
    }
    for (auto& c : o.components()) {
        if (!c->enabled() || c->isDestroying()) continue;
        // The list's length before the push, so each item's number is different and rises in the
        // order of the walk.
        int seq = static_cast<int>(f.items.size());
        if (auto* s = componentCast<const Sprite>(c.get())) {
            f.items.push_back({s->sortingOrder, seq, Kind::Sprite, s, pose});
        } else if (auto* l = componentCast<const LineRenderer>(c.get())) {
            f.items.push_back({l->sortingOrder, seq, Kind::Line, l, pose});
        } else if (auto* m = componentCast<const MeshRenderer>(c.get())) {
            f.items.push_back({m->sortingOrder, seq, Kind::Mesh, m, pose});
        } else if (auto* p = componentCast<const ParticleEmitter>(c.get())) {
            f.items.push_back({p->sortingOrder, seq, Kind::Particles, p, pose});
        }
    }
    for (auto& child : o.children())
        collect(*child, pose, poses, f);
}

void drawSprite(Canvas& canvas, const Renderer::Frame& f, const Sprite& s, const Pose2& pose) {
    if (s.color.a <= 0) return;
    // The larger of the two scales gives a circle that holds the shape however it is stretched or
    // turned. The offset's length is added below because the circle is centred on the object, not
    // on the shape.
    float scale = std::max(std::abs(pose.s.x), std::abs(pose.s.y));
    float radiusPx = (s.roughRadius() + s.offset.length()) * scale * f.ppu;
    if (f.offScreen(f.view(pose.p), radiusPx + 2)) return;
    std::vector<Vec2>& pts = f.points;
    // The number of segments follows the radius in pixels, so a large circle stays round and a
    // small one stays cheap.
    s.outline(segmentsForRadius(s.roughRadius() * scale * f.ppu), pts);
    for (auto& p : pts)
        p = f.view(pose.apply(p));
    canvas.fillPolygon(pts, s.color);
}

void drawLine(Canvas& canvas, const Renderer::Frame& f, const LineRenderer& l, const Pose2& pose) {
    if (l.points.empty() || l.color.a <= 0) return;
    std::vector<Vec2>& pts = f.points;
    pts.clear();
    for (Vec2 p : l.points)
        pts.push_back(f.view(l.useWorldSpace ? p : pose.apply(p)));
    // Never thinner than one pixel, so a line does not vanish when the camera shows a wide view.
    canvas.strokePolyline(pts, std::max(l.width * f.ppu, 1.0f), l.color, l.loop);
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void drawMesh(Canvas& canvas, const Renderer::Frame& f, const MeshRenderer& r, const Pose2& pose) {
    const Mesh* mesh = r.object().get<Mesh>();
    if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) return;
    // Vertex colours are used only when there is one for each vertex; otherwise the renderer's
    // colour stands alone and `mesh->colors` is not indexed.
    bool perVertex = mesh->colors.size() == mesh->vertices.size();
    float minX = mesh->vertices[0].x, maxX = minX, minY = mesh->vertices[0].y, maxY = minY;
    for (const Vec3& v : mesh->vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // A repeating layer is laid in tiles one mesh-width apart across the view, shifted by the offset.
    float tileWidth = (maxX - minX) * std::abs(pose.s.x);
    int firstTile = 0, lastTile = 0;
    Vec2 shift;
    // The width is divided by below, so a mesh with next to none is drawn once, without tiling.
    if (r.repeat && tileWidth > 1e-4f) {
        // The pattern moves against the offset: 0.25 on a tile 8 units wide shifts it 2 units to
        // the left.
        shift = {-r.textureOffset.x * tileWidth, -r.textureOffset.y * (maxY - minY) * std::abs(pose.s.y)};
        float halfView = static_cast<float>(f.width) / f.ppu / 2;
        float left = f.cam.x - halfView, right = f.cam.x + halfView;
        float x0 = pose.p.x + minX * pose.s.x + shift.x, x1 = x0 + tileWidth;
        if (pose.s.x < 0) std::swap(x0, x1), x1 = x0 + tileWidth;
        // The first tile whose right edge lies past the view's left, and on the next line the last
        // whose left edge lies before its right. For a view from -5 to 5 and a mesh from -4 to 4
        // they are -1 and 1, so three tiles are drawn.
        firstTile = static_cast<int>(std::floor((left - x1) / tileWidth)) + 1;
        lastTile = static_cast<int>(std::ceil((right - x0) / tileWidth)) - 1;
        // Bounds the work when a tile is tiny beside the view: at most 65 tiles are drawn, counted
        // from the left.
        if (lastTile - firstTile > kMaxRepeatTiles) lastTile = firstTile + kMaxRepeatTiles;
    }
    std::vector<Vertex>& verts = f.vertices;
    verts.resize(mesh->vertices.size());
    for (int tile = firstTile; tile <= lastTile; ++tile) {
        // Added after the pose, so the move is in world units and is not scaled a second time.
        Vec2 move = shift + Vec2{tileWidth * static_cast<float>(tile), 0};
        for (std::size_t i = 0; i < verts.size(); ++i) {
            Color c = perVertex ? times(mesh->colors[i], r.color) : r.color;
            verts[i] = {f.view(pose.apply(mesh->vertices[i].xy()) + move), c, {}};
        }
        canvas.fillTriangles(verts, mesh->triangles, true);
    }
}

Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Takes no pose, unlike the other helpers: particles hold world positions, so they do not follow
// the emitter once thrown out.
void drawParticles(Canvas& canvas, const Renderer::Frame& f, const ParticleEmitter& e) {
    for (const Particle& p : e.particles()) {
        float t = clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float half = lerp(e.size, e.endSize, t) * f.ppu / 2;
        Color c = mix(e.color, e.endColor, t);
        Vec2 at = f.view(p.position);
        // Skips what would not be seen: particles under 0.3 pixels in radius, fully faded ones and
        // those outside the frame.
        if (half < 0.3f || c.a <= 0 || f.offScreen(at, half)) continue;
        if (e.shape == SpriteShape::Box) {
            canvas.fillRect({at.x - half, at.y - half, 2 * half, 2 * half}, c);
        } else {
            canvas.fillCircle(at, half, c);
        }
    }
}

} // namespace

void Renderer::drawWorld(Scene& scene, float interpolation, Frame& f) {
    Camera* camera = Camera::main(scene);
    f.cameraObject = camera ? &camera->object() : nullptr;
    f.alpha = clamp(interpolation, 0.0f, 1.0f);
    Pose2 identity;
    // Collected before anything is drawn, because the camera's drawn pose is known only once the
    // walk has reached its object.
    for (auto& root : scene.roots())
        collect(*root, identity, poses_, f);
    Rect screen{0, 0, static_cast<float>(f.width), static_cast<float>(f.height)};
    // Also the case when the camera's object was left out of the walk. The frame gets a plain
    // background and no items, but `draw` still goes on to the overlays and the user interface.
    if (!camera || !f.cameraFound) {
        canvas_->clear(kNoCameraBackground);
        return;
    }
    // A see-through background would let the last frame shine through, so black is laid beneath
    // it.
    if (camera->background.a < 1 || camera->horizon.a < 1) canvas_->clear({0, 0, 0, 1});
    canvas_->fillGradient(screen, camera->background, camera->horizon);
    f.cam = f.cameraPose.p + camera->viewOffset;
    // Half the frame's height shows `halfHeight` world units: 600 pixels and a half height of 5
    // give 60 pixels per unit. A half height of zero or less falls back to 1, which avoids the
    // division.
    f.ppu = camera->halfHeight > 0 ? static_cast<float>(f.height) / (2 * camera->halfHeight) : 1;

    // By sorting order, in collection order among equals (a stable sort would take a buffer).
    std::sort(f.items.begin(), f.items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (const Item& it : f.items) {
        switch (it.kind) {
        case Kind::Sprite:
            drawSprite(*canvas_, f, static_cast<const Sprite&>(*it.component), it.pose);
            break;
        case Kind::Line:
            drawLine(*canvas_, f, static_cast<const LineRenderer&>(*it.component), it.pose);
            break;
        case Kind::Mesh:
            drawMesh(*canvas_, f, static_cast<const MeshRenderer&>(*it.component), it.pose);
            break;
        case Kind::Particles:
            drawParticles(*canvas_, f, static_cast<const ParticleEmitter&>(*it.component));
            break;
        }
    }
    // Drawn over every world item but before the overlays and the user interface, and not at all
    // when no camera was found.
    if (showDebug && debugDraw) {
        WorldCanvas world(*canvas_, f.cam, f.ppu);
        debugDraw(world);
    }
}

// Puts in another set of poses, overlays and debug drawing and returns the one in use until now;
// passing that back later restores it.
Renderer::Layers Renderer::swapLayers(Layers layers) {
    Layers old{poses_, std::move(overlays_), std::move(debugDraw)};
    poses_ = layers.poses;
    overlays_ = std::move(layers.overlays);
    debugDraw = std::move(layers.debugDraw);
    return old;
}

void Renderer::draw(Scene& scene, float interpolation) {
    refreshSize();
    Frame& f = *frame_;
    f.items.clear();
    f.cameraObject = nullptr;
    f.cameraFound = false;
    f.width = canvas_->width();
    f.height = canvas_->height();
    drawWorld(scene, interpolation, f);
    for (auto& overlay : overlays_)
        overlay(*canvas_);
    if (showGui) {
        CanvasGui gui(*canvas_);
        scene.runGuiHooks(gui);
    }

    if (Camera* camera = Camera::main(scene)) {
        // The greyscale comes first, so the vignette's colour is laid over it and stays as set.
        // Both come after the user interface and so affect that as well.
        if (auto* g = camera->get<Greyscale>(); g && g->enabled()) drawGreyscale(*canvas_, *g);
        if (auto* v = camera->get<Vignette>(); v && v->enabled()) drawVignette(*canvas_, *v, f.vignette);
    }
    canvas_->flush();
    ++framesDrawn_;
    // Saved here rather than after `present`, since SDL does not promise that a window's frame can
    // still be read once it has been shown.
    for (auto& file : screenshotRequests_) {
        std::string err = saveScreenshot(file);
        log_.write(err.empty() ? LogLevel::Info : LogLevel::Error,
                   err.empty() ? "screenshot saved to " + file.string() : err);
    }
    screenshotRequests_.clear();
}

std::string Renderer::saveScreenshot(const std::filesystem::path& file) {
    std::vector<std::uint32_t> px = canvas_->readPixels();
    int w = canvas_->width(), h = canvas_->height();
    if (px.empty()) return "there is no frame to save";
    // A window's frame may carry no alpha; a screenshot is always opaque.
    for (auto& p : px)
        p |= 0xFF000000u;
    // The surface uses the memory of `px` without copying it, so `px` has to stay alive and
    // unresized until the surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return std::string("cannot save the screenshot: ") + SDL_GetError();
    std::error_code ec;
    // The error code keeps this from throwing and is not looked at: if the folder could not be
    // made, the save below fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) return "cannot write the screenshot " + file.string() + ": " + IMG_GetError();
    return "";
}

// Ends the frame off-screen too, where there is no window to show it in.
void Renderer::present() {
    canvas_->flush();
    if (canvas_->backend().window) SDL_RenderPresent(canvas_->backend().renderer);
    canvas_->endFrame();
}

} // namespace platform
