/*
 * Hides the JSON library behind two types: a value that owns one library node on the heap, and a
 * view that is a bare pointer to a library value. Reads go from the view through of(), which turns
 * a null pointer into a shared null, so asking a missing part for its kind, a member or a number
 * needs no check first. Changes go through the owning value and work on its node. Views own
 * nothing, so they hold only while the value they point to stays alive and in place.
 */
#include "platform/data/Json.h"

#include "platform/data/JsonNode.h"

#include <limits>
#include <ostream>

namespace platform {

using Lib = nlohmann::ordered_json;

namespace {
// Views carry void pointers because the public header does not name the library's type; the
// readers below cast back here.
const Lib& of(const void* v) {
    static const Lib null;
    return v ? *static_cast<const Lib*>(v) : null;
}
} // namespace

namespace json_detail {

JsonValue wrap(Lib value) {
    JsonValue v;
    v.node().value = std::move(value);
    return v;
}

JsonView viewOf(const Lib& value) {
    return JsonView::inPlace(&value);
}

} // namespace json_detail

bool JsonView::isNull() const {
    return of(value_).is_null();
}
bool JsonView::isBool() const {
    return of(value_).is_boolean();
}
bool JsonView::isNumber() const {
    return of(value_).is_number();
}
bool JsonView::isInteger() const {
    return of(value_).is_number_integer();
}
bool JsonView::isString() const {
    return of(value_).is_string();
}
bool JsonView::isArray() const {
    return of(value_).is_array();
}
bool JsonView::isObject() const {
    return of(value_).is_object();
}

bool JsonView::boolean(bool fallback) const {
    const Lib& v = of(value_);
    return v.is_boolean() ? v.get<bool>() : fallback;
}

long long JsonView::integer(long long fallback) const {
    const Lib& v = of(value_);
    // The library keeps the non-negative integers it parses as unsigned, so they are tested first:
    // 9223372036854775808 is one past the signed maximum and gives 9223372036854775807. A number
    // with a fraction part, even 3.0, gives the fallback.
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        constexpr auto most = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
        return u > most ? std::numeric_limits<long long>::max() : static_cast<long long>(u);
    }
    return v.is_number_integer() ? v.get<long long>() : fallback;
}

double JsonView::number(double fallback) const {
    const Lib& v = of(value_);
    return v.is_number() ? v.get<double>() : fallback;
}

std::string JsonView::string(std::string fallback) const {
    const Lib& v = of(value_);
    return v.is_string() ? v.get<std::string>() : fallback;
}

std::size_t JsonView::size() const {
    const Lib& v = of(value_);
    return v.is_array() || v.is_object() ? v.size() : 0;
}

JsonView JsonView::operator[](std::size_t index) const {
    const Lib& v = of(value_);
    if (!v.is_array() || index >= v.size()) return {};
    return json_detail::viewOf(v[index]);
}

JsonView JsonView::operator[](std::string_view key) const {
    const Lib& v = of(value_);
    if (!v.is_object()) return {};
    auto it = v.find(key);
    // A member that holds null gives a view that exists; a missing member gives one that does not,
    // though both read as null.
    return it == v.end() ? JsonView{} : json_detail::viewOf(*it);
}

bool JsonView::contains(std::string_view key) const {
    const Lib& v = of(value_);
    return v.is_object() && v.find(key) != v.end();
}

std::vector<std::pair<std::string, JsonView>> JsonView::members() const {
    std::vector<std::pair<std::string, JsonView>> out;
    const Lib& v = of(value_);
    if (!v.is_object()) return out;
    for (auto it = v.begin(); it != v.end(); ++it)
        out.emplace_back(it.key(), json_detail::viewOf(it.value()));
    return out;
}

// With the replace handler, bytes that are not UTF-8 come out as U+FFFD; the library's default
// would throw on them.
std::string JsonView::dump(int indent) const {
    return of(value_).dump(indent, ' ', false, Lib::error_handler_t::replace);
}

// A missing value equals a null one. The library keeps these objects as ordered lists, so two
// objects with the same members in another order are unequal.
bool JsonView::operator==(const JsonView& other) const {
    return of(value_) == of(other.value_);
}

JsonValue::JsonValue() : node_(std::make_unique<json_detail::Node>()) {}
JsonValue::JsonValue(bool value) : JsonValue() {
    node_->value = value;
}
JsonValue::JsonValue(int value) : JsonValue() {
    node_->value = value;
}
JsonValue::JsonValue(long value) : JsonValue() {
    node_->value = value;
}
JsonValue::JsonValue(long long value) : JsonValue() {
    node_->value = value;
}
JsonValue::JsonValue(unsigned value) : JsonValue() {
    node_->value = value;
}
JsonValue::JsonValue(unsigned long value) : JsonValue() {
    node_->value = value;
}
JsonValue::JsonValue(unsigned long long value) : JsonValue() {
    node_->value = value;
}
JsonValue::JsonValue(double value) : JsonValue() {
    node_->value = value;
}
// Widened to double, so 0.1f is kept as about 0.100000001.
JsonValue::JsonValue(float value) : JsonValue() {
    node_->value = value;
}
// A null pointer becomes an empty text, not a JSON null.
JsonValue::JsonValue(const char* value) : JsonValue() {
    node_->value = value ? value : "";
}
JsonValue::JsonValue(std::string value) : JsonValue() {
    node_->value = std::move(value);
}
JsonValue::JsonValue(std::string_view value) : JsonValue() {
    node_->value = std::string(value);
}
JsonValue::JsonValue(JsonView view) : JsonValue() {
    if (view.exists()) node_->value = *static_cast<const Lib*>(view.libraryValue());
}

JsonValue JsonValue::object() {
    return json_detail::wrap(Lib::object());
}
JsonValue JsonValue::array() {
    return json_detail::wrap(Lib::array());
}

JsonValue::JsonValue(const JsonValue& other) : node_(std::make_unique<json_detail::Node>(*other.node_)) {}
JsonValue::JsonValue(JsonValue&& other) noexcept : node_(std::move(other.node_)) {
    // A moved-from value stays a usable null.
    other.node_ = std::unique_ptr<json_detail::Node>(new (std::nothrow) json_detail::Node());
}
// Assigns into the existing node, so a view of this whole value stays valid and shows the new
// content.
JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) node_->value = other.node_->value;
    return *this;
}
// Swaps the nodes rather than freeing one: the source is left holding this value's old content,
// and views follow the node they were taken from.
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) std::swap(node_, other.node_);
    return *this;
}
JsonValue::~JsonValue() = default;

JsonView JsonValue::view() const {
    return JsonView::inPlace(&node_->value);
}

std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error) {
    // Lib::exception is the base of the library's errors, so malformed text and a number too large
    // for a double both end in an empty result.
    try {
        return json_detail::wrap(Lib::parse(text.begin(), text.end()));
    } catch (const Lib::exception& e) {
        if (error) {
            std::string what = e.what();
            // "[json.exception.parse_error.101] parse error at line 1, column 3: ..." without the tag.
            auto bracket = what.find("] ");
            *error = bracket == std::string::npos ? what : what.substr(bracket + 2);
        }
        return std::nullopt;
    }
}

// A value of another kind, not just null, is dropped and replaced by an empty object. Adding a
// member can move the others in memory, so views of members taken earlier must not be used
// afterwards.
JsonValue& JsonValue::set(std::string_view key, JsonValue value) {
    Lib& v = node_->value;
    if (!v.is_object()) v = Lib::object();
    v[std::string(key)] = std::move(value.node_->value);
    return *this;
}

JsonValue& JsonValue::push(JsonValue value) {
    Lib& v = node_->value;
    if (!v.is_array()) v = Lib::array();
    v.push_back(std::move(value.node_->value));
    return *this;
}

bool JsonValue::erase(std::string_view key) {
    Lib& v = node_->value;
    if (!v.is_object()) return false;
    auto it = v.find(key);
    if (it == v.end()) return false;
    // Later members close the gap, which keeps their order but makes views taken of them stale.
    v.erase(it);
    return true;
}

std::ostream& operator<<(std::ostream& out, JsonView value) {
    return out << value.dump();
}

void appendJsonQuoted(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        // A whole UTF-8 sequence is copied; anything else becomes the replacement character.
        std::size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        // The test for 0xE0 and above also lets 0xF5 to 0xFF through as 3, though no sequence
        // starts with them.
        if (c >= 0xF5) n = 0;
        bool ok = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (ok && n == 3) {
            auto c1 = static_cast<unsigned char>(text[i + 1]);
            ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0); // overlong, surrogates
        }
        if (ok && n == 4) {
            auto c1 = static_cast<unsigned char>(text[i + 1]);
            // Rejects overlong forms of values below U+10000, and values above U+10FFFF.
            ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        if (ok) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Only one byte is passed over, so a good character right after a bad byte is kept. A
            // cut-off sequence of 0xE2 0x82 therefore yields two replacement characters.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    out += '"';
}

std::string jsonQuoted(std::string_view text) {
    std::string out;
    appendJsonQuoted(out, text);
    return out;
}

} // namespace platform
