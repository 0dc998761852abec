/*
 * Reads a recording, one JSON object per line, into a RunFile, and separately checks that it is
 * whole enough to replay. parseRunFile() insists on the header first, then sends each line by its
 * one kind key to a reader, which stores what it finds in the RunFile. The readers check keys and
 * values through small helpers that throw LineError; parseRunFile() catches it and adds the file
 * name and line number. The first error ends the reading, and the RunFile is handed over only once
 * the whole text has passed. checkReplayable() then asks for what parsing leaves optional, such as
 * the seed and an unbroken run of frames.
 */
#include "platform/replay/RunFile.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/data/Json.h"
#include "platform/replay/Base64.h"

namespace platform {

namespace {

// Far beyond any recording; a file this big is something else.
constexpr std::uintmax_t kMaxFileBytes = 1u << 30;
constexpr float kMaxFrameTime = 10;
constexpr float kMaxScreen = 100000;

// A bad value or key; the reader turns it into "<name>:<line>: <message>".
struct LineError {
    std::string message;
};

// Being noreturn lets functions such as phase() end on a call to this without a return value after
// it.
[[noreturn]] void fail(std::string message) {
    throw LineError{std::move(message)};
}

// A value as a message quotes it: cut short, so that a huge one does not flood the error line.
std::string shortened(std::string text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) return text;
    std::size_t cut = kLongest - 3;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
    // character's first byte instead of splitting it.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}

std::string buttonList() {
    std::string out;
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        if (i) out += ", ";
        out += virtualButtonName(static_cast<VirtualButton>(i));
    }
    return out;
}

// Both limits are included. Callers cast the result to narrower types and rely on the range they
// pass here to keep the value intact.
long long whole(JsonView v, const char* key, long long min, long long max) {
    if (!v.isInteger()) fail(std::string("\"") + key + "\" wants a whole number, not " + shortened(v.dump()));
    long long n = v.integer(); // saturated beyond the range of long long
    if (n < min || n > max)
        fail(std::string("\"") + key + "\" must be from " + std::to_string(min) + " to " +
             std::to_string(max) + ", not " + shortened(v.dump()));
    return n;
}

float number(JsonView v, const char* key, float min, float max) {
    if (!v.isNumber()) fail(std::string("\"") + key + "\" wants a number, not " + shortened(v.dump()));
    double d = v.number();
    float f = static_cast<float>(d);
    // The float is tested as well as the double: 1e39 is finite as a double but too large for a
    // float.
    if (!std::isfinite(d) || !std::isfinite(f) || f < min || f > max) {
        // A stream prints the limit 10 as "10", where std::to_string would give "10.000000".
        std::ostringstream range;
        range << "\"" << key << "\" must be a number from " << min << " to " << max << ", not "
              << shortened(v.dump());
        fail(range.str());
    }
    return f;
}

Vec2 pair(JsonView v, const char* key, float min, float max) {
    if (!v.isArray() || v.size() != 2)
        fail(std::string("\"") + key + "\" wants two numbers [x, y], not " + shortened(v.dump()));
    // Braces evaluate left to right, so when both numbers are bad the message is about x.
    return {number(v[0], key, min, max), number(v[1], key, min, max)};
}

bool flag(JsonView v, const char* key) {
    if (!v.isBool()) fail(std::string("\"") + key + "\" wants true or false, not " + shortened(v.dump()));
    return v.boolean();
}

std::string text(JsonView v, const char* key) {
    if (!v.isString()) fail(std::string("\"") + key + "\" wants a text, not " + shortened(v.dump()));
    return v.string();
}

// The order of names does not matter, a repeated name sets the same flag again, and an empty list
// leaves every button up.
std::array<bool, kVirtualButtonCount> buttons(JsonView v, const char* key) {
    if (!v.isArray())
        fail(std::string("\"") + key + "\" wants a list of button names, not " + shortened(v.dump()));
    std::array<bool, kVirtualButtonCount> out{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        JsonView name = v[i];
        if (!name.isString())
            fail(std::string("\"") + key + "\" wants button names, not " + shortened(name.dump()));
        auto b = virtualButtonByName(name.string());
        if (!b)
            fail("there is no button " + shortened(name.dump()) + " (the buttons are " + buttonList() + ")");
        out[static_cast<int>(*b)] = true;
    }
    return out;
}

std::string navList() {
    std::string out;
    for (int i = 0; i < kNavKeyCount; ++i)
        out += std::string(i ? ", " : "") + navKeyName(static_cast<NavKey>(i));
    return out;
}

std::array<bool, kNavKeyCount> navKeys(JsonView v) {
    if (!v.isArray()) fail("\"nav\" wants a list of menu keys, not " + shortened(v.dump()));
    std::array<bool, kNavKeyCount> out{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        JsonView name = v[i];
        // An entry that is not a string becomes an empty optional, so it gets the same message as
        // an unknown name.
        auto k = name.isString() ? navKeyByName(name.string()) : std::nullopt;
        if (!k)
            fail("there is no menu key " + shortened(name.dump()) + " (the menu keys are " + navList() + ")");
        out[static_cast<int>(*k)] = true;
    }
    return out;
}

// Most keys are optional, so a misspelt one would otherwise pass as absent: "presed" would quietly
// play as no press at all.
void onlyKeys(JsonView line, std::initializer_list<const char*> allowed, const char* what) {
    for (auto& [key, value] : line.members()) {
        bool known = false;
        for (const char* k : allowed)
            known = known || key == k;
        if (!known) fail("unknown key " + shortened(jsonQuoted(key)) + " in " + what);
    }
}

TouchPhase phase(JsonView v) {
    const std::string p = text(v, "phase");
    if (p == "began") return TouchPhase::Began;
    if (p == "held") return TouchPhase::Held;
    if (p == "ended") return TouchPhase::Ended;
    fail("\"phase\" is one of \"began\", \"held\", \"ended\", not " + shortened(v.dump()));
}

// The app went to the background or came back in the line's frames.
AppFocus focus(JsonView v) {
    const std::string f = text(v, "focus");
    if (f == "lost") return AppFocus::Lost;
    if (f == "regained") return AppFocus::Regained;
    fail("\"focus\" is \"lost\" or \"regained\", not " + shortened(v.dump()));
}

// Only "at" is required. A touch without "phase" keeps it empty, and InputPlayback then works the
// phase out from the line's frames.
SpanTouch touch(JsonView v) {
    if (!v.isObject()) fail("a touch is an object like {\"at\": [640, 360]}, not " + shortened(v.dump()));
    onlyKeys(v, {"id", "at", "phase", "synthetic"}, "a touch");
    SpanTouch t;
    if (v.contains("id")) t.id = static_cast<int>(whole(v["id"], "id", -1000000, 1000000));
    if (!v.contains("at")) fail("a touch needs \"at\": [x, y]");
    // Negative coordinates are accepted, so a touch may lie outside the screen.
    t.position = pair(v["at"], "at", -kMaxScreen, kMaxScreen);
    if (v.contains("phase")) t.phase = phase(v["phase"]);
    if (v.contains("synthetic")) t.synthetic = flag(v["synthetic"], "synthetic");
    return t;
}

// Like number(), but keeps the double and sets no upper limit. Clock times can grow large, and a
// float near 100000 can only step by about 0.008.
double wide(JsonView v, const char* key, double min) {
    if (!v.isNumber()) fail(std::string("\"") + key + "\" wants a number, not " + v.dump());
    double d = v.number();
    if (!std::isfinite(d) || d < min) {
        std::ostringstream range;
        range << "\"" << key << "\" must be a number of at least " << min << ", not " << v.dump();
        fail(range.str());
    }
    return d;
}

// Each key is optional; an absent one leaves the default that RunClock gives the field.
RunClock clock(JsonView v) {
    if (!v.isObject()) fail("\"clock\" is an object like {\"frame\": 120, \"time\": 2.0}, not " + v.dump());
    onlyKeys(v, {"frame", "time", "realTime", "steps", "timeScale", "fixedStep", "accumulator"}, "the clock");
    RunClock c;
    // Half of the range of long leaves room to go on counting from the starting frame or step
    // without overflow.
    constexpr long long most = std::numeric_limits<long>::max() / 2;
    if (v.contains("frame")) c.frame = static_cast<long>(whole(v["frame"], "frame", 0, most));
    if (v.contains("time")) c.time = wide(v["time"], "time", 0);
    if (v.contains("realTime")) c.realTime = wide(v["realTime"], "realTime", 0);
    if (v.contains("steps")) c.steps = static_cast<long>(whole(v["steps"], "steps", 0, most));
    if (v.contains("timeScale")) c.timeScale = number(v["timeScale"], "timeScale", 0, 1000);
    // The lower limit keeps out zero, a step that would never move time forward.
    if (v.contains("fixedStep")) c.fixedStep = number(v["fixedStep"], "fixedStep", 0.0001f, kMaxFrameTime);
    if (v.contains("accumulator")) c.accumulator = wide(v["accumulator"], "accumulator", 0);
    return c;
}

// "format" and "version" are allowed here but not read, since parseRunFile() has already checked
// them. A missing scene or seed is no error at this point; checkReplayable() is what requires
// them.
void readHeader(JsonView line, RunFile& file) {
    onlyKeys(line, {"format", "version", "build", "scene", "seed", "frameTime", "screen", "date", "clock"},
             "the header");
    if (line.contains("build")) file.build = text(line["build"], "build");
    if (line.contains("scene")) file.scene = static_cast<int>(whole(line["scene"], "scene", 0, 1000000));
    if (line.contains("seed"))
        file.seed = static_cast<std::uint32_t>(whole(line["seed"], "seed", 0, 0xFFFFFFFFll));
    if (line.contains("frameTime")) file.frameTime = number(line["frameTime"], "frameTime", 0, kMaxFrameTime);
    if (line.contains("screen")) file.screen = pair(line["screen"], "screen", 1, kMaxScreen);
    if (line.contains("date")) file.date = wide(line["date"], "date", 0);
    if (line.contains("clock")) file.clock = clock(line["clock"]);
}

// The key that holds the value also fixes its stored type: "int": 3 is kept as an int and "float":
// 3 as a float.
void readPreference(JsonView line, RunFile& file) {
    onlyKeys(line, {"pref", "int", "float", "str"}, "a preference");
    const std::string key = text(line["pref"], "pref");
    if (key.empty()) fail("\"pref\" wants the key's name");
    // Counting catches both mistakes at once: no value gives 0 and two values give 2, and only 1
    // passes.
    int kinds = static_cast<int>(line.contains("int")) + static_cast<int>(line.contains("float")) +
                static_cast<int>(line.contains("str"));
    if (kinds != 1) fail("a preference has one value: \"int\", \"float\" or \"str\"");
    PreferencesStore::Value value;
    if (line.contains("int")) {
        value = static_cast<int>(
            whole(line["int"], "int", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    } else if (line.contains("float")) {
        // The lower limit is the negated maximum because numeric_limits<float>::min() is the
        // smallest positive normal value.
        value = number(line["float"], "float", -std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::max());
    } else {
        value = text(line["str"], "str");
    }
    file.preferences.push_back({key, std::move(value)});
}

InputSpan readFrame(JsonView line) {
    onlyKeys(line,
             {"frame", "to", "dt", "held", "pressed", "touches", "pointer", "axis", "escape", "nav", "focus",
              "screen"},
             "a frame line");
    // Far below the limit of a 64-bit long, so the last + 1 that checkReplayable() and
    // InputPlayback compute does not overflow.
    constexpr long long kMaxFrame = 1'000'000'000'000ll;
    InputSpan s;
    s.first = static_cast<long>(whole(line["frame"], "frame", 1, kMaxFrame));
    // "to" is included and cannot be before "frame": 10 with "to" 12 covers 10, 11 and 12, and
    // without "to" the line covers frame 10 alone.
    s.last = line.contains("to") ? static_cast<long>(whole(line["to"], "to", s.first, kMaxFrame)) : s.first;
    if (line.contains("dt")) s.frameTime = number(line["dt"], "dt", 0, kMaxFrameTime);
    if (line.contains("held")) s.held = buttons(line["held"], "held");
    if (line.contains("pressed")) s.pressed = buttons(line["pressed"], "pressed");
    if (line.contains("touches")) {
        JsonView list = line["touches"];
        if (!list.isArray()) fail("\"touches\" wants a list of touches, not " + shortened(list.dump()));
        for (std::size_t i = 0; i < list.size(); ++i)
            s.touches.push_back(touch(list[i]));
    }
    if (line.contains("pointer")) s.pointer = pair(line["pointer"], "pointer", -kMaxScreen, kMaxScreen);
    // An absent axis differs from 0: in playback, an axis of 0 overrides that of an earlier
    // overlapping line, while an absent one leaves it alone.
    if (line.contains("axis")) s.axis = number(line["axis"], "axis", -1, 1);
    if (line.contains("escape")) s.escape = flag(line["escape"], "escape");
    if (line.contains("nav")) s.nav = navKeys(line["nav"]);
    if (line.contains("focus")) s.focus = focus(line["focus"]);
    if (line.contains("screen")) s.screen = pair(line["screen"], "screen", 1, kMaxScreen);
    return s;
}

// Accepts frame 0, before the first frame line. Whether the checks are in order and within the
// recording is left to checkReplayable(), as the end is not known yet.
void readCheck(JsonView line, RunFile& file) {
    onlyKeys(line, {"check", "state"}, "a check");
    StateCheck c;
    c.frame = static_cast<long>(whole(line["check"], "check", 0, std::numeric_limits<long>::max()));
    if (!line.contains("state")) fail("a check needs its \"state\"");
    c.state = text(line["state"], "state");
    file.checks.push_back(std::move(c));
}

// The request number and the arrival frame are required; the other fields keep their defaults when
// absent.
void readAnswer(JsonView line, RunFile& file) {
    onlyKeys(line, {"answer", "at", "ok", "status", "body", "error"}, "an answer");
    RecordedAnswer a;
    a.request =
        static_cast<std::uint64_t>(whole(line["answer"], "answer", 0, std::numeric_limits<long long>::max()));
    if (!line.contains("at")) fail("an answer needs the frame it arrived at, \"at\"");
    a.frame = static_cast<long>(whole(line["at"], "at", 1, std::numeric_limits<long>::max()));
    if (line.contains("ok")) a.ok = flag(line["ok"], "ok");
    if (line.contains("status")) a.status = static_cast<long>(whole(line["status"], "status", 0, 999));
    if (line.contains("body")) {
        // Base64 lets a body hold bytes that a JSON string could not carry as they are. An empty
        // text decodes to an empty body and is not an error.
        auto body = fromBase64(text(line["body"], "body"));
        if (!body) fail("\"body\" wants the answer's bytes in base64");
        a.body = std::move(*body);
    }
    if (line.contains("error")) a.error = text(line["error"], "error");
    file.answers.push_back(std::move(a));
}

// Setting endFrame is what marks the recording as complete for checkReplayable(); the state is
// optional.
void readEnd(JsonView line, RunFile& file) {
    onlyKeys(line, {"end", "state"}, "the end line");
    file.endFrame = static_cast<long>(whole(line["end"], "end", 0, std::numeric_limits<long>::max()));
    if (line.contains("state")) file.endState = text(line["state"], "state");
}

bool blank(std::string_view line) {
    for (char c : line) {
        // A '#' starts a comment only when nothing but blanks stands before it; after a JSON
        // object it makes the line invalid.
        if (c == '#') return true;
        // Accepting '\r' lets the empty lines of a file with Windows line ends count as blank.
        if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

} // namespace

RunFileResult parseRunFile(std::string_view text, const std::string& name) {
    RunFileResult result;
    RunFile file;
    bool header = false;
    bool ended = false;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t newline = text.find('\n', at);
        std::string_view raw =
            text.substr(at, newline == std::string_view::npos ? text.size() - at : newline - at);
        // A last line without a newline is still read, and `at` then equals the size, which ends
        // the loop.
        at = newline == std::string_view::npos ? text.size() : newline + 1;
        // Blank and comment lines are counted too, so that the numbers in messages match those of
        // a text editor.
        ++lineNumber;
        if (blank(raw)) continue;
        auto where = [&] { return name + ":" + std::to_string(lineNumber) + ": "; };

        std::optional<JsonValue> parsed = JsonValue::parse(raw);
        // A failed parse leaves a default view, so the conditions below test `parsed` before they
        // look into `line`.
        JsonView line = parsed ? parsed->view() : JsonView{};
        // The first line that is not blank must be the header. This comes before the general JSON
        // check, so that some other kind of file is called "not a ragride recording" rather than
        // bad JSON.
        if (!header) {
            if (!parsed || !line.isObject() || !line["format"].isString() ||
                line["format"].string() != kRunFileFormat) {
                result.error = name + ": not a ragride recording (line " + std::to_string(lineNumber) +
                               " should be its header, {\"format\": \"" + kRunFileFormat + "\", ...})";
                return result;
            }
            if (!line.contains("version") || !line["version"].isInteger()) {
                result.error = where() + "the header has no format version";
                return result;
            }
            // The version is compared before readHeader() looks at the keys, so a file of another
            // version is refused for its version and not for a key unknown here.
            if (line["version"].integer() != kRunFileVersion) {
                result.error = where() + "recording format version " + shortened(line["version"].dump()) +
                               " is not supported (this build reads version " +
                               std::to_string(kRunFileVersion) + ")";
                return result;
            }
        }
        if (!parsed || !line.isObject()) {
            result.error = where() + (!parsed ? "not valid JSON (the line may be cut short)"
                                              : "a line is one JSON object {...}");
            return result;
        }
        // Blank lines and comments may still follow the end line, as they were skipped above.
        if (ended) {
            result.error = where() + "nothing may follow the end line";
            return result;
        }
        try {
            int kinds = 0;
            for (const char* k : {"format", "pref", "frame", "check", "end", "reachable", "answer"})
                kinds += static_cast<int>(line.contains(k));
            // Exactly one kind key may be present, which makes the order of the branches below
            // irrelevant: a line with both "frame" and "check" counts 2 and fails, and {} counts
            // 0.
            if (kinds != 1)
                fail(
                    "a line is one of a header, \"pref\", \"frame\", \"reachable\", \"answer\", \"check\" or "
                    "\"end\"");
            if (line.contains("format")) {
                // The flag is still false for the first header, so only a later "format" line
                // fails here.
                if (header) fail("a second header");
                readHeader(line, file);
                header = true;
            } else if (line.contains("pref")) {
                readPreference(line, file);
            } else if (line.contains("frame")) {
                InputSpan span = readFrame(line);
                // The line number serves the messages of checkReplayable() and lets InputPlayback
                // decide which overlapping line wins.
                span.line = lineNumber;
                file.spans.push_back(std::move(span));
            } else if (line.contains("check")) {
                readCheck(line, file);
            } else if (line.contains("reachable")) {
                onlyKeys(line, {"reachable"}, "a reachability line");
                file.reachability.push_back(flag(line["reachable"], "reachable"));
            } else if (line.contains("answer")) {
                readAnswer(line, file);
            } else {
                readEnd(line, file);
                ended = true;
            }
        } catch (const LineError& e) {
            result.error = where() + e.message;
            return result;
        }
    }
    // Reached without a header only when every line was blank or a comment, since any other line
    // would have become the header or returned an error.
    if (!header) {
        result.error = name + ": not a ragride recording (it is empty)";
        return result;
    }
    result.file = std::move(file);
    return result;
}

RunFileResult readRunFile(const std::filesystem::path& path) {
    RunFileResult result;
    std::string name = path.string();
    std::error_code ec;
    // The overloads taking an error code report a failure through `ec` and their result instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.error = name + ": " + (std::filesystem::exists(path, ec) ? "not a file" : "no such file");
        return result;
    }
    // On failure file_size() returns the largest uintmax_t, so a file whose size cannot be read is
    // refused here too.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        result.error = name + ": too large to be a recording";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // Catches a file that could not be opened. An empty file sets the fail bit on `content` and
    // not on `in`, so it passes on to parseRunFile(), which reports it as empty.
    if (!in && !in.eof()) {
        result.error = name + ": cannot be read";
        return result;
    }
    return parseRunFile(content.str(), name);
}

// Returns the first obstacle found, or "" when there is none. The frame lines must cover 1 to the
// end frame in file order, with no gap or overlap.
std::string checkReplayable(const RunFile& file, const std::string& name) {
    if (!file.endFrame)
        return name + ": the recording has no end line, so it is incomplete (was it cut short?)";
    if (!file.scene) return name + ": the recording does not say which scene it starts in";
    if (!file.seed) return name + ": the recording does not give its seed";
    long next = 1;
    for (auto& s : file.spans) {
        std::string where = name + ":" + std::to_string(s.line) + ": ";
        // After a line for frames 1 to 10, next is 11: a line starting at 10 repeats frame 10, one
        // at 12 lacks frame 11, and one at 15 lacks frames 11 to 14.
        if (s.first != next)
            return where + (s.first < next        ? "frame " + std::to_string(s.first) + " comes twice"
                            : s.first == next + 1 ? "frame " + std::to_string(next) + " is missing"
                                                  : "frames " + std::to_string(next) + " to " +
                                                        std::to_string(s.first - 1) + " are missing");
        next = s.last + 1;
    }
    // next - 1 is the last frame covered. With no frame lines it is 0, which matches an end line
    // at frame 0.
    if (next - 1 != *file.endFrame)
        return name + ": the recording ends at frame " + std::to_string(*file.endFrame) + " but its frames " +
               (next - 1 < *file.endFrame ? "stop at " : "go on to ") + std::to_string(next - 1);
    long previous = 0;
    for (auto& c : file.checks) {
        // Several checks may share a frame: 5, 5, 8 passes, while 5, 3 is out of order.
        if (c.frame < previous || c.frame > *file.endFrame)
            return name + ": the check of frame " + std::to_string(c.frame) + " is out of order";
        previous = c.frame;
    }
    return "";
}

} // namespace platform
