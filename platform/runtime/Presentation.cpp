/*
 * Joins input, user interface and renderer to one engine and its frame loop. create picks the
 * output and the matching input source, provides the services and fills the readInput and draw
 * stages. Each frame readInput takes one InputFrame from the current source, shows it to the user
 * interface and then commits it to the input service; drawNow draws the scene later in the same
 * frame. The stages hold a plain pointer to this object, so the destructor clears them, and the
 * engine and loop must outlive it.
 */
#include "platform/runtime/Presentation.h"

#include <SDL.h>

#include <chrono>
#include <ctime>

namespace platform {

Presentation::Presentation(Engine& engine, FrameLoop& loop, const PresentationSettings& settings)
    : engine_(engine), loop_(loop), settings_(settings), input_(&engine.log()), ui_(engine.log()) {}

std::unique_ptr<Presentation> Presentation::create(Engine& engine, FrameLoop& loop,
                                                   const PresentationSettings& settings, std::string& error) {
    std::unique_ptr<Presentation> p(new Presentation(engine, loop, settings));
    using Output = PresentationSettings::Output;
    if (settings.output == Output::Window) {
        p->renderer_ = Renderer::openWindow(settings.window, settings.resources, engine.log(), error);
        if (!p->renderer_) return nullptr;
        // Gamepads and touch screens report through the same event queue as the window.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        p->drawEveryFrame = true;
        p->source_ = &p->devices_;
    } else {
        if (settings.output == Output::Offscreen) {
            p->renderer_ = Renderer::offscreen(settings.offscreenWidth, settings.offscreenHeight,
                                               settings.resources, engine.log(), error);
            if (!p->renderer_) return nullptr;
        }
        p->source_ = &p->script_;
    }
    // The object lives on the heap behind the unique_ptr, so this address stays valid when the
    // pointer is returned to the caller.
    Presentation* self = p.get();
    engine.provide(p->input_);
    engine.provide(p->ui_);
    if (p->renderer_) {
        engine.provide(*p->renderer_);
        p->renderer_->addOverlay([self](Canvas& canvas) { self->ui_.draw(self->engine_.scene(), canvas); });
    }
    // These two stages are replaced, not chained, so anything set in them earlier is lost.
    loop.stages().readInput = [self] { self->readInput(); };
    loop.stages().draw = [self] {
        if (self->drawEveryFrame) self->drawNow();
    };
    return p;
}

Presentation::~Presentation() {
    loop_.stages().readInput = nullptr;
    loop_.stages().draw = nullptr;
    engine_.withdraw<Input>();
    engine_.withdraw<UiSystem>();
    if (renderer_) engine_.withdraw<Renderer>();
    // Asked before the renderer is destroyed, since the answer decides whether the controller
    // subsystem, started only for a window, has to be shut down.
    bool window = renderer_ && renderer_->windowed();
    renderer_.reset();
    if (window) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Presentation::readInput() {
    // Runs whatever the source is, so a window still closes, resizes and answers its keys while a
    // recording supplies the input.
    if (renderer_ && renderer_->windowed()) pumpWindowEvents();
    InputFrame frame = source_ ? source_->next() : InputFrame{};
    ui_.setScreenSize(renderer_ ? renderer_->screenSize() : Vec2{1280, 720});
    ui_.handleInput(engine_.scene(), frame);
    // Saved first because the frame is moved into commit. The pause hooks run after the commit, so
    // they already find this frame's input in place.
    AppFocus focus = frame.focus;
    input_.commit(std::move(frame));
    if (focus != AppFocus::Unchanged) engine_.scene().runApplicationPauseHooks(focus == AppFocus::Lost);
}

InputFrame Presentation::readControls() {
    if (renderer_ && renderer_->windowed()) {
        pumpWindowEvents();
        return devices_.next();
    }
    return script_.next();
}

void Presentation::pumpWindowEvents() {
    // Window size and drawing size are passed separately because they differ on high-density
    // displays, where one window unit covers several pixels.
    auto syncScreen = [this] {
        renderer_->refreshSize();
        Vec2 w = renderer_->windowSize(), px = renderer_->screenSize();
        devices_.setScreen(static_cast<int>(w.x), static_cast<int>(w.y), static_cast<int>(px.x),
                           static_cast<int>(px.y));
    };
    syncScreen();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Bound keys come first, so binding a key such as F11 takes it from the built-in answers
        // below as well as from the game.
        if (e.type == SDL_KEYDOWN && answerBoundKey(e.key.keysym.scancode, e.key.repeat != 0)) continue;
        // The release is swallowed too; otherwise the devices would be told of a release whose
        // press they never saw.
        if (e.type == SDL_KEYUP && isBound(e.key.keysym.scancode)) continue;
        if (e.type == SDL_QUIT) {
            engine_.requestQuit();
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                syncScreen();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                // Losing focus and being minimized count as the same thing here, as do gaining
                // focus and being restored.
                devices_.windowFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                devices_.windowFocus(true);
                break;
            default:
                break;
            }
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
            renderer_->setFullscreen(!renderer_->fullscreen());
            // Synced at once, so that later events in this same queue are handled with the new
            // size.
            syncScreen();
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                   (e.key.keysym.scancode == SDL_SCANCODE_F12 || e.key.keysym.scancode == SDL_SCANCODE_P)) {
            renderer_->requestScreenshot(screenshotName());
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) {
            renderer_->showDebug = !renderer_->showDebug;
        } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F2) {
            renderer_->showGui = !renderer_->showGui;
        } else {
            devices_.handle(e);
        }
    }
}

void Presentation::bindKey(std::string keyName, std::function<void()> action) {
    keys_.emplace_back(std::move(keyName), std::move(action));
}

// Compares SDL's scancode names, which stand for a key's physical place and not for the letter the
// layout prints on it. A name that SDL does not use never matches.
bool Presentation::isBound(int scancode) const {
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    for (auto& [key, action] : keys_) {
        if (key == name) return true;
    }
    return false;
}

bool Presentation::answerBoundKey(int scancode, bool repeat) {
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
    for (auto& [key, action] : keys_) {
        if (key != name) continue;
        // Holding the key down runs the action once, yet the repeats still count as answered and
        // stay hidden from the game. If a name is bound twice, the first binding wins.
        if (!repeat) action();
        return true;
    }
    return false;
}

void Presentation::drawNow() {
    if (!renderer_) return;
    // The interpolation factor places the drawing between two fixed steps, according to the time
    // not yet covered by a step.
    renderer_->draw(engine_.scene(), engine_.time().interpolation());
    renderer_->present();
}

std::string Presentation::screenshotName() const {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count() %
              1000;
    // The milliseconds keep apart shots taken within the same second. They are not padded: 7 ms
    // ends in "-7.png".
    std::string name = std::string("ragride-") + stamp + "-" + std::to_string(ms) + ".png";
    return (settings_.screenshotFolder / name).string();
}

} // namespace platform
