/*
 * Turns a running engine into a recording. `start` prepares the outputs and the header, then puts
 * a recording source between the presentation and its input; from then on input, network answers
 * and periodic state digests pass through one writer. The writer hands its lines to `write`, which
 * sends them to the file, the copy in memory, or both. `afterFrame` has to run after each frame to
 * add the digests, and `finish` writes the ending; the destructor only takes the hooks back out.
 * Frame numbers are engine frames less `origin()`.
 */
#include "platform/runtime/RunRecorder.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/net/Http.h"
#include "platform/replay/StateDigest.h"
#include "platform/store/PreferencesStore.h"

namespace platform {

namespace {

// 1,048,576 bytes; a smaller `memoryLimit` reserves just that limit.
constexpr std::size_t kKeptRoom = std::size_t(1) << 20;

// Without a renderer a fixed 1280 by 720 is used, so the recording still carries a screen size.
Vec2 screenOf(Presentation& p) {
    return p.renderer() ? p.renderer()->screenSize() : Vec2{1280, 720};
}

} // namespace

RunRecorder::RunRecorder(Engine& engine, Presentation& presentation, const PreferencesStore& store,
                         Settings settings)
    : engine_(engine), presentation_(presentation), store_(store), settings_(std::move(settings)) {}

std::unique_ptr<RunRecorder> RunRecorder::start(Engine& engine, Presentation& presentation,
                                                const PreferencesStore& store, Settings settings,
                                                std::string& error) {
    std::unique_ptr<RunRecorder> r(new RunRecorder(engine, presentation, store, std::move(settings)));
    // The file is opened before any hook is set, so a failure returns with the engine and the
    // presentation as they were.
    if (!r->settings_.file.empty()) {
        r->file_.open(r->settings_.file, std::ios::binary | std::ios::trunc);
        if (!r->file_) {
            error = "cannot write the recording to " + r->settings_.file.string();
            return nullptr;
        }
    }
    RunFileWriter::Header header;
    header.build = r->settings_.build;
    header.scene = r->settings_.scene;
    header.seed = r->settings_.seed;
    header.frameTime = r->settings_.frameTime;
    header.screen = screenOf(presentation);
    header.date = engine.time().wallClockStart;
    header.clock = r->settings_.clock;
    header.preferences = store.entries();
    // Room for a few minutes of play at once, so that keeping the lines does not grow the copy
    // every now and then (pages the run does not reach are never touched).
    if (r->settings_.keepInMemory) r->kept_.reserve(std::min(r->settings_.memoryLimit, kKeptRoom));
    // The callbacks hold the plain pointer: the recorder stays at the same heap address when the
    // returned unique_ptr is moved.
    RunRecorder* self = r.get();
    r->writer_ = std::make_unique<RunFileWriter>(std::move(header),
                                                 [self](std::string_view line) { self->write(line); });
    if (auto* http = r->settings_.observeNetwork ? engine.find<Http>() : nullptr) {
        r->http_ = http;
        http->observe({[self](bool reachable) { self->writer_->reachable(reachable); },
                       [self](std::uint64_t request, const HttpAnswer& a) {
                           // With an origin of 600, an answer arriving at engine frame 750 is
                           // recorded under frame 150.
                           self->writer_->answer({request, self->engine_.time().frameCount - self->origin(),
                                                  a.ok, a.status, a.body, a.error});
                       }});
    }
    r->previousSource_ = presentation.source();
    if (r->previousSource_) {
        r->input_ = std::make_unique<RecordingInput>(
            *r->previousSource_, *r->writer_, engine.time(), [self] { return screenOf(self->presentation_); },
            r->origin());
        presentation.setSource(r->input_.get());
    }
    return r;
}

// The client's callbacks point at this recorder, so they are cleared first. The input source is
// put back only while ours is still the current one; otherwise a source set later would be thrown
// out.
RunRecorder::~RunRecorder() {
    if (http_) http_->observe({});
    if (input_ && presentation_.source() == input_.get()) presentation_.setSource(previousSource_);
}

// The limit is tested before appending, so the copy never grows past it, and a line that fills it
// exactly still fits. Once it is passed, the flag stays set: later lines must not start a copy
// that lacks its beginning. The file is written first and is not affected.
void RunRecorder::write(std::string_view line) {
    if (file_.is_open()) file_.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (!settings_.keepInMemory || keptTooLong_) return;
    if (kept_.size() + line.size() > settings_.memoryLimit) {
        keptTooLong_ = true;
        kept_.clear();
        kept_.shrink_to_fit();
        engine_.log().info(
            "recording: the session is too long to keep in memory; no more replays can be saved");
        return;
    }
    kept_.append(line);
}

std::string RunRecorder::digest() const {
    return stateDigest(engine_, &store_, settings_.clock.has_value());
}

void RunRecorder::afterFrame() {
    long frame = engine_.time().frameCount - origin();
    // A recorder starts before its scene is built: the checks' room is made after its first frame.
    if (settings_.checkEvery > 0 && !digestRoomMade_) {
        reserveStateDigest(engine_.scene());
        digestRoomMade_ = true;
    }
    // With `checkEvery` at 60 the checks fall on frames 60, 120 and so on; frame 0 would pass the
    // remainder test too, so it is excluded.
    if (settings_.checkEvery > 0 && frame > 0 && frame % settings_.checkEvery == 0)
        writer_->check(frame, stateDigestText(engine_, &store_, settings_.clock.has_value()).view());
    // Often enough that a crash loses little, rarely enough to cost nothing.
    if (file_.is_open() && frame % 60 == 0) file_.flush();
}

// Only the first call writes the ending and can report an error. A stream's failure state lasts,
// so the test after the flush also catches a write that failed earlier in the run.
std::string RunRecorder::finish() {
    if (writer_->ended()) return "";
    writer_->end(engine_.time().frameCount - origin(), digest());
    if (!file_.is_open()) return "";
    file_.flush();
    bool ok = static_cast<bool>(file_);
    file_.close();
    return ok ? "" : "could not write the whole recording to " + settings_.file.string();
}

std::string RunRecorder::copySoFar() const {
    if (!settings_.keepInMemory || keptTooLong_) return "";
    if (writer_->ended()) return kept_;
    // The ending goes onto the returned string only, so recording carries on and a later copy gets
    // its own ending.
    return kept_ + writer_->closingLines(engine_.time().frameCount - origin(), digest());
}

std::string RunRecorder::copyThroughThisFrame() const {
    if (!settings_.keepInMemory || keptTooLong_) return "";
    if (writer_->ended()) return kept_;
    return kept_ + writer_->closingLines(engine_.time().frameCount - origin(), "");
}

} // namespace platform
