/*
 * Turns the command line into an Options value or a one-line error. A single table holds each
 * flag's name, value hint, help text and a function that checks the value and stores it;
 * parseOptions looks arguments up in it and usage prints it, so a new flag needs one entry there
 * plus any rule about its company. Parsing stops at the first error. checkCombinations runs once
 * every argument has been stored, which makes the order of flags on the line irrelevant to it. An
 * empty error string means success throughout.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/core/Utf8.h"

namespace ragride {

namespace {

using Apply = std::function<std::string(Options&, const std::string&)>; // returns an error or ""

// One row of the table. The text pointers are not owned, so they must point to strings that live
// as long as the program, such as literals.
struct Flag {
    const char* name;
    const char* value; // nullptr: the flag takes no value
    const char* help;
    Apply apply;
};

// The whole text as one number of type T, within T's range: "4294967298" is no int.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    // from_chars takes no leading spaces or plus sign, ignores the locale and fails on empty text.
    // Comparing ptr with end refuses leftovers: "12x" parses as 12 but stops one character early.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A value as an error line echoes it: in quotes, as UTF-8, and cut short when it is long.
std::string inQuotes(const std::string& text) {
    constexpr std::size_t kLongest = 60;
    // A UTF-8 character takes at most 4 bytes, so 240 bytes hold at least 60 characters of such
    // text, and a huge argument isn't converted whole.
    std::string shown = platform::toUtf8(text.size() > kLongest * 4 ? text.substr(0, kLongest * 4) : text);
    std::size_t chars = 0, at = 0;
    for (; at < shown.size() && chars < kLongest; ++at)
        chars += (static_cast<unsigned char>(shown[at]) & 0xC0) != 0x80;
    // The loop above stops just after the first byte of the 60th character. This takes in its
    // continuation bytes, so the cut doesn't split it; 70 ASCII letters come out as the first 60
    // and an ellipsis.
    while (at < shown.size() && (static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80)
        ++at;
    return "'" + shown.substr(0, at) + (at < shown.size() ? "...'" : "'");
}

// --- the kinds of flag ------------------------------------------------------------------------------

Flag toggle(const char* name, const char* help, bool Options::*member) {
    return {name, nullptr, help, [member](Options& o, const std::string&) {
                o.*member = true;
                return std::string();
            }};
}

Flag path(const char* name, const char* value, const char* help, std::string Options::*member,
          const char* wants = "a file path") {
    return {name, value, help, [=](Options& o, const std::string& v) {
                // An empty path means "not given" in Options, so storing one would silently drop
                // the flag.
                if (v.empty()) return std::string(name) + " wants " + wants;
                o.*member = v;
                return std::string();
            }};
}

// A whole number from `least` to `most` (by default the largest its field holds); the field is a T
// or an optional T.
template <class T, class Field>
Flag whole(const char* name, const char* help, Field Options::*member, T least = 0,
           T most = std::numeric_limits<T>::max()) {
    // T sets the range of the number while Field is deduced from the member. An optional field
    // stays empty unless the flag is given, which keeps "--level 0" apart from no --level at all.
    return {name, "N", help, [=](Options& o, const std::string& v) {
                T n{};
                // Both bounds are included: --jobs takes 1 and 64, while 0 and 65 get the error.
                if (!parseNumber(v, n) || n < least || n > most)
                    return std::string(name) + " wants a whole number from " + std::to_string(least) +
                           " to " + std::to_string(most) + ", not " + inQuotes(v);
                o.*member = n;
                return std::string();
            }};
}

// KEY=VALUE, the value typed by "int:", "float:" or "str:" before it (int without one).
std::string parsePreference(const std::string& text, Preference& out) {
    // The first '=' ends the key, so the value may hold more of them: "a=str:b=c" stores "b=c"
    // under "a".
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return "--pref wants KEY=VALUE (such as curLevel=2, sliderSlowMo=float:1.2 or SLanguageL=str:EN), "
               "not " +
               inQuotes(text);
    out.key = text.substr(0, eq);
    if (!platform::isUtf8(out.key)) return "--pref wants a key in UTF-8 text";
    std::string value = text.substr(eq + 1);
    // Tests for a prefix and, when it is there, removes it from value, so the branches below see
    // the bare text. At most one prefix is removed: "str:int:5" keeps the text "int:5".
    auto typed = [&](const char* prefix) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (value.compare(0, n, prefix) != 0) return false;
        value.erase(0, n);
        return true;
    };
    if (typed("str:")) {
        // The store keeps text as UTF-8, and every file written from it is JSON, which insists on it.
        if (!platform::isUtf8(value)) return "--pref " + out.key + " wants UTF-8 text after str:";
        out.value = value;
    } else if (typed("float:")) {
        float f = 0;
        // from_chars reads "inf" and "nan" as numbers, which is why a successful parse still needs
        // the finite test.
        if (!parseNumber(value, f) || !std::isfinite(f))
            return "--pref " + out.key + " wants a number after float:, not " + inQuotes(value);
        out.value = f;
    } else {
        // The result doesn't matter here: int is the type with or without its prefix.
        typed("int:");
        int i = 0;
        if (!parseNumber(value, i)) {
            std::string shown = inQuotes(value);
            // Drops the quotes that inQuotes added, so that the shortened text can be put into the
            // hints: "x=1.5" suggests float:1.5 or str:1.5.
            shown = shown.substr(1, shown.size() - 2);
            return "--pref " + out.key + " wants a whole number, not '" + shown + "' (write float:" + shown +
                   " or str:" + shown + " for another type)";
        }
        out.value = i;
    }
    return "";
}

// Flags that cannot go together, checked once all are read.
std::string checkCombinations(const Options& o) {
    // Each chain names the first clash in its own order, so a command line with several gets one
    // message. Level and vehicle are optionals, so a value of 0 counts as given too.
    if (!o.replayPath.empty()) {
        const char* clash = !o.inputPath.empty()     ? "--input"
                            : !o.recordPath.empty()  ? "--record"
                            : !o.preferences.empty() ? "--pref"
                            : !o.prefsPath.empty()   ? "--prefs"
                            : o.level                ? "--level"
                            : o.vehicle              ? "--vehicle"
                            : o.autopilot            ? "--autopilot"
                                                     : nullptr;
        if (clash)
            return std::string(clash) +
                   " cannot go with --replay: a replay takes its input, seed, scene and preferences from the "
                   "recording";
    }
    if (o.best) {
        const char* clash = !o.replayPath.empty()       ? "--replay"
                            : o.sweep                   ? "--sweep"
                            : !o.recordPath.empty()     ? "--record"
                            : !o.inputPath.empty()      ? "--input"
                            : !o.preferences.empty()    ? "--pref"
                            : o.autopilot               ? "--autopilot"
                            : !o.dumpPath.empty()       ? "--dump"
                            : !o.screenshotPath.empty() ? "--screenshot"
                                                        : nullptr;
        if (clash) return std::string(clash) + " cannot go with --best, which only reads the preferences";
    }
    if (o.sweep) {
        // Scene 0 is the default and cannot be told from an explicit "--scene 0", so it passes
        // along with 2, the game scene; 1 or 3 is refused.
        const char* clash = !o.replayPath.empty()          ? "--replay"
                            : !o.recordPath.empty()        ? "--record"
                            : !o.inputPath.empty()         ? "--input"
                            : !o.prefsPath.empty()         ? "--prefs"
                            : !o.dumpPath.empty()          ? "--dump"
                            : !o.screenshotPath.empty()    ? "--screenshot"
                            : o.sandbox                    ? "--sandbox"
                            : o.scene != 0 && o.scene != 2 ? "--scene"
                                                           : nullptr;
        if (clash)
            return std::string(clash) +
                   " cannot go with --sweep: a sweep plays the game scene's levels on autopilot, each run on "
                   "fresh preferences in memory";
    } else if (o.jobs) {
        return "--jobs goes with --sweep only";
    }
    return "";
}

const std::vector<Flag>& flags() {
    using O = Options;
    // Built on the first call and kept, so parseOptions may hold a pointer into it. The order of
    // the rows is the order of the help text.
    static const std::vector<Flag> table = {
        toggle("--help", "show this help and exit", &O::help),
        toggle("--version", "show the version and exit", &O::version),
        toggle("--headless", "no window and no audio device; fixed frame time of 1/60 s", &O::headless),
        whole<long>("--frames", "stop after N frames", &O::frames),
        {"--seconds", "S", "stop after S seconds of game time",
         [](Options& o, const std::string& v) {
             double s = 0;
             if (!parseNumber(v, s) || !std::isfinite(s) || s < 0)
                 return "--seconds wants a number of 0 or more, not " + inQuotes(v);
             o.seconds = s;
             return std::string();
         }},
        whole<int>("--scene", "start in scene N (0 launch, 1 menu, 2 game; default 0)", &O::scene),
        path("--prefs", "PATH", "use the preferences file at PATH", &O::prefsPath),
        toggle("--check-assets", "read every scene and template file, list every problem, exit 1 if any",
               &O::checkAssets),
        toggle("--list-types", "list the component types files may use, with fields and operations",
               &O::listTypes),
        path("--assets", "DIR", "load the game's files from DIR", &O::assetsDir, "a folder"),
        toggle("--offline", "play as without a network: nothing is downloaded", &O::offline),
        toggle("--autopilot", "drive by itself: gas from the start, the turn button when stuck",
               &O::autopilot),
        whole<int>("--level", "play level N (stored as the chosen level before the start)", &O::level),
        whole<int>("--best", "print the best runs kept for level N as JSON, and exit", &O::best),
        whole<int>("--vehicle", "drive vehicle N (stored as the chosen vehicle before the start)",
                   &O::vehicle),
        toggle("--sweep",
               "play every level with every vehicle on autopilot, print a table; --level, --vehicle pick",
               &O::sweep),
        whole<int>("--jobs", "play N runs of a sweep at once (default: up to 4, one per processor)", &O::jobs,
                   1, 64),
        path("--summary", "FILE", "write a JSON summary of the run to FILE", &O::summaryPath),
        whole<unsigned>("--seed", "seed the game's random numbers with N", &O::seed),
        path("--screenshot", "FILE", "save a PNG of the last frame to FILE", &O::screenshotPath),
        toggle("--sandbox", "play the built-in sandbox (ground, a falling figure, the controls) instead",
               &O::sandbox),
        path("--font", "FILE", "draw texts in the font FILE (TrueType) instead of DejaVu Sans", &O::fontPath,
             "a font file"),
        path("--record", "FILE", "record the run (input, frame times, seed, preferences) to FILE",
             &O::recordPath),
        path("--replay", "FILE", "play the recording FILE back exactly, on a copy of its preferences",
             &O::replayPath),
        path("--input", "FILE", "take the input from the script FILE (the recording's format)",
             &O::inputPath),
        {"--pref", "KEY=VALUE", "store KEY before the start (int:, float: or str: before VALUE; repeatable)",
         [](Options& o, const std::string& v) {
             // Parsed into a local first, so a bad value adds nothing to the list. Repeats of a
             // key are all kept, in the order given.
             Preference p;
             std::string err = parsePreference(v, p);
             if (err.empty()) o.preferences.push_back(std::move(p));
             return err;
         }},
        path("--dump", "FILE", "write every object and component of the scene to FILE (JSON) at the end",
             &O::dumpPath),
    };
    return table;
}

} // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Splits at the first '=' and only in arguments that begin with "--", so
        // "--pref=curLevel=2" gives the flag --pref and the value curLevel=2.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        const Flag* flag = nullptr;
        for (auto& f : flags()) {
            if (arg == f.name) flag = &f;
        }
        if (!flag) {
            result.error = "unknown option " + inQuotes(args[i]) + " (see --help)";
            return result;
        }
        if (flag->value) {
            // The next argument is taken as the value whatever it looks like: "--prefs --headless"
            // sets the path to "--headless". An inline value that is empty, as in "--prefs=",
            // still counts as given and goes to the flag's own check.
            if (!hasInlineValue) {
                if (i + 1 >= args.size()) {
                    result.error =
                        std::string(flag->name) + " wants a value: " + flag->name + " " + flag->value;
                    return result;
                }
                value = args[++i];
            }
        } else if (hasInlineValue) {
            result.error = std::string(flag->name) + " takes no value";
            return result;
        }
        // Flags before the failing one have already been stored, so the options are complete only
        // when error is empty. A later use of a single-valued flag overwrites the earlier one.
        if (std::string err = flag->apply(result.options, value); !err.empty()) {
            result.error = err;
            return result;
        }
    }
    result.error = checkCombinations(result.options);
    return result;
}

std::string usage() {
    std::ostringstream out;
    out << "usage: ragride [options]\n\nA ragdoll rides a vehicle through a level; every crash "
           "scores.\n\noptions:\n";
    for (auto& f : flags()) {
        std::string left = std::string(f.name) + (f.value ? std::string(" ") + f.value : "");
        out << "  " << left;
        // Fills the name column to 20 characters; with the indent and one more space, the help
        // starts at column 24. A longer name would just push its own help to the right.
        for (std::size_t pad = left.size(); pad < 20; ++pad)
            out << ' ';
        out << ' ' << f.help << '\n';
    }
    return out.str();
}

} // namespace ragride
