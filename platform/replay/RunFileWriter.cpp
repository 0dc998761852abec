#include "platform/replay/RunFileWriter.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/replay/Base64.h"

namespace platform {

std::string exactFloat(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string shortest(buffer, ec == std::errc() ? end : buffer);
    // A shortest form that sits next to the midpoint of two floats can round the other way when it is
    // read as a double first; seventeen digits never do.
    if (ec != std::errc() || static_cast<float>(std::strtod(shortest.c_str(), nullptr)) != value) {
        std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
        return buffer;
    }
    return shortest;
}

namespace {

std::string jsonText(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

std::string pair(Vec2 v) {
    return "[" + exactFloat(v.x) + ", " + exactFloat(v.y) + "]";
}

std::string buttonNames(const std::array<bool, kVirtualButtonCount>& on) {
    std::string out;
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        if (!on[i]) continue;
        out += out.empty() ? "[" : ", ";
        out += jsonText(virtualButtonName(static_cast<VirtualButton>(i)));
    }
    return out + "]";
}

template <std::size_t N>
bool any(const std::array<bool, N>& on) {
    for (bool b : on) {
        if (b) return true;
    }
    return false;
}

std::string navNames(const std::array<bool, kNavKeyCount>& on) {
    std::string out;
    for (int i = 0; i < kNavKeyCount; ++i) {
        if (!on[i]) continue;
        out += out.empty() ? "[" : ", ";
        out += jsonText(navKeyName(static_cast<NavKey>(i)));
    }
    return out + "]";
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

RunFileWriter::RunFileWriter(Header header, Sink sink)
    : header_(std::move(header)), sink_(std::move(sink)), screen_(header_.screen) {
    sink_(headerLine(header_));
    for (auto& e : header_.preferences) {
        std::string line = "{\"pref\": " + jsonText(e.key) + ", ";
        if (auto* i = std::get_if<int>(&e.value)) {
            line += "\"int\": " + std::to_string(*i);
        } else if (auto* f = std::get_if<float>(&e.value)) {
            line += "\"float\": " + exactFloat(*f);
        } else {
            line += "\"str\": " + jsonText(std::get<std::string>(e.value));
        }
        sink_(line + "}\n");
    }
}

std::string RunFileWriter::headerLine(const Header& h) {
    return std::string("{\"format\": \"") + kRunFileFormat +
           "\", \"version\": " + std::to_string(kRunFileVersion) + ", \"build\": " + jsonText(h.build) +
           ", \"scene\": " + std::to_string(h.scene) + ", \"seed\": " + std::to_string(h.seed) +
           ", \"frameTime\": " + exactFloat(h.frameTime) + ", \"screen\": " + pair(h.screen) + "}\n";
}

std::string RunFileWriter::endLine(long frame, std::string_view state) {
    std::string line = "{\"end\": " + std::to_string(frame);
    if (!state.empty()) line += ", \"state\": " + jsonText(state);
    return line + "}\n";
}

void RunFileWriter::frame(long number, float frameTime, const InputFrame& input, Vec2 screen) {
    if (ended_) return;
    bool screenChanged = screen != screen_;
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

std::string RunFileWriter::spanLine(const Pending& p, Vec2 pointerBefore) const {
    std::string line = "{\"frame\": " + std::to_string(p.first);
    if (p.last != p.first) line += ", \"to\": " + std::to_string(p.last);
    if (p.frameTime != header_.frameTime) line += ", \"dt\": " + exactFloat(p.frameTime);
    const InputFrame& in = p.input;
    if (any(in.held)) line += ", \"held\": " + buttonNames(in.held);
    if (any(in.pressed)) line += ", \"pressed\": " + buttonNames(in.pressed);
    if (!in.touches.empty()) {
        line += ", \"touches\": [";
        for (std::size_t i = 0; i < in.touches.size(); ++i) {
            const Touch& t = in.touches[i];
            if (i) line += ", ";
            line += "{\"id\": " + std::to_string(t.id) + ", \"at\": " + pair(t.position) + ", \"phase\": \"" +
                    phaseName(t.phase) + "\"";
            if (t.synthetic) line += ", \"synthetic\": true";
            line += "}";
        }
        line += "]";
    }
    if (in.pointer != pointerBefore) line += ", \"pointer\": " + pair(in.pointer);
    if (in.horizontal != 0) line += ", \"axis\": " + exactFloat(in.horizontal);
    if (in.escape) line += ", \"escape\": true";
    if (any(in.nav)) line += ", \"nav\": " + navNames(in.nav);
    if (in.focus != AppFocus::Unchanged)
        line += std::string(", \"focus\": \"") + (in.focus == AppFocus::Lost ? "lost" : "regained") + "\"";
    if (p.screen) line += ", \"screen\": " + pair(*p.screen);
    return line + "}\n";
}

void RunFileWriter::flushPending() {
    if (!pending_) return;
    sink_(spanLine(*pending_, writtenPointer_));
    writtenPointer_ = pending_->input.pointer;
    pending_.reset();
}

void RunFileWriter::check(long frame, std::string_view state) {
    if (ended_) return;
    flushPending();
    sink_("{\"check\": " + std::to_string(frame) + ", \"state\": " + jsonText(state) + "}\n");
}

void RunFileWriter::reachable(bool reachable) {
    if (ended_) return;
    sink_(std::string("{\"reachable\": ") + (reachable ? "true" : "false") + "}\n");
}

void RunFileWriter::answer(const RecordedAnswer& a) {
    if (ended_) return;
    std::string line = "{\"answer\": " + std::to_string(a.request) + ", \"at\": " + std::to_string(a.frame) +
                       ", \"ok\": " + (a.ok ? "true" : "false") + ", \"status\": " + std::to_string(a.status);
    if (!a.body.empty()) line += ", \"body\": \"" + toBase64(a.body) + "\"";
    // Errors come from outside and may hold any bytes; bad ones are replaced.
    if (!a.error.empty())
        line += ", \"error\": " +
                nlohmann::json(a.error).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    sink_(line + "}\n");
}

void RunFileWriter::end(long frame, std::string_view state) {
    if (ended_) return;
    flushPending();
    sink_(endLine(frame, state));
    ended_ = true;
}

std::string RunFileWriter::closingLines(long frame, std::string_view state) const {
    std::string out = pending_ && !ended_ ? spanLine(*pending_, writtenPointer_) : "";
    return out + endLine(frame, state);
}

} // namespace platform
