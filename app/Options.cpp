#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

namespace ragride {

namespace {

struct Flag {
    const char* name;
    const char* value; // nullptr: the flag takes no value
    const char* help;
    std::function<std::string(Options&, const std::string&)> apply; // returns an error or ""
};

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::string needCount(const std::string& flag, const std::string& text, long& out) {
    if (!parseNumber(text, out) || out < 0)
        return flag + " wants a whole number of 0 or more, not '" + text + "'";
    return "";
}

std::string needPath(const char* flag, const std::string& v, std::string& out,
                     const char* what = "a file path") {
    if (v.empty()) return std::string(flag) + " wants " + what;
    out = v;
    return "";
}

// KEY=VALUE, the value typed by "int:", "float:" or "str:" before it (int without one).
std::string parsePreference(const std::string& text, Preference& out) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return "--pref wants KEY=VALUE (such as curLevel=2, sliderSlowMo=float:1.2 or SLanguageL=str:EN), "
               "not '" +
               text + "'";
    out.key = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    auto typed = [&](const char* prefix) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (value.compare(0, n, prefix) != 0) return false;
        value.erase(0, n);
        return true;
    };
    if (typed("str:")) {
        out.value = value;
    } else if (typed("float:")) {
        float f = 0;
        if (!parseNumber(value, f) || !std::isfinite(f))
            return "--pref " + out.key + " wants a number after float:, not '" + value + "'";
        out.value = f;
    } else {
        typed("int:");
        int i = 0;
        if (!parseNumber(value, i))
            return "--pref " + out.key + " wants a whole number, not '" + value + "' (write float:" + value +
                   " or str:" + value + " for another type)";
        out.value = i;
    }
    return "";
}

// Flags that cannot go together, checked once all are read.
std::string checkCombinations(const Options& o) {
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
    if (o.sweep) {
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
    static const std::vector<Flag> table = {
        {"--help", nullptr, "show this help and exit",
         [](Options& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
        {"--version", nullptr, "show the version and exit",
         [](Options& o, const std::string&) {
             o.version = true;
             return std::string();
         }},
        {"--headless", nullptr, "no window and no audio device; fixed frame time of 1/60 s",
         [](Options& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", "N", "stop after N frames",
         [](Options& o, const std::string& v) {
             long n = 0;
             std::string err = needCount("--frames", v, n);
             if (err.empty()) o.frames = n;
             return err;
         }},
        {"--seconds", "S", "stop after S seconds of game time",
         [](Options& o, const std::string& v) {
             double s = 0;
             if (!parseNumber(v, s) || !std::isfinite(s) || s < 0)
                 return "--seconds wants a number of 0 or more, not '" + v + "'";
             o.seconds = s;
             return std::string();
         }},
        {"--scene", "N", "start in scene N (0 launch, 1 menu, 2 game; default 0)",
         [](Options& o, const std::string& v) {
             long n = 0;
             std::string err = needCount("--scene", v, n);
             if (err.empty()) o.scene = static_cast<int>(n);
             return err;
         }},
        {"--prefs", "PATH", "use the preferences file at PATH",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--prefs wants a file path");
             o.prefsPath = v;
             return std::string();
         }},
        {"--check-assets", nullptr, "read every scene and template file, list every problem, exit 1 if any",
         [](Options& o, const std::string&) {
             o.checkAssets = true;
             return std::string();
         }},
        {"--list-types", nullptr, "list the component types files may use, with fields and operations",
         [](Options& o, const std::string&) {
             o.listTypes = true;
             return std::string();
         }},
        {"--assets", "DIR", "load the game's files from DIR",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--assets wants a folder");
             o.assetsDir = v;
             return std::string();
         }},
        {"--offline", nullptr, "play as without a network: nothing is downloaded",
         [](Options& o, const std::string&) {
             o.offline = true;
             return std::string();
         }},
        {"--autopilot", nullptr, "drive by itself: gas from the start, the turn button when stuck",
         [](Options& o, const std::string&) {
             o.autopilot = true;
             return std::string();
         }},
        {"--level", "N", "play level N (stored as the chosen level before the start)",
         [](Options& o, const std::string& v) {
             long n = 0;
             std::string err = needCount("--level", v, n);
             if (err.empty()) o.level = static_cast<int>(n);
             return err;
         }},
        {"--vehicle", "N", "drive vehicle N (stored as the chosen vehicle before the start)",
         [](Options& o, const std::string& v) {
             long n = 0;
             std::string err = needCount("--vehicle", v, n);
             if (err.empty()) o.vehicle = static_cast<int>(n);
             return err;
         }},
        {"--sweep", nullptr,
         "play every level with every vehicle on autopilot, print a table; --level, --vehicle pick",
         [](Options& o, const std::string&) {
             o.sweep = true;
             return std::string();
         }},
        {"--jobs", "N", "play N runs of a sweep at once (default: up to 4, one per processor)",
         [](Options& o, const std::string& v) {
             long n = 0;
             if (!parseNumber(v, n) || n < 1 || n > 64)
                 return "--jobs wants a whole number from 1 to 64, not '" + v + "'";
             o.jobs = static_cast<int>(n);
             return std::string();
         }},
        {"--summary", "FILE", "write a JSON summary of the run to FILE",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--summary wants a file path");
             o.summaryPath = v;
             return std::string();
         }},
        {"--seed", "N", "seed the game's random numbers with N",
         [](Options& o, const std::string& v) {
             unsigned n = 0;
             if (!parseNumber(v, n)) return "--seed wants a whole number of 0 or more, not '" + v + "'";
             o.seed = n;
             return std::string();
         }},
        {"--screenshot", "FILE", "save a PNG of the last frame to FILE",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--screenshot wants a file path");
             o.screenshotPath = v;
             return std::string();
         }},
        {"--sandbox", nullptr, "play the built-in sandbox (ground, a falling figure, the controls) instead",
         [](Options& o, const std::string&) {
             o.sandbox = true;
             return std::string();
         }},
        {"--font", "FILE", "draw texts in the font FILE (TrueType) instead of DejaVu Sans",
         [](Options& o, const std::string& v) {
             if (v.empty()) return std::string("--font wants a font file");
             o.fontPath = v;
             return std::string();
         }},
        {"--record", "FILE", "record the run (input, frame times, seed, preferences) to FILE",
         [](Options& o, const std::string& v) { return needPath("--record", v, o.recordPath); }},
        {"--replay", "FILE", "play the recording FILE back exactly, on a copy of its preferences",
         [](Options& o, const std::string& v) { return needPath("--replay", v, o.replayPath); }},
        {"--input", "FILE", "take the input from the script FILE (the recording's format)",
         [](Options& o, const std::string& v) { return needPath("--input", v, o.inputPath); }},
        {"--pref", "KEY=VALUE", "store KEY before the start (int:, float: or str: before VALUE; repeatable)",
         [](Options& o, const std::string& v) {
             Preference p;
             std::string err = parsePreference(v, p);
             if (err.empty()) o.preferences.push_back(std::move(p));
             return err;
         }},
        {"--dump", "FILE", "write every object and component of the scene to FILE (JSON) at the end",
         [](Options& o, const std::string& v) { return needPath("--dump", v, o.dumpPath); }},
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
            result.error = "unknown option '" + args[i] + "' (see --help)";
            return result;
        }
        if (flag->value) {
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
        for (std::size_t pad = left.size(); pad < 20; ++pad)
            out << ' ';
        out << ' ' << f.help << '\n';
    }
    return out.str();
}

} // namespace ragride
