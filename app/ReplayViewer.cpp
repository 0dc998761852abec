#include "app/ReplayViewer.h"

#include "platform/runtime/AdsStage.h"
#include "platform/runtime/PhysicsStage.h"

namespace ragride {

namespace {

// A slow window still plays on, but never more than this many recorded frames at once.
constexpr int kMostFramesAtOnce = 8;
const platform::Vec2 kDefaultScreen{1280, 720};

double lengthOf(const platform::RunFile& file) {
    double seconds = 0;
    long covered = 0;
    float usual = file.frameTime.value_or(1.0f / 60.0f);
    for (auto& span : file.spans) {
        long frames = span.last - span.first + 1;
        seconds += static_cast<double>(frames) * span.frameTime.value_or(usual);
        covered += frames;
    }
    long last = file.endFrame.value_or(covered);
    if (last > covered) seconds += static_cast<double>(last - covered) * usual;
    return seconds;
}

} // namespace

ReplayViewer::ReplayViewer(const ViewerParts& parts, const platform::RunFile& file)
    : parts_(parts), file_(file), length_(lengthOf(file)), engine_(file.seed.value_or(0)),
      store_(":memory:", engine_.log()), bar_(parts.words) {}

ReplayViewer::~ReplayViewer() {
    // Every component ends while what it reaches from its destroy hooks still exists.
    engine_.shutdown();
}

std::unique_ptr<ReplayViewer> ReplayViewer::open(const ViewerParts& parts, const platform::RunFile& file,
                                                 std::string& error) {
    std::unique_ptr<ReplayViewer> v(new ReplayViewer(parts, file));
    if (!v->start(error)) return nullptr;
    return v;
}

bool ReplayViewer::start(std::string& error) {
    // The same world a replay from the command line gets, so that it repeats the run the same way.
    engine_.provide(store_);
    platform::Replay::fillStore(store_, file_);
    engine_.provide(parts_.templates);
    engine_.provide(parts_.files);
    engine_.provide(parts_.texts);
    audio_ = platform::openAudioOutput(mixer_, parts_.headless, engine_.log());
    engine_.provide(mixer_);
    engine_.provide(parts_.sounds);
    platform::attachPhysics(engine_, loop_, physics_);
    services_.attach(engine_, loop_);
    loop_.stages().afterFrame = [this] { audio_->pump(engine_.time().realFrameTime); };

    // What depends on the screen (the interface, touches in the world) sees the recorded one.
    platform::PresentationSettings settings;
    platform::Vec2 screen = file_.screen.value_or(kDefaultScreen);
    if (screen != kDefaultScreen) {
        settings.output = platform::PresentationSettings::Output::Offscreen;
        settings.offscreenWidth = static_cast<int>(screen.x);
        settings.offscreenHeight = static_cast<int>(screen.y);
    }
    presentation_ = platform::Presentation::create(engine_, loop_, settings, error);
    if (!presentation_) return false;
    platform::attachAds(engine_, loop_, ads_, &presentation_->ui());
    shelf_.emplace(platform::ReplayShelf::Settings{{}, RAGRIDE_VERSION, true}, engine_.log());
    engine_.provide(*shelf_);

    engine_.setSceneBuilder([this](platform::Scene& scene, int index) {
        platform::Problems problems;
        if (parts_.files.build(scene, index, problems)) return true;
        for (auto& p : problems)
            engine_.log().error(p.text());
        sceneFailed_ = true;
        return false;
    });
    platform::Replay::startClock(engine_, loop_, file_);
    replay_ = std::make_unique<platform::Replay>(engine_, *presentation_, store_, file_);

    if (parts_.window) {
        view_.emplace(physics_);
        layers_.poses = &*view_;
        layers_.debugDraw = view_->debugView();
        platform::UiSystem* ui = &presentation_->ui();
        layers_.overlays = {[this, ui](platform::Canvas& canvas) { ui->draw(engine_.scene(), canvas); },
                            [this](platform::Canvas& canvas) { bar_.draw(canvas); }};
    }
    if (!engine_.loadSceneNow(*file_.scene) || sceneFailed_) {
        error = "the replay's scene " + std::to_string(*file_.scene) + " could not be built";
        return false;
    }
    return true;
}

void ReplayViewer::frame(float realSeconds, const platform::InputFrame& controls) {
    platform::Vec2 screen = parts_.window ? parts_.window->screenSize() : kDefaultScreen;
    bar_.handle(controls, screen);
    if (bar_.backRequested()) return;
    if (!bar_.paused() && !replay_->finished()) {
        watched_ += static_cast<double>(realSeconds) * bar_.speed();
        int played = 0;
        float usual = file_.frameTime.value_or(1.0f / 60.0f);
        // A recorded frame plays once the watched time reaches its middle, so that at 1x each window
        // frame plays one, at 0.5x every other one, at 2x two.
        while (!replay_->finished() && played < kMostFramesAtOnce) {
            float dt = replay_->nextFrameTime(usual);
            if (played_ + 0.5 * dt > watched_) break;
            loop_.runFrame(dt);
            replay_->afterFrame();
            played_ += dt;
            ++played;
        }
        if (played == kMostFramesAtOnce) watched_ = played_; // a stall is not made up for
    }
    bar_.setProgress(length_ > 0 ? static_cast<float>(played_ / length_) : 1.0f, replay_->finished());
    draw();
}

void ReplayViewer::draw() {
    platform::Renderer* window = parts_.window;
    if (!window) return;
    // The replay's scene with its own poses and interface, then the window's own layers back.
    platform::Renderer::Layers host = window->swapLayers(std::move(layers_));
    window->draw(engine_.scene(), engine_.time().interpolation());
    layers_ = window->swapLayers(std::move(host));
    window->present();
}

} // namespace ragride
