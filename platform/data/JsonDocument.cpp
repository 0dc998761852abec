/*
 * Loads JSON text and turns a JSON pointer back into the line and column it stands for. Loading
 * parses the text with the library first and then walks it again for repeated keys and too deep
 * nesting; that walk makes no syntax checks, so it may run only on text that parsed. The text is
 * kept beside the parsed tree and supplies the positions: each later problem starts a fresh walk
 * from the first byte towards its pointer. Bad input is added to the caller's list of problems
 * rather than thrown.
 */
#include "platform/data/JsonDocument.h"

#include "platform/data/JsonNode.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

namespace platform {

// Escapes the key so that pointerTokens can split at each slash and still get it back: "a/b" under
// "/x" becomes "/x/a~1b", and "~" becomes "~0" so that it is not taken for an escape.
std::string pointerChild(const std::string& pointer, std::string_view key) {
    std::string out = pointer;
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string pointerChild(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

namespace {

struct Duplicate {
    std::string key;
    int line, column;
};

// A walk over text that is known to be valid JSON. On load it checks what the parser does not:
// objects that repeat a key (the parser silently keeps the last, which would hide a mistake) and
// nesting deeper than the readers' recursion should go. When a problem is reported it finds where the
// value at a JSON Pointer starts; nothing is recorded for the values that never have a problem.
class Walker {
public:
    // Keeps a reference, so the text must outlive the walker. The position only moves forward, so
    // each check or find needs a new walker.
    explicit Walker(const std::string& text) : text_(text) {}

    // The root has depth 0, so a value at depth 201 stops the walk.
    static constexpr int kMaxDepth = 200;

    // False when the text nests too deep.
    bool check(std::vector<Duplicate>& duplicates) {
        duplicates_ = &duplicates;
        // The exception leaves value() from whatever depth it has reached, so the recursion has no
        // result to pass up; duplicates found before it stay in the list.
        try {
            skipSpace();
            value(0);
            return true;
        } catch (const TooDeep&) {
            return false;
        }
    }

    // Line and column of the deepest value on the way to `tokens` (the root at worst).
    std::pair<int, int> find(const std::vector<std::string>& tokens) {
        skipSpace();
        std::pair<int, int> at{line_, column()};
        for (const std::string& token : tokens) {
            char c = peek();
            if (c == '{') {
                if (!enterMember(token)) break;
            } else if (c == '[') {
                if (!enterElement(token)) break;
            } else {
                break;
            }
            // Moves on only after a token was entered, so when "/Level/mass" names a missing
            // member the answer is where the value of Level starts.
            at = {line_, column()};
        }
        return at;
    }

private:
    struct TooDeep {};

    // Expects to stand on the first character of a value and stops just after its last, which is
    // what lets the caller look for a comma or a closing bracket next.
    void value(int depth) {
        if (depth > kMaxDepth) throw TooDeep{};
        char c = peek();
        if (c == '{') {
            advance();
            std::vector<std::string> seen;
            skipSpace();
            if (peek() == '}') {
                advance();
                return;
            }
            while (pos_ < text_.size()) {
                skipSpace();
                int keyLine = line_, keyColumn = column();
                std::string key = string();
                if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                    duplicates_->push_back({key, keyLine, keyColumn});
                } else {
                    seen.push_back(std::move(key));
                }
                skipSpace();
                advance(); // ':'
                skipSpace();
                value(depth + 1);
                skipSpace();
                if (peek() == ',') {
                    advance();
                    continue;
                }
                advance(); // '}'
                return;
            }
        } else if (c == '[') {
            advance();
            skipSpace();
            if (peek() == ']') {
                advance();
                return;
            }
            while (pos_ < text_.size()) {
                skipSpace();
                value(depth + 1);
                skipSpace();
                if (peek() == ',') {
                    advance();
                    continue;
                }
                advance(); // ']'
                return;
            }
        } else if (c == '"') {
            skipString();
        } else {
            while (pos_ < text_.size() && !isDelimiter(peek()))
                advance();
        }
    }

    // Inside an object, moves to the value of `key`; false (left anywhere) when there is none.
    bool enterMember(const std::string& key) {
        advance(); // '{'
        skipSpace();
        if (peek() == '}') return false;
        while (pos_ < text_.size()) {
            skipSpace();
            std::string name = string();
            skipSpace();
            advance(); // ':'
            skipSpace();
            if (name == key) return true;
            skipValue();
            skipSpace();
            if (peek() != ',') return false;
            advance();
        }
        return false;
    }

    bool enterElement(const std::string& token) {
        std::size_t index = 0;
        // Builds the index digit by digit: "12" gives 1, then 1 * 10 + 2 = 12. A token with any
        // other character cannot name an element.
        for (char c : token) {
            if (c < '0' || c > '9') return false;
            index = index * 10 + static_cast<std::size_t>(c - '0');
        }
        advance(); // '['
        skipSpace();
        if (peek() == ']') return false;
        for (std::size_t i = 0; pos_ < text_.size(); ++i) {
            skipSpace();
            if (i == index) return true;
            skipValue();
            skipSpace();
            if (peek() != ',') return false;
            advance();
        }
        return false;
    }

    void skipValue() {
        char c = peek();
        if (c == '"') {
            skipString();
        } else if (c == '{' || c == '[') {
            // Strings may hold brackets; count only those outside them.
            int open = 0;
            // The first pass meets the opening bracket and raises open to 1, so the test has to
            // come at the end; continue goes to that test too. Both kinds of bracket share one
            // count, which works because the text is known to nest properly.
            do {
                char d = peek();
                if (d == '"') {
                    skipString();
                    continue;
                }
                if (d == '{' || d == '[') ++open;
                if (d == '}' || d == ']') --open;
                advance();
            } while (open > 0 && pos_ < text_.size());
        } else {
            while (pos_ < text_.size() && !isDelimiter(peek()))
                advance();
        }
    }

    void skipString() {
        advance(); // opening quote
        bool escaped = false;
        while (pos_ < text_.size()) {
            char c = peek();
            advance();
            // The character after a backslash never ends the string. In "a\\" the second backslash
            // clears the flag, so the quote after it does.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                break;
            }
        }
    }

    // Expects to stand on the opening quote. Without a backslash the key is simply the bytes
    // between the quotes; otherwise the parser resolves the escapes, and raw still has its quotes
    // so that it is a JSON text by itself.
    std::string string() {
        std::size_t start = pos_;
        skipString();
        std::string raw = text_.substr(start, pos_ - start);
        if (raw.find('\\') == std::string::npos) return raw.substr(1, raw.size() - 2);
        return Json::parse(raw).get<std::string>();
    }

    static bool isDelimiter(char c) {
        return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\n' || c == '\t' || c == '\r';
    }
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    // Each move of pos_ goes through here, which keeps line_ and lineStart_ in step with it; a
    // jump made elsewhere could pass a newline uncounted and give wrong places.
    void advance() {
        if (pos_ >= text_.size()) return;
        if (text_[pos_] == '\n') {
            ++line_;
            lineStart_ = pos_ + 1;
        }
        ++pos_;
    }
    void skipSpace() {
        while (pos_ < text_.size() && (peek() == ' ' || peek() == '\n' || peek() == '\t' || peek() == '\r'))
            advance();
    }
    int column() const {
        // Columns count characters, not bytes, so that editors agree on non-ASCII names.
        int col = 1;
        for (std::size_t i = lineStart_; i < pos_; ++i) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing.
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++col;
        }
        return col;
    }

    const std::string& text_;
    std::vector<Duplicate>* duplicates_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
};

// The unescaped reference tokens of a JSON Pointer ("/a~1b/0" is "a/b", "0").
std::vector<std::string> pointerTokens(const std::string& pointer) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < pointer.size() && pointer[i] == '/') {
        std::size_t next = pointer.find('/', i + 1);
        std::string raw = pointer.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
        std::string token;
        for (std::size_t k = 0; k < raw.size(); ++k) {
            // Both escapes are resolved in one pass, so "~01" gives "~1"; replacing one kind after
            // the other could turn it into "/".
            if (raw[k] == '~' && k + 1 < raw.size()) {
                token += raw[k + 1] == '1' ? '/' : '~';
                ++k;
            } else {
                token += raw[k];
            }
        }
        tokens.push_back(std::move(token));
        if (next == std::string::npos) break;
        i = next;
    }
    return tokens;
}

// The parser's message reads "[json.exception.parse_error.101] parse error at line 3, column 1: ...".
Problem parseProblem(const std::string& file, const std::string& what) {
    Problem p;
    p.file = file;
    std::string message = what;
    if (auto at = what.find("at line "); at != std::string::npos) {
        // Skips the 8 characters of "at line ", then reads 3, the comma, the word column and 1
        // from "3, column 1: ...". The message is cut only when all four were read.
        std::istringstream in(what.substr(at + 8));
        char comma = 0;
        std::string word;
        if (in >> p.line >> comma >> word >> p.column) {
            if (auto colon = what.find(": ", at); colon != std::string::npos)
                message = what.substr(colon + 2);
        }
    } else if (auto bracket = what.find("] "); bracket != std::string::npos) {
        message = what.substr(bracket + 2);
    }
    p.message = "bad JSON: " + message;
    return p;
}

// Reads the text again with nothing kept, to find where the parser gave up on a value it could not
// hold (a number too big for a double). The parser's message for that names no place.
class StopFinder : public nlohmann::json_sax<Json> {
public:
    std::size_t end = 0; // the byte after the value
    std::string token;   // the value as written

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception&) override {
        end = position;
        token = lastToken;
        return false;
    }
};

// Line and column (in characters, as editors count) of a byte of `text`.
void placeOf(const std::string& text, std::size_t at, int& line, int& column) {
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
}

Problem valueProblem(const std::string& file, const std::string& text) {
    StopFinder finder;
    Json::sax_parse(text, &finder);
    Problem p;
    p.file = file;
    std::string shown = finder.token.size() > 40 ? finder.token.substr(0, 37) + "..." : finder.token;
    // The finder gives the end of the number, so its start lies its own length further back: an
    // end of 8 with "1e999" gives 3. The guard keeps the unsigned subtraction from wrapping.
    placeOf(text, finder.end >= finder.token.size() ? finder.end - finder.token.size() : 0, p.line, p.column);
    p.message = "bad JSON: the number " + shown + " is too large";
    return p;
}

} // namespace

JsonDocument::JsonDocument(const std::filesystem::path& path, std::string displayName, Problems& problems)
    : name_(std::move(displayName)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(Problem{name_, 0, 0, "", "", "cannot be read"});
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text_ = buffer.str();
    parse(problems);
}

JsonDocument JsonDocument::fromText(std::string text, std::string displayName, Problems& problems) {
    JsonDocument doc;
    doc.name_ = std::move(displayName);
    doc.text_ = std::move(text);
    doc.parse(problems);
    return doc;
}

void JsonDocument::parse(Problems& problems) {
    try {
        // The walk below relies on valid syntax, so parsing comes first and a failure returns
        // before it.
        json_detail::lib(root_) = Json::parse(text_);
    } catch (const Json::parse_error& e) {
        problems.push_back(parseProblem(name_, e.what()));
        return;
    } catch (const Json::out_of_range&) {
        problems.push_back(valueProblem(name_, text_));
        return;
    }
    std::vector<Duplicate> duplicates;
    // A text that nests too deep is reported once, without a line, and duplicates met on the way
    // are not listed.
    if (!Walker(text_).check(duplicates)) {
        problems.push_back(
            Problem{name_, 0, 0, "", "",
                    "nests lists and objects more than " + std::to_string(Walker::kMaxDepth) + " deep"});
        return;
    }
    // Reached only when the text parsed and kept within the depth limit; repeated keys make it
    // false although root_ already holds the parsed tree.
    ok_ = duplicates.empty();
    for (auto& d : duplicates) {
        problems.push_back(Problem{name_, d.line, d.column, "", "",
                                   "the key \"" + d.key + "\" appears more than once in the same object"});
    }
}

Problem JsonDocument::problem(const std::string& pointer, std::string object, std::string field,
                              std::string message) const {
    // Without text, as when the file could not be read, line and column stay 0.
    Problem p{name_, 0, 0, std::move(object), std::move(field), std::move(message)};
    // A value that is missing (a required key left out) is reported at the object that lacks it.
    if (!text_.empty()) std::tie(p.line, p.column) = Walker(text_).find(pointerTokens(pointer));
    return p;
}

} // namespace platform
