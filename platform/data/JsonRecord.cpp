/*
 * Turns parser events into writes on a described record. readTextMembers hands a TextMembers
 * handler to nlohmann's sax_parse; key() picks the matching field, the string event that follows
 * stores into it, and any value or bracket clears the choice again. A handler that returns false
 * stops the parse, which is how a top-level value of the wrong kind is turned away.
 */
#include "platform/data/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// Follows the parse as events and keeps only the text members of the outermost object.
class TextMembers : public nlohmann::json_sax<nlohmann::json> {
public:
    TextMembers(const StructInfo& record, void* object) : record_(record), object_(object) {}

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool string(string_t& s) override {
        if (depth_ == 1 && field_) field_->type->setText(field_->address(object_), s);
        return value();
    }
    bool start_object(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        // Fields are chosen at depth 1 alone: in {"a": {"b": "x"}} the key b arrives at depth 2,
        // so a record field named b is left as it is.
        field_ = nullptr;
        if (depth_ != 1) return true;
        for (auto& f : record_.fields) {
            if (f.name == k && f.type->kind == FieldKind::String) field_ = &f;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    bool wasObject() const { return isObject_; }

private:
    bool value() {
        field_ = nullptr;
        return depth_ > 0; // a bare value at the top is not an object
    }
    bool open(bool object) {
        if (depth_ == 0) isObject_ = object;
        if (depth_ == 0 && !object) return false;
        ++depth_;
        // The key before a container may have chosen a field. Without this reset and the depth
        // test, the text in {"a": ["x"]} would land in a.
        field_ = nullptr;
        return true;
    }
    bool close() {
        --depth_;
        field_ = nullptr;
        return true;
    }

    const StructInfo& record_;
    void* object_;
    const FieldInfo* field_ = nullptr;
    int depth_ = 0;
    bool isObject_ = false;
};

} // namespace

// Fields are written while the parse runs, so a false result can leave the record partly filled:
// with {"a": "x"} and more text after it, a is set before the parse fails.
bool readTextMembers(std::string_view text, const StructInfo& record, void* object) {
    TextMembers sax(record, object);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json,
                                        /*strict=*/true);
    return ok && sax.wasObject();
}

} // namespace platform
