/*
 * Turns the run options into a replay, a scripted run, a recording or a plain run, and carries
 * that choice through the frame loop. The calls go in order: load() keeps the options and the
 * parsed file, effective(), adjust() and fillStore() shape the run from them, and start() creates
 * the helpers. After each frame afterFrame() moves the helpers on, and finish() turns their
 * results into an exit code. A replay excludes script and recorder, because start() returns before
 * making either, while a scripted run can be recorded.
 */
#include "app/RunFiles.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "game/Prefs.h"
#include "platform/core/Engine.h"
#include "platform/replay/StateDump.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferencesStore.h"

namespace ragride {

namespace {

// Recordings carry a digest of the state this often, so that a replay that parts from its run can
// say roughly where; a window keeps its recording in memory without them, to keep frames smooth.
constexpr long kCheckEvery = 60;
const platform::Vec2 kDefaultScreen{1280, 720};

std::string stamp() {
    std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", std::localtime(&now));
    return text;
}

} // namespace

// A replay path wins over an input path, and with neither there is nothing to read and the call
// succeeds. file_ is set only after the checks pass, so a failed load leaves it as it was.
bool RunFiles::load(const Options& options, std::string& error) {
    options_ = options;
    const std::string& path = !options.replayPath.empty() ? options.replayPath : options.inputPath;
    if (path.empty()) return true;
    platform::RunFileResult read = platform::readRunFile(path);
    if (!read.file) {
        error = read.error;
        return false;
    }
    // Only a replay is checked. effective() reads the recording's scene and seed without testing
    // that they are there, so a file that fails must not get past this point.
    if (!options.replayPath.empty()) {
        if (std::string why = platform::checkReplayable(*read.file, path); !why.empty()) {
            error = why;
            return false;
        }
    }
    file_ = std::move(read.file);
    return true;
}

Options RunFiles::effective(const Options& options) const {
    Options o = options;
    if (!options.replayPath.empty() && file_) {
        o.scene = *file_->scene;
        o.seed = *file_->seed;
        o.prefsPath = ":memory:"; // the player's own store is never opened
    }
    return o;
}

// Needs a successful load() first. A script given as input keeps the normal screen, as does a
// replay whose recording names none.
void RunFiles::adjust(platform::PresentationSettings& settings, bool headless) const {
    if (options_.replayPath.empty() || !file_ || !file_->screen) return;
    platform::Vec2 screen = *file_->screen;
    int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    if (!headless) {
        settings.window.width = w;
        settings.window.height = h;
        return;
    }
    // The camera maps touches to the world by the screen's size; without drawing that is 1280 x 720,
    // so another size needs a surface of its own, even though nothing is drawn on it.
    using Output = platform::PresentationSettings::Output;
    // With output None, a 1280 x 720 recording changes nothing, while a 1920 x 1080 one gets an
    // offscreen surface of that size.
    if (settings.output == Output::None && screen == kDefaultScreen) return;
    settings.output = Output::Offscreen;
    settings.offscreenWidth = w;
    settings.offscreenHeight = h;
}

// For a replay the --pref values are ignored, since the recording brings its own. file_ is read
// untested here, which holds only after load() has returned true.
void RunFiles::fillStore(platform::PreferencesStore& store) const {
    if (!options_.replayPath.empty()) {
        platform::Replay::fillStore(store, *file_);
        return;
    }
    for (auto& p : options_.preferences)
        std::visit([&](auto& v) { store.set(p.key, v); }, p.value);
}

bool RunFiles::start(platform::Engine& engine, platform::FrameLoop& loop,
                     platform::Presentation& presentation, platform::PreferencesStore& store, float frameTime,
                     bool windowed, ScreenNotice& notice, std::string& error) {
    // Only the address is kept, and saveCopy() uses it in later frames, so the caller's notice
    // must outlive them.
    notice_ = &notice;
    if (!options_.replayPath.empty()) {
        if (file_->build != RAGRIDE_VERSION)
            engine.log().info("replay: " + options_.replayPath + " was recorded by ragride " +
                              (file_->build.empty() ? "of an unknown version" : file_->build) + ", this is " +
                              RAGRIDE_VERSION + "; it may not repeat exactly");
        platform::Replay::startClock(engine, loop, *file_);
        replay_ = std::make_unique<platform::Replay>(engine, presentation, store, *file_);
        // The key only raises a flag: done() then reports the end, and finish() skips the verdict.
        if (windowed) presentation.bindKey("Escape", [this] { stopped_ = true; });
        return true;
    }
    if (file_) {
        script_ = std::make_unique<platform::InputPlayback>(*file_);
        // The presentation gets a bare pointer while script_ keeps ownership, so the script must
        // live as long as it is the input source.
        presentation.setSource(script_.get());
    }
    if (options_.recordPath.empty() && !windowed) return true;

    platform::RunRecorder::Settings settings;
    settings.build = RAGRIDE_VERSION;
    settings.scene = options_.scene;
    settings.seed = options_.seed;
    settings.frameTime = frameTime;
    settings.file = options_.recordPath;
    // Digests follow the record path, not the window: a windowed run with --record has both
    // digests and the copy in memory.
    settings.checkEvery = options_.recordPath.empty() ? 0 : kCheckEvery;
    settings.keepInMemory = windowed;
    recorder_ = platform::RunRecorder::start(engine, presentation, store, settings, error);
    if (!recorder_) return false;
    // The key arrives in the middle of a frame; the copy is made once the frame is over, so that it
    // ends with a whole frame and the state after it.
    if (windowed) presentation.bindKey("F5", [this] { saveRequested_ = true; });
    store_ = &store;
    return true;
}

void RunFiles::saveCopy(platform::Engine& engine, platform::PreferencesStore& store) {
    // Empty text covers both a missing recorder and a recording that gives no copy, and no file is
    // made then.
    std::string text = recorder_ ? recorder_->copySoFar() : "";
    std::string notice;
    if (text.empty()) {
        notice = "This session is too long to save as a replay";
    } else {
        std::filesystem::path folder = platform::userDataFolder() / "replays";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::string base = "ragride-" + stamp() + "-level" + std::to_string(store.getInt(keys::chosenLevel));
        std::filesystem::path file = folder / (base + ".rec");
        // The stamp counts whole seconds, so two saves in one second would share a name. The
        // second gets "-2" before the extension, the third "-3".
        for (int n = 2; std::filesystem::exists(file, ec); ++n)
            file = folder / (base + "-" + std::to_string(n) + ".rec");
        std::ofstream out(file, std::ios::binary);
        out << text;
        // Flushing before the test brings out errors from text still in the buffer. A folder that
        // could not be created shows up in the same test, as a file that did not open.
        out.flush();
        if (out) {
            engine.log().info("replay saved to " + file.string());
            notice = "Replay saved: " + file.filename().string();
        } else {
            engine.log().error("could not save the replay to " + file.string());
            notice = "Could not save the replay";
        }
    }
    notice_->show(notice, engine.time().realTime);
}

// A replay gives a time for each frame, falling back on the file's own and then on 1/60 s. An
// empty result leaves the choice to the caller.
std::optional<float> RunFiles::nextFrameTime() {
    if (replay_) return replay_->nextFrameTime(file_->frameTime.value_or(1.0f / 60.0f));
    if (script_) return script_->upcomingFrameTime();
    return std::nullopt;
}

bool RunFiles::done(const platform::Engine&) const {
    return stopped_ || (replay_ && replay_->finished());
}

void RunFiles::afterFrame(platform::Engine& engine) {
    if (replay_) replay_->afterFrame();
    if (recorder_) recorder_->afterFrame();
    // The recorder must have taken in this frame before the copy is made. Several presses within
    // one frame give one copy, as the flag is cleared afterwards.
    if (saveRequested_ && store_) saveCopy(engine, *store_);
    saveRequested_ = false;
}

// A failure in one part sets the code to 1 but does not stop the rest, so the dump is still
// written after a failed recording or a replay that parted.
int RunFiles::finish(platform::Engine& engine, platform::PreferencesStore& store, bool headless) {
    int code = 0;
    if (recorder_) {
        if (std::string err = recorder_->finish(); !err.empty()) {
            std::fprintf(stderr, "ragride: %s\n", err.c_str());
            code = 1;
        }
    }
    if (replay_ && !stopped_) {
        // --frames or --seconds may cut a replay short; the frames it played must still match.
        bool cutShort =
            !engine.quitRequested() && !replay_->finished() && (options_.frames || options_.seconds);
        std::string verdict = replay_->verdict(cutShort);
        if (!verdict.empty()) {
            std::fprintf(stderr, "ragride: %s: %s\n", options_.replayPath.c_str(), verdict.c_str());
            code = 1;
        } else if (headless) {
            // A replay cut off after 300 of 900 frames reports "300 of its 900 frames", so that a
            // partial match is not taken for a whole one.
            long played = engine.time().frameCount;
            std::string frames = std::to_string(played) + " frames";
            if (played < replay_->lastFrame())
                frames =
                    std::to_string(played) + " of its " + std::to_string(replay_->lastFrame()) + " frames";
            std::printf("ragride: the replay repeated %s exactly (%s)\n", options_.replayPath.c_str(),
                        frames.c_str());
        }
    }
    if (!options_.dumpPath.empty()) {
        if (std::string err =
                platform::writeStateDump(options_.dumpPath, platform::dumpState(engine, &store));
            !err.empty()) {
            std::fprintf(stderr, "ragride: %s\n", err.c_str());
            code = 1;
        }
    }
    return code;
}

} // namespace ragride
