/*
 * Turns a run's frames, checks and network answers into lines of JSON text for a sink. Frames are
 * held back: the latest span grows while input, frame time and screen stay the same, and goes out
 * when a different frame, a check or the end arrives. Pointer, screen and frame time are written
 * just where they differ from what earlier lines or the header say, so a line depends on those
 * before it. Once the end is written, nothing more reaches the sink.
 */
#include "platform/replay/RunFileWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/data/Json.h"
#include "platform/replay/Base64.h"

namespace platform {

namespace {

// The shortest decimal that reads back as the same float through a double, into `out`.
void appendExactFloat(std::string& out, float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) {
        *end = '\0';
        // A shortest form that sits next to the midpoint of two floats can round the other way when
        // it is read as a double first; seventeen digits never do.
        if (static_cast<float>(std::strtod(buffer, nullptr)) == value) {
            out.append(buffer, end);
            return;
        }
    }
    // Every finite float is exactly a double, and seventeen significant digits pin a double down,
    // so the double read back casts to the same float: 0.1f would come out here as
    // 0.10000000149011612.
    int n = std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
    out.append(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

// The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
// of buffer and its error code is left unread.
void appendNumber(std::string& out, long long value) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The shortest decimal that reads back as the same double.
void appendExactDouble(std::string& out, double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) {
        out.append(buffer, end);
        return;
    }
    int n = std::snprintf(buffer, sizeof buffer, "%.17g", value);
    out.append(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

void appendPair(std::string& out, Vec2 v) {
    out += '[';
    appendExactFloat(out, v.x);
    out += ", ";
    appendExactFloat(out, v.y);
    out += ']';
}

// The first set entry writes the opening bracket, so an array with nothing set would leave a lone
// `]`; callers ask any() beforehand. Names come in index order.
template <std::size_t N, class Name>
void appendNames(std::string& out, const std::array<bool, N>& on, Name name) {
    bool first = true;
    for (std::size_t i = 0; i < N; ++i) {
        if (!on[i]) continue;
        out += first ? "[" : ", ";
        first = false;
        appendJsonQuoted(out, name(static_cast<int>(i)));
    }
    out += ']';
}

template <std::size_t N>
bool any(const std::array<bool, N>& on) {
    for (bool b : on) {
        if (b) return true;
    }
    return false;
}

void appendClock(std::string& out, const RunClock& c) {
    out += "{\"frame\": ";
    appendNumber(out, c.frame);
    out += ", \"time\": ";
    appendExactDouble(out, c.time);
    out += ", \"realTime\": ";
    appendExactDouble(out, c.realTime);
    out += ", \"steps\": ";
    appendNumber(out, c.steps);
    out += ", \"timeScale\": ";
    appendExactFloat(out, c.timeScale);
    out += ", \"fixedStep\": ";
    appendExactFloat(out, c.fixedStep);
    out += ", \"accumulator\": ";
    appendExactDouble(out, c.accumulator);
    out += '}';
}

const char* phaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Held:
        return "held";
    case TouchPhase::Ended:
        return "ended";
    }
    return "held";
}

} // namespace

std::string exactFloat(float value) {
    std::string out;
    appendExactFloat(out, value);
    return out;
}

// The argument is moved into header_, so the body reads the member. Starting screen_ at the
// header's size means that a first frame of that size carries no "screen" key.
RunFileWriter::RunFileWriter(Header header, Sink sink)
    : header_(std::move(header)), sink_(std::move(sink)), screen_(header_.screen) {
    line_.reserve(256); // room for the longest line of a frame or a check, once
    sink_(headerLine(header_));
    for (auto& e : header_.preferences) {
        std::string line = "{\"pref\": ";
        appendJsonQuoted(line, e.key);
        // The key carries the type, since the number alone does not: the float 1 is written as
        // `1`, just like the int.
        if (auto* i = std::get_if<int>(&e.value)) {
            line += ", \"int\": ";
            appendNumber(line, *i);
        } else if (auto* f = std::get_if<float>(&e.value)) {
            line += ", \"float\": ";
            appendExactFloat(line, *f);
        } else {
            line += ", \"str\": ";
            appendJsonQuoted(line, std::get<std::string>(e.value));
        }
        sink_(line + "}\n");
    }
}

std::string RunFileWriter::headerLine(const Header& h) {
    std::string line = std::string("{\"format\": \"") + kRunFileFormat + "\", \"version\": ";
    appendNumber(line, kRunFileVersion);
    line += ", \"build\": ";
    appendJsonQuoted(line, h.build);
    line += ", \"scene\": ";
    appendNumber(line, h.scene);
    line += ", \"seed\": ";
    appendNumber(line, h.seed);
    line += ", \"frameTime\": ";
    appendExactFloat(line, h.frameTime);
    line += ", \"screen\": ";
    appendPair(line, h.screen);
    if (h.date > 0) {
        line += ", \"date\": ";
        appendExactDouble(line, h.date);
    }
    if (h.clock) {
        line += ", \"clock\": ";
        appendClock(line, *h.clock);
    }
    return line + "}\n";
}

std::string RunFileWriter::endLine(long frame, std::string_view state) {
    std::string line = "{\"end\": ";
    appendNumber(line, frame);
    if (!state.empty()) {
        line += ", \"state\": ";
        appendJsonQuoted(line, state);
    }
    return line + "}\n";
}

void RunFileWriter::frame(long number, float frameTime, const InputFrame& input, Vec2 screen) {
    if (ended_) return;
    bool screenChanged = screen != screen_;
    // A frame joins the held-back span if it follows it directly and nothing differs. With frames
    // 1 to 3 alike and 4 different, `last` moves up to 3, then frame 4 sends out one line for 1 to
    // 3 and becomes the new span.
    if (pending_ && !screenChanged && number == pending_->last + 1 && frameTime == pending_->frameTime &&
        input == pending_->input) {
        pending_->last = number;
        return;
    }
    flushPending();
    Pending p;
    p.first = p.last = number;
    p.frameTime = frameTime;
    p.input = input;
    if (screenChanged) p.screen = screen;
    screen_ = screen;
    pending_ = std::move(p);
}

// Put together in the storage the writer keeps, so that a frame's line takes nothing from the heap.
void RunFileWriter::spanLine(const Pending& p, Vec2 pointerBefore, std::string& line) const {
    line.clear();
    line += "{\"frame\": ";
    appendNumber(line, p.first);
    if (p.last != p.first) {
        line += ", \"to\": ";
        appendNumber(line, p.last);
    }
    // A line without "dt" takes the header's frame time, so the comparison is exact: even the
    // smallest difference has to be written out.
    if (p.frameTime != header_.frameTime) {
        line += ", \"dt\": ";
        appendExactFloat(line, p.frameTime);
    }
    const InputFrame& in = p.input;
    auto button = [](int i) { return virtualButtonName(static_cast<VirtualButton>(i)); };
    if (any(in.held)) {
        line += ", \"held\": ";
        appendNames(line, in.held, button);
    }
    if (any(in.pressed)) {
        line += ", \"pressed\": ";
        appendNames(line, in.pressed, button);
    }
    if (!in.touches.empty()) {
        line += ", \"touches\": [";
        for (std::size_t i = 0; i < in.touches.size(); ++i) {
            const Touch& t = in.touches[i];
            if (i) line += ", ";
            line += "{\"id\": ";
            appendNumber(line, t.id);
            line += ", \"at\": ";
            appendPair(line, t.position);
            line += ", \"phase\": \"";
            line += phaseName(t.phase);
            line += '"';
            if (t.synthetic) line += ", \"synthetic\": true";
            line += '}';
        }
        line += ']';
    }
    // A reader keeps the pointer from earlier lines, so it is written just when this span moves
    // it.
    if (in.pointer != pointerBefore) {
        line += ", \"pointer\": ";
        appendPair(line, in.pointer);
    }
    if (in.horizontal != 0) {
        line += ", \"axis\": ";
        appendExactFloat(line, in.horizontal);
    }
    if (in.escape) line += ", \"escape\": true";
    if (any(in.nav)) {
        line += ", \"nav\": ";
        appendNames(line, in.nav, [](int i) { return navKeyName(static_cast<NavKey>(i)); });
    }
    if (in.focus != AppFocus::Unchanged) {
        line += ", \"focus\": \"";
        line += in.focus == AppFocus::Lost ? "lost" : "regained";
        line += '"';
    }
    if (p.screen) {
        line += ", \"screen\": ";
        appendPair(line, *p.screen);
    }
    line += "}\n";
}

void RunFileWriter::flushPending() {
    if (!pending_) return;
    spanLine(*pending_, writtenPointer_, line_);
    sink_(line_);
    // Moves on only after the line was built against the old pointer; the next span is compared
    // with the position just written.
    writtenPointer_ = pending_->input.pointer;
    pending_.reset();
}

void RunFileWriter::check(long frame, std::string_view state) {
    if (ended_) return;
    // The frames up to the check go out first, so the lines stay in the order of the run. This
    // also splits a span: with the same input throughout, a check after frame 600 leaves one line
    // ending at 600 and the next starting at 601.
    flushPending();
    // In the kept line: a check every few seconds of play takes nothing from the heap.
    line_ = "{\"check\": ";
    appendNumber(line_, frame);
    line_ += ", \"state\": ";
    appendJsonQuoted(line_, state);
    line_ += "}\n";
    sink_(line_);
}

void RunFileWriter::reachable(bool reachable) {
    if (ended_) return;
    // Goes out ahead of a held-back span without splitting it. The line names no frame; the order
    // among such lines is what counts.
    sink_(std::string("{\"reachable\": ") + (reachable ? "true" : "false") + "}\n");
}

void RunFileWriter::answer(const RecordedAnswer& a) {
    if (ended_) return;
    // "at" names the frame, so this line too can go ahead of a held-back span. The request is an
    // unsigned 64-bit number, whose upper half would not fit appendNumber's signed parameter.
    std::string line = "{\"answer\": " + std::to_string(a.request) + ", \"at\": " + std::to_string(a.frame) +
                       ", \"ok\": " + (a.ok ? "true" : "false") + ", \"status\": " + std::to_string(a.status);
    // A body may hold any bytes; Base64 turns them into plain characters that need no JSON
    // escaping.
    if (!a.body.empty()) line += ", \"body\": \"" + toBase64(a.body) + "\"";
    // Errors come from outside and may hold any bytes; bad ones are replaced.
    if (!a.error.empty()) {
        line += ", \"error\": ";
        appendJsonQuoted(line, a.error);
    }
    sink_(line + "}\n");
}

void RunFileWriter::end(long frame, std::string_view state) {
    if (ended_) return;
    flushPending();
    sink_(endLine(frame, state));
    ended_ = true;
}

// Builds the held-back span's line without flushing it, so the live recording can go on extending
// that span and write its own, longer line later. spanLine clears its target, so it must run
// before the end line is added.
std::string RunFileWriter::closingLines(long frame, std::string_view state) const {
    std::string out;
    if (pending_ && !ended_) spanLine(*pending_, writtenPointer_, out);
    return out + endLine(frame, state);
}

} // namespace platform
