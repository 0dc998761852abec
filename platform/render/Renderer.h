// Draws the scene each frame: the main camera's background, then every sprite, line, mesh and
// particle effect by sorting order and hierarchy, bodies at their interpolated poses, then the
// overlays (the user interface, the physics debug view, the immediate-mode labels) and the camera's
// post-effects. It draws
// into a window (vsync, resizable, fullscreen on demand) or, headless and in tests, into an
// off-screen surface with the same code.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"

namespace platform {

class Log;
class PoseSource;
class Scene;
class WorldCanvas;

struct WindowSettings {
    std::string title = "ragride";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class Renderer {
public:
    // Returns null with `error` set when no window can be opened.
    static std::unique_ptr<Renderer> openWindow(const WindowSettings& settings,
                                                const CanvasResources& resources, Log& log,
                                                std::string& error);
    static std::unique_ptr<Renderer> offscreen(int width, int height, const CanvasResources& resources,
                                               Log& log, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The frame's size in pixels.
    Vec2 screenSize() const { return size_; }
    // The window's size in its own points (they differ from pixels on high-density displays).
    Vec2 windowSize() const;
    bool windowed() const;
    void setFullscreen(bool on);
    bool fullscreen() const;
    // The display's refresh rate (60 when unknown or off-screen).
    int refreshRate() const;
    // Re-reads the frame size after the window changed.
    void refreshSize();

    // Draws the scene as it is now; `interpolation` is how far drawing is between the last two
    // physics steps (Time::interpolation()).
    void draw(Scene& scene, float interpolation);
    // Writes the frame drawn last as a PNG. Call between draw and present. Returns an error or "".
    std::string saveScreenshot(const std::filesystem::path& file);
    // Saves at the end of the next draw.
    void requestScreenshot(std::filesystem::path file) { screenshotRequests_.push_back(std::move(file)); }
    void present();

    void setPoseSource(const PoseSource* source) { poses_ = source; }
    // Drawn after the world and before the post-effects, in the order added.
    void addOverlay(std::function<void(Canvas&)> overlay) { overlays_.push_back(std::move(overlay)); }
    // The physics debug view, drawn over the world while `showDebug` is on.
    std::function<void(WorldCanvas&)> debugDraw;
    bool showDebug = false;
    // The scene's immediate-mode label pass (diagnostics), drawn over the interface while on.
    bool showGui = false;

    // What the scene is drawn with besides itself: its bodies' poses, the overlays and the debug view.
    // Another engine drawing its scene in this renderer's window swaps its own in for its draws.
    struct Layers {
        const PoseSource* poses = nullptr;
        std::vector<std::function<void(Canvas&)>> overlays;
        std::function<void(WorldCanvas&)> debugDraw;
    };
    // Puts `layers` in place and hands back the ones that were.
    Layers swapLayers(Layers layers);

    Canvas& canvas() { return *canvas_; }
    long framesDrawn() const { return framesDrawn_; }

    struct Frame; // what one draw collects: the items, the camera and the view

private:
    Renderer(std::unique_ptr<Canvas> canvas, Log& log);
    void drawWorld(Scene& scene, float interpolation, Frame& frame);

    std::unique_ptr<Canvas> canvas_;
    Log& log_;
    Vec2 size_;
    const PoseSource* poses_ = nullptr;
    std::vector<std::function<void(Canvas&)>> overlays_;
    std::vector<std::filesystem::path> screenshotRequests_;
    long framesDrawn_ = 0;
    std::unique_ptr<Frame> frame_;
};

} // namespace platform
