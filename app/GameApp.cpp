#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Summary.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferencesStore.h"

namespace ragride {

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr long kDefaultHeadlessFrames = 600; // a headless run with no limit still ends

nlohmann::ordered_json makeSummary(const platform::Engine& engine, int scene, double wallSeconds) {
    nlohmann::ordered_json s;
    s["scene"] = scene;
    s["frames"] = engine.time().frameCount;
    s["gameSeconds"] = engine.time().time;
    s["wallSeconds"] = wallSeconds;
    return s;
}

} // namespace

int runGame(const Options& options) {
    auto started = std::chrono::steady_clock::now();
    // Before the engine: the scene's sound sources stop their voices as the engine ends.
    platform::AudioMixer mixer;
    platform::AudioClipLibrary sounds;
    platform::Engine engine(options.seed);
    std::string prefsPath =
        options.prefsPath.empty() ? platform::defaultPreferencesPath().string() : options.prefsPath;
    platform::PreferencesStore store(prefsPath, engine.log());
    engine.provide(store);

    sounds.addSynthesised(mixer.sampleRate());
    if (!options.assetsDir.empty())
        sounds.loadFolder(std::filesystem::path(options.assetsDir) / "sounds", engine.log());
    std::unique_ptr<platform::AudioOutput> audio =
        platform::openAudioOutput(mixer, options.headless, engine.log());
    engine.provide(mixer);
    engine.provide(sounds);

    engine.setSceneBuilder([](platform::Scene&, int index) { return index >= 0 && index <= 2; });
    platform::FrameLoop loop(engine);
    loop.stages().afterFrame = [&] { audio->pump(engine.time().realFrameTime); };
    if (!engine.loadSceneNow(options.scene)) return 1;

    long frameLimit = options.frames.value_or(options.seconds ? -1 : kDefaultHeadlessFrames);
    while (!engine.quitRequested()) {
        if (frameLimit >= 0 && engine.time().frameCount >= frameLimit) break;
        if (options.seconds && engine.time().time >= *options.seconds) break;
        loop.runFrame(kHeadlessFrameTime);
    }

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto summary = makeSummary(engine, engine.scene().index(), wall);
    engine.shutdown();
    if (!options.summaryPath.empty()) {
        if (std::string err = writeSummary(options.summaryPath, summary); !err.empty()) {
            std::fprintf(stderr, "ragride: %s\n", err.c_str());
            return 1;
        }
    }
    if (options.headless) std::printf("ragride: %s\n", summaryLine(summary).c_str());
    return 0;
}

} // namespace ragride
