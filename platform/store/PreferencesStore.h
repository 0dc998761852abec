// The persistent key-value preferences store: typed int, float and string values under text keys,
// kept in a SQLite file. Every write is durable when the call returns. A damaged or foreign file is
// moved aside with a log line and the store starts empty, as on a fresh install.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Log;

class PreferencesStore {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
        bool operator==(const Entry&) const = default;
    };

    // Opens or creates the store at `path`; ":memory:" keeps it in memory only. Never fails: when the
    // file cannot be used it is moved aside, and when even a fresh file cannot be made the store lives
    // in memory for this run (both with a log line).
    PreferencesStore(const std::string& path, Log& log);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    bool hasKey(std::string_view key) const;
    // An absent key, or one stored with another type, reads as 0, 0.0 or "".
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // False, with an error line, when the file refused the write.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool set(std::string_view key, const Value& value);
    // Stores every entry in one transaction: all of them or, when the file refuses any, none (with an
    // error line). Returns whether they were stored. For values that only make sense together, such
    // as a purchase and the total it was paid from.
    bool setAll(const std::vector<Entry>& values);
    void deleteAll();

    // Every entry, sorted by key.
    std::vector<Entry> entries() const;
    const std::string& path() const { return path_; }
    bool inMemory() const { return path_ == ":memory:"; }

private:
    bool openFile(const std::string& path);
    void close();
    void moveAside(const std::string& why);
    bool read(std::string_view key, int kind, Value& out) const;
    bool write(std::string_view key, const Value& value);

    std::string path_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

} // namespace platform
