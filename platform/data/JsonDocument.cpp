#include "platform/data/JsonDocument.h"

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace platform {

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
    std::string pointer, key;
    int line, column;
};

// Walks text that is known to be valid JSON and records where every value starts, and which objects
// repeat a key (the parser silently keeps the last, which would hide a mistake).
class Locator {
public:
    Locator(const std::string& text, std::unordered_map<std::string, std::pair<int, int>>& out,
            std::vector<Duplicate>& duplicates)
        : text_(text), out_(out), duplicates_(duplicates) {}

    // False when the text nests deeper than any data file needs; the walk (and the readers after
    // it) recurse, and a runaway file must not exhaust the stack.
    bool run() {
        try {
            skipSpace();
            value("", 0);
            return true;
        } catch (const TooDeep&) {
            return false;
        }
    }

    static constexpr int kMaxDepth = 200;

private:
    struct TooDeep {};

    void value(const std::string& pointer, int depth) {
        if (depth > kMaxDepth) throw TooDeep{};
        out_[pointer] = {line_, column()};
        char c = peek();
        if (c == '{') {
            advance();
            std::set<std::string> seen;
            skipSpace();
            if (peek() == '}') {
                advance();
                return;
            }
            while (pos_ < text_.size()) {
                skipSpace();
                int keyLine = line_, keyColumn = column();
                std::string key = string();
                if (!seen.insert(key).second)
                    duplicates_.push_back({pointerChild(pointer, key), key, keyLine, keyColumn});
                skipSpace();
                advance(); // ':'
                skipSpace();
                value(pointerChild(pointer, key), depth + 1);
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
            for (std::size_t i = 0; pos_ < text_.size(); ++i) {
                skipSpace();
                value(pointerChild(pointer, i), depth + 1);
                skipSpace();
                if (peek() == ',') {
                    advance();
                    continue;
                }
                advance(); // ']'
                return;
            }
        } else if (c == '"') {
            string();
        } else {
            while (pos_ < text_.size() && !isDelimiter(peek()))
                advance();
        }
    }

    std::string string() {
        std::size_t start = pos_;
        advance(); // opening quote
        bool escaped = false;
        while (pos_ < text_.size()) {
            char c = peek();
            advance();
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                break;
            }
        }
        std::string raw = text_.substr(start, pos_ - start);
        if (raw.find('\\') == std::string::npos) return raw.substr(1, raw.size() - 2);
        return Json::parse(raw).get<std::string>();
    }

    static bool isDelimiter(char c) {
        return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\n' || c == '\t' || c == '\r';
    }
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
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
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++col;
        }
        return col;
    }

    const std::string& text_;
    std::unordered_map<std::string, std::pair<int, int>>& out_;
    std::vector<Duplicate>& duplicates_;
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
};

// The parser's message reads "[json.exception.parse_error.101] parse error at line 3, column 1: ...".
Problem parseProblem(const std::string& file, const std::string& what) {
    Problem p;
    p.file = file;
    std::string message = what;
    if (auto at = what.find("at line "); at != std::string::npos) {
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
        root_ = Json::parse(text_);
    } catch (const Json::parse_error& e) {
        problems.push_back(parseProblem(name_, e.what()));
        return;
    }
    std::unordered_map<std::string, std::pair<int, int>> found;
    std::vector<Duplicate> duplicates;
    if (!Locator(text_, found, duplicates).run()) {
        problems.push_back(
            Problem{name_, 0, 0, "", "",
                    "nests lists and objects more than " + std::to_string(Locator::kMaxDepth) + " deep"});
        return;
    }
    positions_.reserve(found.size());
    for (auto& [pointer, at] : found)
        positions_.emplace(pointer, Position{at.first, at.second});
    text_.clear();
    text_.shrink_to_fit();
    ok_ = duplicates.empty();
    for (auto& d : duplicates) {
        problems.push_back(Problem{name_, d.line, d.column, "", "",
                                   "the key \"" + d.key + "\" appears more than once in the same object"});
    }
}

Problem JsonDocument::problem(const std::string& pointer, std::string object, std::string field,
                              std::string message) const {
    Problem p{name_, 0, 0, std::move(object), std::move(field), std::move(message)};
    // A value that is missing (a required key left out) is reported at the object that lacks it.
    std::string at = pointer;
    while (true) {
        if (auto it = positions_.find(at); it != positions_.end()) {
            p.line = it->second.line;
            p.column = it->second.column;
            break;
        }
        if (at.empty()) break;
        at = at.substr(0, at.rfind('/'));
    }
    return p;
}

} // namespace platform
