/*
 * Converts single JSON values into floats, ints, vectors, colours and curve keys, and builds the
 * phrases that describe a value which does not fit. The readers return false instead of throwing
 * on a wrong kind or range, and leave the reporting to their caller; readCurveKey also fills in a
 * reason. readFloat is the common gate: vectors, colour channels and curve numbers go through it,
 * so its range rule holds for them too. Readers of several numbers write as they go, so after a
 * failure the output may be partly changed.
 */
#include "platform/data/JsonValues.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/data/Suggest.h"

namespace platform {

std::string shownValue(const Json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list of " + std::to_string(value.size());
    std::string text = value.dump();
    // 37 characters plus the three dots make 40, so a shortened text is no longer than the longest
    // one shown whole.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string expectedValue(const std::string& what, const Json& value) {
    return "expected " + what + ", got " + shownValue(value);
}

bool readFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    double d = value.get<double>();
    // Checked as a double, before the cast: 1e39 is a fine double but lies beyond float's range,
    // and converting it would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool readInt(const Json& value, int& out) {
    if (value.is_number_integer()) {
        // Unsigned values are compared in their own type. Read as a signed 64-bit number,
        // 18446744073709551615 would come out as -1 and pass the range test.
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // 3.0 equals its floor and passes, 3.5 does not. NaN fails the first test because it
        // differs from everything, and infinity fails the range tests, so the cast below sees only
        // values an int can hold.
        if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// `out` needs room for `most` floats. For an object, `most` may be at most 3, the length of
// `names`; readCurveKey passes 4, but only once it knows the value is an array.
bool readNumbers(const Json& value, std::size_t least, std::size_t most, float* out) {
    static const char* const names[] = {"x", "y", "z"};
    if (value.is_array()) {
        if (value.size() < least || value.size() > most) return false;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!readFloat(value[i], out[i])) return false;
        }
        return true;
    }
    if (value.is_object()) {
        std::size_t found = 0;
        for (auto& [key, v] : value.items()) {
            std::size_t i = 0;
            while (i < most && key != names[i])
                ++i;
            // Reaching `most` means the key is not among the allowed names: with `most` at 2, "z"
            // is refused.
            if (i == most || !readFloat(v, out[i])) return false;
            ++found;
        }
        return found >= least;
    }
    return false;
}

bool readColor(const Json& value, Color& out) {
    if (value.is_string()) return Color::fromHex(value.get_ref<const std::string&>().c_str(), out);
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
    // Alpha starts at 1, so a list of three channels gives an opaque colour.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!readFloat(value[i], c[i])) return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool readCurveKey(const Json& value, CurveKey& key, std::string& why) {
    if (value.is_array()) {
        float n[4] = {0, 0, 0, 0};
        // The size is tested first because readNumbers alone would let three numbers through, and
        // a key with one slope has no meaning here.
        if ((value.size() != 2 && value.size() != 4) || !readNumbers(value, value.size(), 4, n)) {
            why = "a key is [time, value] or [time, value, in, out]";
            return false;
        }
        // [0.5, 2] becomes time 0.5, value 2, zero tangents and a linear segment; a list of four
        // is smooth.
        key = {n[0], n[1], n[2], n[3], value.size() == 2 ? CurveSegment::Linear : CurveSegment::Smooth};
        return true;
    }
    if (!value.is_object()) {
        why = "a key is [time, value], [time, value, in, out] or an object";
        return false;
    }
    // Only time and value are required. Tangents and segment that the object leaves out keep what
    // the caller's `key` already held.
    bool hasTime = false, hasValue = false;
    for (auto& [k, v] : value.items()) {
        if (k == "segment") {
            // Comparing a JSON value that is not text with a text is simply false, so a number
            // here ends up in the error branch.
            if (v == "smooth") {
                key.segment = CurveSegment::Smooth;
            } else if (v == "linear") {
                key.segment = CurveSegment::Linear;
            } else {
                why = "segment " + expectedValue("\"smooth\" or \"linear\"", v);
                return false;
            }
            continue;
        }
        float* slot = k == "time"    ? &key.time
                      : k == "value" ? &key.value
                      : k == "in"    ? &key.inTangent
                      : k == "out"   ? &key.outTangent
                                     : nullptr;
        if (!slot) {
            why = "a key has no \"" + k + "\"" + didYouMean(k, {"time", "value", "in", "out", "segment"});
            return false;
        }
        if (!readFloat(v, *slot)) {
            why = k + " " + expectedValue("a number", v);
            return false;
        }
        hasTime |= k == "time";
        hasValue |= k == "value";
    }
    if (!hasTime || !hasValue) {
        why = "a key needs a time and a value";
        return false;
    }
    return true;
}

std::string quotedList(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three names give "a", "b" or "c"; two give "a" or "b", since the last one is always
        // joined with "or".
        if (i) out += i + 1 == names.size() ? " or " : ", ";
        out += "\"" + names[i] + "\"";
    }
    return out;
}

} // namespace platform
