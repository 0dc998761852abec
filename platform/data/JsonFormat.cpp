#include "platform/data/JsonFormat.h"

namespace platform {

namespace {

// Texts that are not UTF-8 (a bad language file, a store written by another tool) are written with
// U+FFFD in place of their bad bytes rather than stop the writer.
std::string scalar(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One line, with a space after each separator, which dump() leaves out.
std::string flat(const Json& value) {
    if (!value.is_array() && !value.is_object()) return scalar(value);
    std::string out = value.is_array() ? "[" : "{";
    bool first = true;
    for (auto& [key, item] : value.items()) {
        if (!first) out += ", ";
        first = false;
        if (value.is_object()) out += scalar(Json(key)) + ": ";
        out += flat(item);
    }
    return out + (value.is_array() ? "]" : "}");
}

// Lists of numbers or of points ([x, y]) are packed several to a line, like a table of values.
bool packable(const Json& list) {
    for (auto& item : list) {
        if (item.is_object()) return false;
        if (item.is_array()) {
            for (auto& inner : item) {
                if (inner.is_array() || inner.is_object()) return false;
            }
        }
    }
    return list.is_array();
}

// `indent` is the nesting's indentation, `column` where the value starts on its line.
void format(const Json& value, std::size_t indent, std::size_t column, std::size_t width, std::string& out) {
    std::string line = flat(value);
    bool container = value.is_array() || value.is_object();
    if (!container || value.empty() || column + line.size() <= width) {
        out += line;
        return;
    }
    std::string pad(indent + 2, ' ');
    out += value.is_array() ? "[\n" : "{\n";
    if (packable(value)) {
        std::string row;
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string item = flat(value[i]) + (i + 1 < value.size() ? "," : "");
            if (!row.empty() && pad.size() + row.size() + 1 + item.size() > width) {
                out += pad + row + "\n";
                row.clear();
            }
            row += (row.empty() ? "" : " ") + item;
        }
        out += pad + row + "\n" + std::string(indent, ' ') + "]";
        return;
    }
    bool first = true;
    for (auto& [key, item] : value.items()) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        std::size_t at = indent + 2;
        if (value.is_object()) {
            std::string k = scalar(Json(key)) + ": ";
            out += k;
            at += k.size();
        }
        format(item, indent + 2, at, width, out);
    }
    out += "\n" + std::string(indent, ' ') + (value.is_array() ? "]" : "}");
}

} // namespace

std::string formatJson(const Json& value, std::size_t width) {
    std::string out;
    format(value, 0, 0, width, out);
    return out + "\n";
}

} // namespace platform
