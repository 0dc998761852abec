#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/AssetFolder.h"
#include "app/Autopilot.h"
#include "app/ComponentTypes.h"
#include "app/RunFiles.h"
#include "app/RunScore.h"
#include "app/Sandbox.h"
#include "app/Summary.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/PhysicsStage.h"
#include "platform/runtime/PhysicsView.h"
#include "platform/runtime/Presentation.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferencesStore.h"

namespace ragride {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr long kDefaultHeadlessFrames = 600; // a headless run with no limit still ends
// A headless self-driving run ends a moment after the finish, so the result table has shown; one
// that never gets there still ends.
constexpr long kFramesAfterFinish = 30;
constexpr double kLongestAutopilotSeconds = 300;
// A window's frame time is measured, but a stall (a dragged window, a breakpoint) must not arrive
// as one huge step.
constexpr float kMaxWindowFrameTime = 0.1f;

nlohmann::ordered_json makeSummary(const platform::Engine& engine, int scene, double wallSeconds,
                                   const RunScoreWatch& run) {
    nlohmann::ordered_json s;
    s["scene"] = scene;
    run.addTo(s);
    s["frames"] = engine.time().frameCount;
    s["gameSeconds"] = engine.time().time;
    s["wallSeconds"] = wallSeconds;
    return s;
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
void pace(Clock::time_point frameStart, double seconds) {
    auto target = std::chrono::duration<double>(seconds);
    auto spent = Clock::now() - frameStart;
    if (spent < target * 0.9) std::this_thread::sleep_for(target - spent);
}

} // namespace

int runGame(const Options& requested) {
    auto started = Clock::now();
    RunFiles runFiles;
    if (std::string error; !runFiles.load(requested, error)) {
        std::fprintf(stderr, "ragride: %s\n", error.c_str());
        return 2;
    }
    const Options options = runFiles.effective(requested);
    // Before the engine: the scene's sound sources stop their voices as the engine ends, and its
    // physics components leave the world.
    platform::AudioMixer mixer;
    platform::AudioClipLibrary sounds;
    platform::PhysicsWorld physics;
    platform::Engine engine(options.seed);
    std::string prefsPath =
        options.prefsPath.empty() ? platform::defaultPreferencesPath().string() : options.prefsPath;
    platform::PreferencesStore store(prefsPath, engine.log());
    engine.provide(store);
    runFiles.fillStore(store);
    if (options.level) store.setInt("curLevel", *options.level);
    if (options.vehicle) store.setInt("curPlayer", *options.vehicle);

    std::filesystem::path assets = findAssetFolder(options.assetsDir);
    platform::ComponentRegistry registry;
    registerAllTypes(registry);
    for (auto& conflict : registry.conflicts())
        engine.log().error(conflict);
    platform::TemplateLibrary templates(registry, assets / "templates", "templates/", &engine.log());
    platform::SceneFiles sceneFiles(registry, templates, assets);
    engine.provide(templates);

    sounds.addSynthesised(mixer.sampleRate());
    if (std::error_code ec; std::filesystem::is_directory(assets / "sounds", ec))
        sounds.loadFolder(assets / "sounds", engine.log());
    std::unique_ptr<platform::AudioOutput> audio =
        platform::openAudioOutput(mixer, options.headless, engine.log());
    engine.provide(mixer);
    engine.provide(sounds);

    platform::FrameLoop loop(engine);
    platform::attachPhysics(engine, loop, physics);
    loop.stages().afterFrame = [&] { audio->pump(engine.time().realFrameTime); };
    std::string error;
    platform::PresentationSettings presentationSettings = presentationFor(options, assets);
    runFiles.adjust(presentationSettings, options.headless);
    auto presentation = platform::Presentation::create(engine, loop, presentationSettings, error);
    if (!presentation) {
        std::fprintf(stderr, "ragride: %s (use --headless to run without a display)\n", error.c_str());
        return 1;
    }
    platform::Renderer* renderer = presentation->renderer();
    bool windowed = renderer && renderer->windowed();
    platform::PhysicsView physicsView(physics);
    if (renderer) physicsView.attach(*renderer);

    // A scene that cannot be read ends the game with its problems, rather than running half of it.
    int failedScene = -1;
    engine.setSceneBuilder([&](platform::Scene& scene, int index) {
        if (options.sandbox) {
            buildSandbox(scene);
            return true;
        }
        platform::Problems problems;
        if (sceneFiles.build(scene, index, problems)) return true;
        for (auto& p : problems)
            engine.log().error(p.text());
        failedScene = index;
        engine.requestQuit();
        return false;
    });
    auto sceneFailure = [&] {
        std::fprintf(stderr, "ragride: scene %d could not be loaded from %s (see the problems above)\n",
                     failedScene, assets.string().c_str());
        return 1;
    };
    float frameTime = windowed ? 1.0f / static_cast<float>(renderer->refreshRate()) : kHeadlessFrameTime;
    // Before the recording starts, which records whatever drives the input.
    std::optional<Autopilot> autopilot;
    if (options.autopilot && options.replayPath.empty() && options.inputPath.empty()) {
        autopilot.emplace(presentation->script());
        presentation->setSource(&presentation->script());
    }
    // Last before the scene loads: a recording starts from the store as it is now.
    if (!runFiles.start(engine, loop, *presentation, store, frameTime, windowed, error)) {
        std::fprintf(stderr, "ragride: %s\n", error.c_str());
        return 1;
    }
    RunScoreWatch run;
    if (!engine.loadSceneNow(options.scene)) return sceneFailure();

    // A replay ends with its recording.
    bool unlimited = options.seconds || windowed || !options.replayPath.empty();
    long frameLimit = options.frames.value_or(unlimited || autopilot ? -1 : kDefaultHeadlessFrames);
    std::optional<double> secondsLimit = options.seconds;
    if (autopilot && !windowed && !options.seconds && !options.frames)
        secondsLimit = kLongestAutopilotSeconds;
    auto frameStart = Clock::now();
    while (!engine.quitRequested() && !runFiles.done(engine)) {
        if (frameLimit >= 0 && engine.time().frameCount >= frameLimit) break;
        if (secondsLimit && engine.time().time >= *secondsLimit) break;
        if (!windowed && run.framesSinceFinish(engine) >= kFramesAfterFinish) break;
        if (autopilot) autopilot->beforeFrame(engine);
        std::optional<float> given = runFiles.nextFrameTime();
        loop.runFrame(given.value_or(frameTime));
        runFiles.afterFrame(engine);
        run.afterFrame(engine);
        if (windowed) {
            pace(frameStart, given ? *given : 1.0 / std::max(renderer->refreshRate(), 30));
            auto now = Clock::now();
            frameTime = std::min(std::chrono::duration<float>(now - frameStart).count(), kMaxWindowFrameTime);
            frameStart = now;
        }
    }

    if (failedScene >= 0) {
        engine.shutdown();
        return sceneFailure();
    }
    int exitCode = runFiles.finish(engine, store, options.headless);
    if (!options.screenshotPath.empty() && renderer) {
        // Drawing reads the state and never changes it, so drawing the last frame again shows it as
        // it was when the run ended.
        renderer->draw(engine.scene(), engine.time().interpolation());
        if (std::string err = renderer->saveScreenshot(options.screenshotPath); !err.empty()) {
            std::fprintf(stderr, "ragride: %s\n", err.c_str());
            exitCode = 1;
        }
        renderer->present();
    }

    double wall = std::chrono::duration<double>(Clock::now() - started).count();
    auto summary = makeSummary(engine, engine.scene().index(), wall, run);
    engine.shutdown();
    presentation.reset();
    if (!options.summaryPath.empty()) {
        if (std::string err = writeSummary(options.summaryPath, summary); !err.empty()) {
            std::fprintf(stderr, "ragride: %s\n", err.c_str());
            return 1;
        }
    }
    if (options.headless) std::printf("ragride: %s\n", summaryLine(summary).c_str());
    return exitCode;
}

} // namespace ragride
