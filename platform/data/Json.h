// JSON for everything outside the data layer, which never sees the JSON library itself: a value that
// owns a document (built in code or read from text) and read-only views into its parts. Objects keep
// their members in the order they were set, so what is written reads as it was built.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace json_detail {
struct Node; // the library's value, only the data layer's sources know it
} // namespace json_detail

class JsonView {
public:
    JsonView() = default; // a value that is not there: it reads as null

    bool exists() const { return value_ != nullptr; }
    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isInteger() const; // a number written without a fraction or exponent
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    // The value as that kind, or `fallback` when it is of another kind or not there.
    bool boolean(bool fallback = false) const;
    long long integer(long long fallback = 0) const; // saturates beyond the range of long long
    double number(double fallback = 0) const;
    std::string string(std::string fallback = {}) const;

    // Elements of an array, members of an object (size 0 for anything else).
    std::size_t size() const;
    JsonView operator[](std::size_t index) const;
    JsonView operator[](std::string_view key) const;
    bool contains(std::string_view key) const;
    // The members of an object, in order.
    std::vector<std::pair<std::string, JsonView>> members() const;

    // The value as JSON text; indent < 0 writes one line.
    std::string dump(int indent = -1) const;

    bool operator==(const JsonView& other) const;

    // For the data layer's sources: a view of one of the library's own values.
    static JsonView inPlace(const void* libraryValue) { return JsonView(libraryValue); }
    const void* libraryValue() const { return value_; }

private:
    explicit JsonView(const void* value) : value_(value) {}
    const void* value_ = nullptr; // the library's value
};

class JsonValue {
public:
    JsonValue(); // null
    JsonValue(std::nullptr_t) : JsonValue() {}
    JsonValue(bool value);
    JsonValue(int value);
    JsonValue(long value);
    JsonValue(long long value);
    JsonValue(unsigned value);
    JsonValue(unsigned long value);
    JsonValue(unsigned long long value);
    JsonValue(double value);
    JsonValue(float value);
    JsonValue(const char* value);
    JsonValue(std::string value);
    JsonValue(std::string_view value);
    explicit JsonValue(JsonView view); // a copy of what the view shows
    static JsonValue object();
    static JsonValue array();

    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    // Reads JSON text; on bad text returns nothing and sets `error` (when given) to the reason.
    static std::optional<JsonValue> parse(std::string_view text, std::string* error = nullptr);

    JsonView view() const;
    operator JsonView() const { return view(); }

    // Building: a member of an object (added at the end, or replaced where it is), an element of an
    // array. A null value becomes an object or an array as it is first built on.
    JsonValue& set(std::string_view key, JsonValue value);
    JsonValue& push(JsonValue value);
    // Takes a member out of an object; false when there was none.
    bool erase(std::string_view key);

    // Reading, as through view().
    bool isNull() const { return view().isNull(); }
    bool isObject() const { return view().isObject(); }
    std::size_t size() const { return view().size(); }
    JsonView operator[](std::string_view key) const { return view()[key]; }
    JsonView operator[](std::size_t index) const { return view()[index]; }
    bool contains(std::string_view key) const { return view().contains(key); }
    std::string dump(int indent = -1) const { return view().dump(indent); }
    bool operator==(const JsonValue& other) const { return view() == other.view(); }

    // For the data layer's sources, which work on the library's value directly.
    json_detail::Node& node() { return *node_; }
    const json_detail::Node& node() const { return *node_; }

private:
    std::unique_ptr<json_detail::Node> node_;
};

// Writes the value as one line of JSON (for messages and test output).
std::ostream& operator<<(std::ostream& out, JsonView value);

// `text` as a JSON string with its quotes, escaped as the format asks; bytes that are not UTF-8 are
// written as U+FFFD.
std::string jsonQuoted(std::string_view text);
void appendJsonQuoted(std::string& out, std::string_view text);

} // namespace platform
