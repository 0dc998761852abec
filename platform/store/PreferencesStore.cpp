#include "platform/store/PreferencesStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace {

// The kinds as stored in the file; never renumber them.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr int kFormatVersion = 1;

int kindOf(const PreferencesStore::Value& v) {
    if (std::holds_alternative<int>(v)) return kInt;
    if (std::holds_alternative<float>(v)) return kFloat;
    return kString;
}

std::string stamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

PreferencesStore::PreferencesStore(const std::string& path, Log& log) : path_(path), log_(log) {
    if (openFile(path)) return;
    if (path != ":memory:") {
        moveAside(db_ ? sqlite3_errmsg(db_) : "cannot open");
        close();
        if (openFile(path)) return;
        close();
        log_.error("preferences: cannot create " + path + "; keeping this run's preferences in memory");
    }
    path_ = ":memory:";
    openFile(path_);
}

PreferencesStore::~PreferencesStore() {
    close();
}

bool PreferencesStore::openFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    // The rollback journal with full syncs: a write that returned survives a crash or a kill.
    if (!exec(db_, "PRAGMA journal_mode=DELETE") || !exec(db_, "PRAGMA synchronous=FULL")) return false;

    // Reading the header and the schema is what shows a damaged or non-database file.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
    bool healthy = sqlite3_step(check) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!healthy) return false;

    sqlite3_stmt* version = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) != SQLITE_OK) return false;
    int fileVersion = sqlite3_step(version) == SQLITE_ROW ? sqlite3_column_int(version, 0) : -1;
    sqlite3_finalize(version);
    if (fileVersion != 0 && fileVersion != kFormatVersion) return false; // someone else's database

    if (!exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                   "value NOT NULL)") ||
        !exec(db_, ("PRAGMA user_version=" + std::to_string(kFormatVersion)).c_str()))
        return false;
    if (sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &select_, nullptr) !=
        SQLITE_OK)
        return false;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK)
        return false;
    return true;
}

void PreferencesStore::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PreferencesStore::moveAside(const std::string& why) {
    close();
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    std::string aside = path_ + ".damaged-" + stamp();
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        std::filesystem::remove(path_, ec);
        log_.error("preferences: " + path_ + " was unusable (" + why + ") and has been removed");
    } else {
        log_.info("preferences: " + path_ + " was unusable (" + why + "); moved aside to " + aside +
                  " and starting fresh");
    }
    std::filesystem::remove(path_ + "-journal", ec);
}

bool PreferencesStore::read(std::string_view key, int kind, Value& out) const {
    if (!select_) return false;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(select_) == SQLITE_ROW) {
        int stored = sqlite3_column_int(select_, 0);
        if (kind < 0 || stored == kind) {
            found = true;
            switch (stored) {
            case kInt:
                out = static_cast<int>(sqlite3_column_int64(select_, 1));
                break;
            case kFloat:
                out = static_cast<float>(sqlite3_column_double(select_, 1));
                break;
            default: {
                const unsigned char* text = sqlite3_column_text(select_, 1);
                int n = sqlite3_column_bytes(select_, 1);
                out =
                    std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<std::size_t>(n));
            }
            }
        }
    }
    sqlite3_reset(select_);
    return found;
}

bool PreferencesStore::hasKey(std::string_view key) const {
    Value ignored;
    return read(key, -1, ignored);
}

int PreferencesStore::getInt(std::string_view key) const {
    Value v;
    return read(key, kInt, v) ? std::get<int>(v) : 0;
}

float PreferencesStore::getFloat(std::string_view key) const {
    Value v;
    return read(key, kFloat, v) ? std::get<float>(v) : 0.0f;
}

std::string PreferencesStore::getString(std::string_view key) const {
    Value v;
    return read(key, kString, v) ? std::get<std::string>(v) : std::string();
}

bool PreferencesStore::write(std::string_view key, const Value& value) {
    if (!upsert_) return false;
    // A durable write waits for the disk; the game stores its choices again at every scene start, so
    // a value that is stored already is left alone.
    if (Value stored; read(key, kindOf(value), stored) && stored == value) return true;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, kindOf(value));
    if (auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int64(upsert_, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    bool stored = sqlite3_step(upsert_) == SQLITE_DONE;
    if (!stored) log_.error("preferences: could not store " + std::string(key) + ": " + sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
    return stored;
}

bool PreferencesStore::setInt(std::string_view key, int value) {
    return write(key, value);
}
bool PreferencesStore::setFloat(std::string_view key, float value) {
    return write(key, value);
}
bool PreferencesStore::setString(std::string_view key, std::string_view value) {
    return write(key, std::string(value));
}
bool PreferencesStore::set(std::string_view key, const Value& value) {
    return write(key, value);
}

bool PreferencesStore::setAll(const std::vector<Entry>& values) {
    if (!db_) return false;
    // IMMEDIATE takes the write lock at once, so a busy file fails here rather than half-way.
    if (!exec(db_, "BEGIN IMMEDIATE")) {
        log_.error(std::string("preferences: could not start storing together: ") + sqlite3_errmsg(db_));
        return false;
    }
    bool stored = true;
    for (const Entry& e : values) {
        if (!(stored = write(e.key, e.value))) break;
    }
    if (stored && !exec(db_, "COMMIT")) {
        log_.error(std::string("preferences: could not store together: ") + sqlite3_errmsg(db_));
        stored = false;
    }
    if (!stored) exec(db_, "ROLLBACK");
    return stored;
}

void PreferencesStore::deleteAll() {
    if (db_ && !exec(db_, "DELETE FROM prefs")) {
        log_.error(std::string("preferences: could not delete all keys: ") + sqlite3_errmsg(db_));
    }
}

std::vector<PreferencesStore::Entry> PreferencesStore::entries() const {
    std::vector<Entry> out;
    sqlite3_stmt* all = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key FROM prefs ORDER BY key", -1, &all, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(all) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)));
        Value v;
        if (read(key, -1, v)) out.push_back({key, v});
    }
    sqlite3_finalize(all);
    return out;
}

} // namespace platform
