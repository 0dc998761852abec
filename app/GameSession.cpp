#include "app/GameSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/AssetFolder.h"
#include "app/ComponentTypes.h"
#include "app/ReplayViewer.h"
#include "app/Summary.h"
#include "game/Prefs.h"
#include "game/ui/LocalizationManager.h"
#include "platform/runtime/AdsStage.h"
#include "platform/runtime/PhysicsStage.h"
#include "platform/store/DataFolder.h"

namespace ragride {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr long kDefaultHeadlessFrames = 600; // a headless run with no limit still ends
// A headless self-driving run ends a moment after the finish, so the result table has shown; one
// that never gets there still ends.
constexpr long kFramesAfterFinish = 30;
constexpr double kLongestAutopilotSeconds = 300;
// A window's frame time is measured, but a stall (a dragged window, a breakpoint) must not arrive
// as one huge step.
constexpr float kMaxWindowFrameTime = 0.1f;
constexpr double kReadOnlyNoticeSeconds = 6;

std::string preferencesPath(const Options& options) {
    return options.prefsPath.empty() ? platform::defaultPreferencesPath().string() : options.prefsPath;
}

platform::PreferencesStore::Origin preferencesOrigin(const Options& options) {
    return options.prefsPath.empty() ? platform::PreferencesStore::Origin::Own
                                     : platform::PreferencesStore::Origin::Named;
}

platform::PresentationSettings presentationFor(const Options& options, const std::filesystem::path& assets) {
    using Output = platform::PresentationSettings::Output;
    platform::PresentationSettings s;
    // Headless runs draw only when a screenshot asks for pixels.
    s.output = !options.headless                ? Output::Window
               : options.screenshotPath.empty() ? Output::None
                                                : Output::Offscreen;
    s.resources.fontPath = options.fontPath;
    s.resources.boldFontPath = options.fontPath;
    s.resources.picturesFolder = assets.string();
    s.screenshotFolder = platform::userDataFolder() / "screenshots";
    return s;
}

// Keeps a window from spinning faster than the display when vsync is not in effect, and a replay at
// the pace it was recorded.
void pace(std::chrono::steady_clock::time_point frameStart, double seconds) {
    auto target = std::chrono::duration<double>(seconds);
    auto spent = std::chrono::steady_clock::now() - frameStart;
    if (spent < target * 0.9) std::this_thread::sleep_for(target - spent);
}

} // namespace

GameSession::GameSession(const Options& options, RunFiles runFiles)
    : options_(options), engine_(options.seed),
      store_(preferencesPath(options), engine_.log(), preferencesOrigin(options)),
      runFiles_(std::move(runFiles)), frameTime_(kHeadlessFrameTime) {}

GameSession::~GameSession() {
    // Every component ends while the subsystems it reaches from its destroy hooks still exist.
    engine_.shutdown();
}

int GameSession::run() {
    // Playing on without saving would lose the session's progress without a word.
    if (!store_.refusal().empty()) {
        std::fprintf(stderr, "ragride: %s\n", store_.refusal().c_str());
        return 2;
    }
    // The advertising stand-in's behaviour, for trying every path of the rewarded videos by hand.
    if (const char* ads = std::getenv("RAGRIDE_ADS"); ads && *ads) {
        std::optional<platform::AdsBehaviour> behaviour = platform::adsBehaviourByName(ads);
        if (!behaviour) {
            std::fprintf(stderr,
                         "ragride: RAGRIDE_ADS must be ready, fail-load, never-ready, fail-show or broken\n");
            return 2;
        }
        ads_.settings().behaviour = *behaviour;
    }
    setUpWorld();
    std::string error;
    if (!setUpPresentation(error)) {
        std::fprintf(stderr, "ragride: %s (use --headless to run without a display)\n", error.c_str());
        return 1;
    }
    setUpScenes();
    // Before the recording starts, which records whatever drives the input.
    if (options_.autopilot && options_.replayPath.empty() && options_.inputPath.empty()) {
        autopilot_.emplace(presentation_->script());
        // In a window the player keeps the menus: the autopilot only adds its driving.
        if (windowed_) {
            pilotAndPlayer_.emplace(presentation_->devices(), presentation_->script());
            presentation_->setSource(&*pilotAndPlayer_);
        } else {
            presentation_->setSource(&presentation_->script());
        }
    }
    // Last before the scene loads: a recording starts from the store as it is now.
    if (!runFiles_.start(engine_, loop_, *presentation_, store_, frameTime_, windowed_, notice_, error)) {
        std::fprintf(stderr, "ragride: %s\n", error.c_str());
        return 1;
    }
    kept_.start(engine_, loop_, *presentation_, store_, options_, frameTime_);
    if (!engine_.loadSceneNow(options_.scene)) return sceneFailure();

    playFrames();

    if (failedScene_ >= 0) return sceneFailure();
    return report(runFiles_.finish(engine_, store_, options_.headless));
}

void GameSession::setUpWorld() {
    // The game reads dates from the engine's clock; a replay sets it to the recorded one.
    engine_.time().wallClockStart =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    engine_.provide(store_);
    runFiles_.fillStore(store_);
    if (options_.level) store_.setInt(keys::chosenLevel, *options_.level);
    if (options_.vehicle) store_.setInt(keys::chosenVehicle, *options_.vehicle);

    assets_ = findAssetFolder(options_.assetsDir);
    registerAllTypes(registry_);
    for (auto& conflict : registry_.conflicts())
        engine_.log().error(conflict);
    templates_ = std::make_unique<platform::TemplateLibrary>(registry_, assets_ / "templates", "templates/",
                                                             &engine_.log());
    sceneFiles_ = std::make_unique<platform::SceneFiles>(registry_, *templates_, assets_);
    engine_.provide(*templates_);
    engine_.provide(*sceneFiles_);
    texts_ = std::make_unique<platform::TextAssets>(assets_);
    engine_.provide(*texts_);

    sounds_.addSynthesised(mixer_.sampleRate());
    if (std::error_code ec; std::filesystem::is_directory(assets_ / "sounds", ec))
        sounds_.loadFolder(assets_ / "sounds", engine_.log());
    audio_ = platform::openAudioOutput(mixer_, options_.headless, engine_.log());
    if (audio_->audible()) sounds_.prepareInBackground(); // mixed for a device: every sound ready early
    engine_.provide(mixer_);
    engine_.provide(sounds_);

    platform::attachPhysics(engine_, loop_, physics_);
    services_.attach(engine_, loop_);
    if (options_.offline) services_.http.setReachability([] { return false; });
    // A run without a window has no desktop to open anything on.
    if (options_.headless) {
        services_.opener.setLauncher([this](const std::vector<std::string>& argv) {
            engine_.log().info("a window run would open " + argv.back());
            return std::string();
        });
    }
    loop_.stages().afterFrame = [this] { audio_->pump(engine_.time().realFrameTime); };
}

bool GameSession::setUpPresentation(std::string& error) {
    platform::PresentationSettings settings = presentationFor(options_, assets_);
    runFiles_.adjust(settings, options_.headless);
    presentation_ = platform::Presentation::create(engine_, loop_, settings, error);
    if (!presentation_) return false;
    platform::attachAds(engine_, loop_, ads_, &presentation_->ui());
    renderer_ = presentation_->renderer();
    windowed_ = renderer_ && renderer_->windowed();
    if (renderer_) physicsView_.emplace(physics_).attach(*renderer_);
    if (windowed_) {
        frameTime_ = 1.0f / static_cast<float>(renderer_->refreshRate());
        loop_.stages().afterFrame = [this, previous = loop_.stages().afterFrame] {
            if (previous) previous();
            notice_.draw(*presentation_, engine_.time().realTime);
        };
        if (store_.readOnly())
            notice_.show("The preferences file is read-only: progress will not be saved", 0,
                         kReadOnlyNoticeSeconds);
    }
    return true;
}

void GameSession::setUpScenes() {
    // A scene that cannot be read ends the game with its problems, rather than running half of it.
    engine_.setSceneBuilder([this](platform::Scene& scene, int index) {
        platform::Problems problems;
        bool built = options_.sandbox ? sceneFiles_->build(scene, "sandbox", problems)
                                      : sceneFiles_->build(scene, index, problems);
        if (built) return true;
        for (auto& p : problems)
            engine_.log().error(p.text());
        failedScene_ = index;
        engine_.requestQuit();
        return false;
    });
}

void GameSession::playFrames() {
    // A replay ends with its recording; a headless run always ends.
    bool unlimited = options_.seconds || windowed_ || !options_.replayPath.empty();
    long frameLimit = options_.frames.value_or(unlimited || autopilot_ ? -1 : kDefaultHeadlessFrames);
    std::optional<double> secondsLimit = options_.seconds;
    if (autopilot_ && !windowed_ && !options_.seconds && !options_.frames)
        secondsLimit = kLongestAutopilotSeconds;

    auto frameStart = Clock::now();
    while (!engine_.quitRequested() && !runFiles_.done(engine_)) {
        if (frameLimit >= 0 && engine_.time().frameCount >= frameLimit) break;
        if (secondsLimit && engine_.time().time >= *secondsLimit) break;
        if (!windowed_ && score_.framesSinceFinish(engine_) >= kFramesAfterFinish) break;
        if (autopilot_) autopilot_->beforeFrame(engine_);
        std::optional<float> given = runFiles_.nextFrameTime();
        loop_.runFrame(given.value_or(frameTime_));
        runFiles_.afterFrame(engine_);
        kept_.afterFrame();
        if (auto request = kept_.takeWatchRequest()) {
            watch(*request);
            frameStart = Clock::now();
        }
        score_.afterFrame(engine_);
        if (afterEachFrame) afterEachFrame(engine_);
        if (windowed_) {
            pace(frameStart, given ? *given : 1.0 / std::max(renderer_->refreshRate(), 30));
            auto now = Clock::now();
            frameTime_ =
                std::min(std::chrono::duration<float>(now - frameStart).count(), kMaxWindowFrameTime);
            frameStart = now;
        }
    }
}

ReplayBar::Words GameSession::barWords() {
    ReplayBar::Words words;
    LocalizationManager* manager = LocalizationManager::forScene(engine_.scene());
    auto take = [&](std::string& into, const char* key) {
        if (auto w = manager ? manager->GetWord(key) : std::nullopt) into = *w;
    };
    take(words.mark, "replay.mark");
    take(words.pause, "replay.pause");
    take(words.play, "replay.play");
    take(words.back, "common.back");
    take(words.ended, "replay.ended");
    return words;
}

void GameSession::watch(const platform::ReplayShelf::WatchRequest& request) {
    ViewerParts parts{*sceneFiles_,      *templates_, *texts_, sounds_, windowed_ ? renderer_ : nullptr,
                      options_.headless, barWords()};
    std::string error;
    std::unique_ptr<ReplayViewer> viewer = ReplayViewer::open(parts, request.file, error);
    if (!viewer) {
        engine_.log().error("replays: " + request.name + ": " + error);
        return;
    }
    engine_.log().info("replays: watching " + request.name);
    // The waiting session's sounds hold still; the replay has a mixer of its own.
    float volume = mixer_.globalVolume();
    mixer_.setGlobalVolume(0);
    float frameTime = windowed_ ? frameTime_ : kHeadlessFrameTime;
    auto frameStart = Clock::now();
    while (!viewer->done() && !engine_.quitRequested()) {
        viewer->frame(frameTime, presentation_->readControls());
        // Without a window nobody can press back: the replay ends when it has been played.
        if (!windowed_ && viewer->ended()) break;
        if (windowed_) {
            pace(frameStart, 1.0 / std::max(renderer_->refreshRate(), 30));
            auto now = Clock::now();
            frameTime = std::min(std::chrono::duration<float>(now - frameStart).count(), kMaxWindowFrameTime);
            frameStart = now;
        }
    }
    mixer_.setGlobalVolume(volume);
}

int GameSession::report(int exitCode) {
    if (!options_.screenshotPath.empty() && renderer_) {
        // Drawing reads the state and never changes it, so drawing the last frame again shows it as
        // it was when the run ended.
        renderer_->draw(engine_.scene(), engine_.time().interpolation());
        if (std::string err = renderer_->saveScreenshot(options_.screenshotPath); !err.empty()) {
            std::fprintf(stderr, "ragride: %s\n", err.c_str());
            exitCode = 1;
        }
        renderer_->present();
    }

    platform::JsonValue& summary = summary_;
    summary = platform::JsonValue::object();
    summary.set("scene", engine_.scene().index());
    score_.addTo(summary);
    summary.set("frames", engine_.time().frameCount).set("gameSeconds", engine_.time().time);
    summary.set("wallSeconds", std::chrono::duration<double>(Clock::now() - started_).count());
    engine_.shutdown();
    if (!options_.summaryPath.empty()) {
        if (std::string err = writeSummary(options_.summaryPath, summary); !err.empty()) {
            std::fprintf(stderr, "ragride: %s\n", err.c_str());
            return 1;
        }
    }
    if (options_.headless && !quiet_) std::printf("ragride: %s\n", summaryLine(summary).c_str());
    return exitCode;
}

int GameSession::sceneFailure() const {
    std::string scene = options_.sandbox ? "the sandbox scene" : "scene " + std::to_string(failedScene_);
    std::fprintf(stderr, "ragride: %s could not be loaded from %s (see the problems above)\n", scene.c_str(),
                 assets_.string().c_str());
    return 1;
}

} // namespace ragride
