#include "platform/store/PreferencesStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/store/StoreFile.h"

namespace platform {

namespace {

// The kinds as stored in the file; never renumber them.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr int kFormatVersion = 1;
constexpr const char* kTable = "prefs";
// The store holds a few dozen keys; a statement that runs this long is going round a damaged file's
// loop. Counted in calls of the progress handler, each a thousand virtual-machine steps.
constexpr int kStepsBetweenChecks = 1000;
constexpr long kMostChecksPerCall = 200000;

int kindOf(const PreferencesStore::Value& v) {
    if (std::holds_alternative<int>(v)) return kInt;
    if (std::holds_alternative<float>(v)) return kFloat;
    return kString;
}

bool isDamage(int code) {
    int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_INTERRUPT;
}

std::string reasonOf(int code) {
    if ((code & 0xFF) == SQLITE_INTERRUPT) return "a read went round in circles";
    return sqlite3_errstr(code);
}

int clampToInt(long long n) {
    if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(n);
}

int nearestInt(float f) {
    if (std::isnan(f)) return 0;
    double rounded = std::round(static_cast<double>(f));
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

float toFloat(double d) {
    constexpr double most = std::numeric_limits<float>::max();
    if (d > most) return std::numeric_limits<float>::max();
    if (d < -most) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

// The value of a row whose kind is in column `kind` and whose value follows it, in the type its kind
// names and within that type's range; a text as UTF-8.
PreferencesStore::Value columnValue(sqlite3_stmt* s, int kind) {
    switch (sqlite3_column_int(s, kind)) {
    case kInt:
        return clampToInt(sqlite3_column_int64(s, kind + 1));
    case kFloat:
        return toFloat(sqlite3_column_double(s, kind + 1));
    default: {
        const unsigned char* text = sqlite3_column_text(s, kind + 1);
        auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, kind + 1));
        return toUtf8(std::string_view(text ? reinterpret_cast<const char*>(text) : "", n));
    }
    }
}

} // namespace

enum class PreferencesStore::Verdict {
    Ours,    // a healthy store file, or an empty database
    Foreign, // another program's database
    Newer,   // ours, from a later format
    Damaged, // cannot be read through
};

// One SQLite connection with the statements every read and write uses, and a budget of steps that
// ends any statement caught in a loop.
struct PreferencesStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    long checks = 0;
    // Tells connections apart where their addresses may not (a new one can take a closed one's).
    std::uint64_t serial;

    explicit Connection(sqlite3* handle) : db(handle), serial(nextSerial()) {
        if (!db) return;
        sqlite3_busy_timeout(db, 2000);
        sqlite3_progress_handler(
            db, kStepsBetweenChecks,
            [](void* self) -> int { return ++static_cast<Connection*>(self)->checks > kMostChecksPerCall; },
            this);
    }
    ~Connection() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        sqlite3_close_v2(db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Steps a statement with a fresh budget.
    int step(sqlite3_stmt* statement) {
        checks = 0;
        return sqlite3_step(statement);
    }
    int exec(const char* sql) {
        checks = 0;
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    static std::uint64_t nextSerial() {
        static std::uint64_t last = 0;
        return ++last;
    }
};

PreferencesStore::PreferencesStore(const std::string& path, Log& log, Origin origin)
    : path_(path), log_(log), origin_(origin) {
    open();
}

PreferencesStore::~PreferencesStore() = default;

void PreferencesStore::open() {
    if (path_ == ":memory:") {
        openMemory();
        return;
    }
    StoreFileLook look = lookAtStoreFile(path_);
    using K = StoreFileLook::Kind;
    if (look.kind == K::Folder) return refuse(path_ + " is a folder, not a preferences file");
    if (look.kind == K::Other) return refuse(path_ + " is not a regular file, so it cannot hold preferences");
    if (look.kind == K::Missing || look.size == 0) {
        if (!openFresh()) {
            log_.error("preferences: cannot create " + path_ + "; keeping this run's preferences in memory");
            openMemory();
        }
        return;
    }
    if (!look.unreadable.empty()) return refuse(path_ + " cannot be read (" + look.unreadable + ")");
    if (!look.sqliteHeader) {
        if (origin_ == Origin::Own) return moveAside("it is not a database");
        return refuse(path_ + " is not a ragride preferences file");
    }

    sqlite3* db = nullptr;
    int flags = look.writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(path_.c_str(), &db, flags, nullptr);
    auto probe = std::make_unique<Connection>(db);
    if (rc != SQLITE_OK) {
        probe.reset(); // closed before its file is renamed
        if (isDamage(rc)) return moveAside(reasonOf(rc));
        return refuse(path_ + " cannot be opened (" + reasonOf(rc) + ")");
    }
    std::string reason;
    Verdict verdict = classify(db, reason);
    if (verdict != Verdict::Ours) probe.reset();
    switch (verdict) {
    case Verdict::Foreign:
        return refuse(path_ + " is not a ragride preferences file");
    case Verdict::Newer:
        return refuse(path_ + " " + reason);
    case Verdict::Damaged:
        // The header's version field is where our format is written first; without it, a damaged
        // database given by name may be anyone's.
        if (look.headerVersion == kFormatVersion || origin_ == Origin::Own) return moveAside(reason);
        return refuse(path_ + " is a damaged database (" + reason +
                      ") that does not look like ragride preferences; it is left as it is");
    case Verdict::Ours:
        break;
    }
    if (!look.writable) {
        openReadOnlyCopy(db);
        return;
    }
    db_ = std::move(probe);
    onFile_ = prepare();
    if (!onFile_) {
        std::string why = sqlite3_errmsg(db_->db);
        log_.error("preferences: cannot write " + path_ + " (" + why +
                   "); keeping this run's preferences in memory");
        openMemory();
    }
}

PreferencesStore::Verdict PreferencesStore::classify(sqlite3* db, std::string& reason) const {
    auto failed = [&](int rc) {
        reason = reasonOf(rc);
        return Verdict::Damaged;
    };
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(s);
    int version = rc == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return failed(rc);

    // Our file holds one table and its key index, nothing else.
    rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &s, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    bool hasTable = false, foreign = false;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(s, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        std::string type = text(0), name = text(1);
        if (type == "table" && name == kTable) {
            hasTable = true;
        } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
            foreign = true;
        }
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return failed(rc);
    if (foreign || (version != 0 && version < kFormatVersion)) return Verdict::Foreign;
    if (version > kFormatVersion) {
        if (!hasTable) return Verdict::Foreign;
        reason = "was written by a newer ragride (preferences format " + std::to_string(version) +
                 "; this one reads format " + std::to_string(kFormatVersion) + ")";
        return Verdict::Newer;
    }
    if (hasTable) {
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
        sqlite3_finalize(s);
        if (rc != SQLITE_OK) return Verdict::Foreign;
    }

    // The whole check, not the quick one: a broken key index passes the quick check and then loses
    // or doubles keys. The file is tiny, so this costs nothing.
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &s, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(s);
    std::string result;
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s, 0);
        result = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return failed(rc);
    if (result != "ok") {
        reason = "the integrity check found: " + toUtf8(result);
        return Verdict::Damaged;
    }
    return Verdict::Ours;
}

bool PreferencesStore::openFresh() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_ = std::make_unique<Connection>(db);
    onFile_ = rc == SQLITE_OK && prepare();
    if (!onFile_) db_.reset();
    return onFile_;
}

void PreferencesStore::openMemory() {
    onFile_ = false;
    db_.reset();
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_ = std::make_unique<Connection>(db);
    prepare();
}

void PreferencesStore::openReadOnlyCopy(sqlite3* file) {
    sqlite3* memory = nullptr;
    sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup* copy = sqlite3_backup_init(memory, "main", file, "main");
    int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
    sqlite3_backup_finish(copy);
    db_ = std::make_unique<Connection>(memory);
    readOnly_ = true;
    if (rc != SQLITE_DONE) {
        log_.error("preferences: " + path_ + " is read-only and could not be read (" + reasonOf(rc) +
                   "); starting as on a fresh install, and nothing of this run will be saved");
        db_.reset();
        sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_ = std::make_unique<Connection>(memory);
    } else {
        log_.info("preferences: " + path_ +
                  " is read-only: its values are used, but nothing of this run "
                  "will be saved");
    }
    prepare();
}

bool PreferencesStore::prepare() {
    Connection& c = *db_;
    // The rollback journal with full syncs: a write that returned survives a crash or a kill.
    if (c.exec("PRAGMA journal_mode=DELETE") != SQLITE_OK || c.exec("PRAGMA synchronous=FULL") != SQLITE_OK)
        return false;
    // Table and version together, so that a kill between them cannot leave a file that is neither
    // empty nor marked as ours. Nothing is written when both are there already.
    if (c.exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool made = c.exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                       "kind INTEGER NOT NULL, value NOT NULL)") == SQLITE_OK;
    sqlite3_stmt* version = nullptr;
    made = made && sqlite3_prepare_v2(c.db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
           c.step(version) == SQLITE_ROW;
    bool marked = made && sqlite3_column_int(version, 0) == kFormatVersion;
    sqlite3_finalize(version);
    if (made && !marked)
        made = c.exec(("PRAGMA user_version=" + std::to_string(kFormatVersion)).c_str()) == SQLITE_OK;
    if (c.exec(made ? "COMMIT" : "ROLLBACK") != SQLITE_OK || !made) return false;

    return sqlite3_prepare_v2(c.db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &c.select, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(c.db,
                              "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                              -1, &c.upsert, nullptr) == SQLITE_OK;
}

void PreferencesStore::refuse(std::string why) {
    // The caller reports it: the game exits with it rather than play without saving.
    refusal_ = std::move(why);
    openMemory();
}

void PreferencesStore::moveAside(const std::string& why) {
    db_.reset();
    onFile_ = false;
    MovedAside moved = moveStoreFileAside(path_);
    if (moved.to.empty()) {
        log_.error("preferences: " + path_ + " is damaged (" + why + ") and could not be moved aside (" +
                   moved.error + "); it is left as it is, and this run's preferences are kept in memory");
        openMemory();
        return;
    }
    if (openFresh()) {
        log_.info("preferences: " + path_ + " was damaged (" + why + "); moved aside to " + moved.to +
                  " and starting fresh");
        return;
    }
    log_.error("preferences: " + path_ + " was damaged (" + why + ") and moved aside to " + moved.to +
               ", but no fresh file can be made; keeping this run's preferences in memory");
    openMemory();
}

bool PreferencesStore::recoverFrom(int code, const std::string& doing) const {
    if (!isDamage(code) || !onFile_) return false;
    // Repairing the connection changes no value a reader could see differently: a damaged store
    // reads as a fresh one either way.
    auto& self = const_cast<PreferencesStore&>(*this);
    self.log_.error("preferences: " + path_ + " turned out damaged while " + doing);
    self.moveAside(reasonOf(code));
    return true;
}

std::optional<std::uint32_t> PreferencesStore::changeCounter() const {
    if (!onFile_) return 0u;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_->db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return std::nullopt;
    // The header's first 28 bytes, read without a lock: a commit under way shows either the counter
    // before it (the file as it was) or after it (read the file, then, under SQLite's locks).
    unsigned char header[28];
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK) return std::nullopt;
    // Write and read format 1, the rollback journal: a write-ahead log leaves the counter alone.
    if (header[18] != 1 || header[19] != 1) return std::nullopt;
    return static_cast<std::uint32_t>(header[24]) << 24 | static_cast<std::uint32_t>(header[25]) << 16 |
           static_cast<std::uint32_t>(header[26]) << 8 | static_cast<std::uint32_t>(header[27]);
}

bool PreferencesStore::readKept(std::string_view key, Value& out, bool& found) const {
    // Inside setAll the counter moves only at the commit; a list with mended keys is not looked up
    // the way the file's index is.
    if (together_) return false;
    if (keptStale_ || keptFrom_ != db_->serial) listEntries();
    if (keptStale_ || !keptFollows_ || !keptCounter_ || changeCounter() != keptCounter_) return false;
    auto at = std::lower_bound(kept_.begin(), kept_.end(), key, [](const Entry& e, std::string_view k) {
        return std::string_view(e.key) < k;
    });
    found = at != kept_.end() && at->key == key;
    if (found) out = at->value;
    return true;
}

bool PreferencesStore::read(std::string_view key, Value& out) const {
    if (bool found = false; readKept(key, out, found)) return found;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Connection& c = *db_;
        sqlite3_stmt* s = c.select;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = c.step(s);
        bool found = rc == SQLITE_ROW && sqlite3_column_type(s, 1) != SQLITE_NULL;
        if (found) out = columnValue(s, 0);
        sqlite3_reset(s);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return found;
        if (!recoverFrom(rc, "reading " + toUtf8(key))) {
            log_.error("preferences: could not read " + toUtf8(key) + ": " + reasonOf(rc));
            return false;
        }
    }
    return false;
}

bool PreferencesStore::hasKey(std::string_view key) const {
    Value ignored;
    return read(key, ignored);
}

int PreferencesStore::getInt(std::string_view key) const {
    Value v;
    if (!read(key, v)) return 0;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return nearestInt(*f);
    return 0;
}

float PreferencesStore::getFloat(std::string_view key) const {
    Value v;
    if (!read(key, v)) return 0.0f;
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return 0.0f;
}

std::string PreferencesStore::getString(std::string_view key) const {
    Value v;
    return read(key, v) && std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

bool PreferencesStore::write(std::string_view key, const Value& value) {
    auto refused = [&](const std::string& why) {
        log_.error("preferences: " + toUtf8(key) + " was not stored: " + why);
        return false;
    };
    if (!isUtf8(key)) return refused("the key is not UTF-8 text");
    if (auto* s = std::get_if<std::string>(&value); s && !isUtf8(*s)) return refused("its text is not UTF-8");
    if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f))
        return refused("it is not a finite number");
    // A durable write waits for the disk; the game stores its choices again at every scene start, so
    // a value that is stored already is left alone.
    if (Value stored; read(key, stored) && stored == value) return true;

    for (int attempt = 0; attempt < 2; ++attempt) {
        Connection& c = *db_;
        sqlite3_stmt* s = c.upsert;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, kindOf(value));
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int64(s, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(s, 3, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        std::optional<std::uint32_t> before = together_ ? std::nullopt : changeCounter();
        int rc = c.step(s);
        std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(c.db);
        sqlite3_reset(s);
        if (rc == SQLITE_DONE) {
            keepWritten(key, value);
            if (!together_) followCounter(before); // setAll follows its one commit
            return true;
        }
        // A damaged file is replaced by a fresh one, where the value is written again (by setAll,
        // with the others, when it was one of several stored together).
        if (!recoverFrom(rc, "storing " + toUtf8(key))) return refused(why);
        if (together_) return false;
    }
    return refused("the file is damaged");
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
    for (int attempt = 0; attempt < 2; ++attempt) {
        Connection* c = db_.get();
        // IMMEDIATE takes the write lock at once, so a busy file fails here rather than half-way.
        if (c->exec("BEGIN IMMEDIATE") != SQLITE_OK) {
            log_.error(std::string("preferences: could not start storing together: ") +
                       sqlite3_errmsg(c->db));
            return false;
        }
        std::optional<std::uint32_t> before = changeCounter();
        together_ = true;
        bool stored = true;
        for (const Entry& e : values) {
            if (!(stored = write(e.key, e.value))) break;
        }
        together_ = false;
        // The file turned out damaged half-way and a fresh one took its place: all of them go there.
        if (db_.get() != c) continue;
        if (stored && c->exec("COMMIT") != SQLITE_OK) {
            log_.error(std::string("preferences: could not store together: ") + sqlite3_errmsg(c->db));
            stored = false;
        }
        if (!stored) {
            c->exec("ROLLBACK");
            keptStale_ = true; // the kept list has the writes that were rolled back
        } else {
            followCounter(before);
        }
        return stored;
    }
    return false;
}

void PreferencesStore::deleteAll() {
    int rc = db_->exec("DELETE FROM prefs");
    keptStale_ = true;
    if (rc == SQLITE_OK) return;
    std::string why = sqlite3_errmsg(db_->db);
    // A damaged file moved aside leaves a fresh, empty store: what deleting asked for.
    if (!recoverFrom(rc, "deleting every key")) log_.error("preferences: could not delete all keys: " + why);
}

const std::vector<PreferencesStore::Entry>& PreferencesStore::entries() const {
    if (keptStale_ || keptFrom_ != db_->serial) listEntries();
    return kept_;
}

void PreferencesStore::listEntries() const {
    kept_.clear();
    keptStale_ = false;
    keptFollows_ = true;
    keptFrom_ = db_->serial;
    // Taken before listing: a write that comes in between moves it, and reads then go to the file.
    keptCounter_ = changeCounter();
    Connection& c = *db_;
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(c.db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &all, nullptr);
    if (rc == SQLITE_OK) {
        std::set<std::string> seen;
        while ((rc = c.step(all)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(all, 0);
            if (!key || sqlite3_column_type(all, 2) == SQLITE_NULL) continue;
            std::string_view raw(reinterpret_cast<const char*>(key));
            std::string name = toUtf8(raw);
            // A write goes in where the file would list it only while the listing is in plain
            // text order of keys as they were stored.
            if (sqlite3_column_type(all, 0) != SQLITE_TEXT || name != raw ||
                static_cast<std::size_t>(sqlite3_column_bytes(all, 0)) != raw.size() ||
                (!kept_.empty() && !(kept_.back().key < name)))
                keptFollows_ = false;
            if (!seen.insert(name).second) continue;
            Value v = columnValue(all, 1);
            kept_.push_back({std::move(name), std::move(v)});
        }
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        keptStale_ = true;
        keptFollows_ = false;
        if (recoverFrom(rc, "listing its keys")) {
            kept_.clear();
            return;
        }
        log_.error(std::string("preferences: could not list the keys: ") + reasonOf(rc));
    }
}

void PreferencesStore::followCounter(std::optional<std::uint32_t> before) {
    std::optional<std::uint32_t> after = changeCounter();
    bool ours = before && keptCounter_ == before && after && (!onFile_ || *after == *before + 1);
    keptCounter_ = ours ? after : std::nullopt;
}

void PreferencesStore::keepWritten(std::string_view key, const Value& value) {
    if (keptStale_ || keptFrom_ != db_->serial) return; // listed afresh when asked
    // A key with a zero byte lists cut short at it; such a store is listed from the file.
    if (!keptFollows_ || key.find('\0') != std::string_view::npos) {
        keptStale_ = true;
        return;
    }
    auto at = std::lower_bound(kept_.begin(), kept_.end(), key, [](const Entry& e, std::string_view k) {
        return std::string_view(e.key) < k;
    });
    if (at != kept_.end() && at->key == key) {
        at->value = value;
    } else {
        kept_.insert(at, Entry{std::string(key), value});
    }
}

} // namespace platform
