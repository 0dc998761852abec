// Plain values as the data files write them (numbers, whole numbers, vectors, colours, curve keys),
// read from JSON without reporting anything, and the wording problems about values share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/JsonNode.h"

namespace platform {

// How a value looks in a message: texts quoted, containers by kind, long things cut short.
std::string shownValue(const Json& value);
// "expected <what>, got <the value>".
std::string expectedValue(const std::string& what, const Json& value);
// "\"a\", \"b\" or \"c\"".
std::string quotedList(const std::vector<std::string>& names);

// A finite number within float range.
bool readFloat(const Json& value, float& out);
// A whole number within int range; 3.0 counts, 3.5 does not.
bool readInt(const Json& value, int& out);
// [x, y], [x, y, z] or {"x": .., "y": .., "z": ..}, with between `least` and `most` numbers; the
// numbers not given keep what `out` holds.
bool readNumbers(const Json& value, std::size_t least, std::size_t most, float* out);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels from 0 to 1.
bool readColor(const Json& value, Color& out);
// [time, value] (a straight segment follows), [time, value, in, out] (a smooth segment with those
// slopes), or {"time", "value", "in", "out", "segment": "smooth" | "linear"}; `why` says what is
// wrong otherwise.
bool readCurveKey(const Json& value, CurveKey& key, std::string& why);

} // namespace platform
