// The persistent key-value preferences store: typed int, float and string values under text keys,
// kept in a SQLite file. Every write is durable when the call returns. A store file of ours that is
// damaged is moved aside with a log line and the store starts empty, as on a fresh install; anything
// else at the path (a folder, a device, another program's database) is refused and left alone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
    // Where the path came from, which decides what an unrecognisable file there is.
    enum class Origin {
        Named, // a path the player named: only a file that is plainly ours may be moved aside
        Own,   // the game's own file in its data folder: nobody else writes there, so it is damage
    };

    // Opens or creates the store at `path`; ":memory:" keeps it in memory only. Never fails: a path
    // that cannot hold the store is refused (see refusal()), a read-only file is read into memory, and
    // when not even a fresh file can be made the store lives in memory for this run (with a log line).
    PreferencesStore(const std::string& path, Log& log, Origin origin = Origin::Named);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    bool hasKey(std::string_view key) const;
    // An absent key reads as 0, 0.0 or "". A number reads as the number whichever of the two number
    // types asks (a float as int is rounded to the nearest whole number that an int holds); a text
    // read as a number, or a number read as a text, gives the default. Bytes of a stored text that
    // are not UTF-8 read as U+FFFD.
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // False, with an error line, when the value was not stored: a key or text that is not UTF-8, a
    // float that is not finite, or a file that refuses the write.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool set(std::string_view key, const Value& value);
    // Stores every entry in one transaction: all of them or, when the file refuses any, none (with an
    // error line). Returns whether they were stored. For values that only make sense together, such
    // as a purchase and the total it was paid from.
    bool setAll(const std::vector<Entry>& values);
    void deleteAll();

    // Every entry, sorted by key: a list the store keeps and brings up to date with each of its own
    // writes, so that asking (the state checks of a recording do, every few seconds) reads no file.
    // Valid until the next write; another connection's writes to the same file are not in it.
    // Reads are answered from this list too while the file shows that nobody else has written to it
    // since (they then read the file, and see those writes).
    const std::vector<Entry>& entries() const;
    const std::string& path() const { return path_; }
    // The values live in memory only: asked for, refused, read-only or no file could be made.
    bool inMemory() const { return !onFile_; }
    // Why the path cannot hold the store, as one line naming it ("... is a folder"); "" when it does.
    // A refused path is never written; the store keeps this run's values in memory. The store does
    // not log it: the caller says it, once.
    const std::string& refusal() const { return refusal_; }
    // The file could be read but not written: its values are played with, and nothing is saved.
    bool readOnly() const { return readOnly_; }

private:
    struct Connection;
    enum class Verdict;

    void open();
    bool openFresh();
    void openMemory();
    void openReadOnlyCopy(sqlite3* file);
    Verdict classify(sqlite3* db, std::string& reason) const;
    bool prepare();
    void moveAside(const std::string& why);
    void refuse(std::string why);
    // A step that failed with damage (corruption found in use): the file is moved aside and the store
    // starts again on a fresh one. Returns whether it did.
    bool recoverFrom(int code, const std::string& doing) const;
    bool read(std::string_view key, Value& out) const;
    // Answers a read from the kept entries when they are what the file holds; false when it cannot.
    bool readKept(std::string_view key, Value& out, bool& found) const;
    // The file's change counter, which every committed write of any connection moves on; 0 for a store
    // in memory, which nobody else can write. None when the file cannot tell (no header yet, or a
    // journal that leaves the counter alone).
    std::optional<std::uint32_t> changeCounter() const;
    bool write(std::string_view key, const Value& value);
    // The kept entries: listed from the file when stale, else changed as a write changed the file.
    void listEntries() const;
    void keepWritten(std::string_view key, const Value& value);
    // After a commit of ours: the kept entries still hold what the file does when the counter was
    // theirs before it and moved by this one commit alone.
    void followCounter(std::optional<std::uint32_t> before);

    std::string path_;
    Log& log_;
    Origin origin_;
    std::string refusal_;
    bool readOnly_ = false;
    bool onFile_ = false;   // the connection is the file at path_
    bool together_ = false; // inside setAll's transaction
    // Reads can find damage, so even they may have to start the connection again.
    mutable std::unique_ptr<Connection> db_;
    // What listing the file gives, as of the last write. Stale after a new connection or a rolled
    // back transaction; `keptFollows_` says whether a write can be put in without listing again
    // (not when the file's keys needed mending when read, as another writer's bad bytes do).
    mutable std::vector<Entry> kept_;
    mutable bool keptStale_ = true;
    mutable bool keptFollows_ = false;
    mutable std::uint64_t keptFrom_ = 0; // the serial of the connection it was listed from
    // The change counter the file had when the kept entries were last known to be what it holds.
    mutable std::optional<std::uint32_t> keptCounter_;
};

} // namespace platform
