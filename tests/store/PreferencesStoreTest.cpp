/*
 * Checks the preferences store against real SQLite files in a temporary folder. The fixture gives
 * a test an empty folder, a path for the store file and a log whose lines are collected; the test
 * then prepares the file through the store, through raw SQLite or by editing bytes, opens a store
 * on it and compares values, log lines and the files left behind. A second store on the same path
 * stands for a later run, since it can know just what reached the disk. Cases that need a kill or
 * lost permissions run in a forked child, which must hand its result back to the parent.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives "", the same as an empty one, so tests that compare contents
// also have to know that the file exists.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed when the statement ends and SQLite can
// open the finished file right after. Truncating rewrites the existing file in place instead of
// making a new one, which lets a store that has it open meet the new bytes.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file the way another program would, for fixtures the store itself never writes.
void sql(const fs::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves this helper but not the test that called it; the test is marked as
    // failed and goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    // On success the pointer is still null, and sqlite3_free does nothing with null.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives the first column of the first row as a number, or -1 when there is no row. A query that
// fails to prepare leaves the statement null, and stepping that is an error code rather than a
// row, so it ends in -1 too.
int pragmaPage(const fs::path& file, const std::string& query) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, query.c_str(), -1, &s, nullptr);
    int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// Gives the first column of the first row as text; no row and a NULL value both come back as "".
std::string firstRow(const fs::path& file, const std::string& query) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, query.c_str(), -1, &s, nullptr);
    // The text belongs to the statement and is gone once it is finalized, so it is copied into the
    // string first.
    std::string row = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0)
                          ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                          : "";
    sqlite3_finalize(s);
    sqlite3_close(db);
    return row;
}

// Runs `body` in a child process without root's powers over permissions, so that a folder or file
// without write permission really cannot be written. Returns what the child found wrong, or "".
std::string withoutRoot(const std::function<std::string()>& body) {
    // The child has its own copy of the memory, so nothing it changes in captured variables is
    // seen by the parent. The pipe is the way back for its findings.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string found;
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. Without root there is nothing to drop and the body runs as the current user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) found = "cannot drop root";
        if (found.empty()) found = body();
        // Leaving by _exit skips the exit handlers and the flushing of buffers copied from the
        // parent, so the child prints no test output of its own. Code 2 tells the parent that the
        // findings did not get through.
        if (::write(pipeEnds[1], found.data(), found.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string found;
    char buf[512];
    // read returns 0 once no write end is open any more, which is why the parent closes its own
    // copy first; otherwise this loop would wait forever. Reading comes before waitpid so that a
    // child with more text than the pipe holds is not stuck writing while the parent waits for it.
    for (ssize_t n; (n = ::read(pipeEnds[0], buf, sizeof buf)) > 0;)
        found.append(buf, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashed may have sent nothing, and "" would pass for success; the added text
    // makes a comparison with "" fail.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) found += " (the child did not finish)";
    return found;
}

// googletest builds a new fixture for each test, so lines and log start empty. A store declared in
// a test body is destroyed before TearDown deletes the folder. The path in file is built from dir,
// so dir has to stay declared before it.
struct Store : ::testing::Test {
    // The process id keeps test runs going on at the same time apart, and the test name does so
    // for tests within one run.
    fs::path dir =
        fs::temp_directory_path() / ("ragride-store-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = dir / "prefs.db";
    Log log;
    std::vector<std::string> lines;

    void SetUp() override {
        // Process ids are used again, so a run that was cut short may have left a folder of this
        // very name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Set outright, so that the umask has no say: the child of withoutRoot may run as another
        // user and still has to enter the folder and read the file.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        // The sink is handed a view, so the line is copied into a string that outlives the call.
        log.setSink([this](LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override { fs::remove_all(dir); }

    // A healthy store file with three keys, closed again.
    void writeStore() {
        PreferencesStore s(file.string(), log);
        // The keys sort as alpha, bravo, charlie, and the broken index test relies on it: bravo
        // can turn into brava and still stand between its neighbours.
        s.setInt("alpha", 1);
        s.setInt("bravo", 2);
        s.setInt("charlie", 3);
    }
    // Another hand garbles the table's page and bumps the change counter, so an open store reads
    // the file again and finds the damage in use.
    void garbleTable() {
        int pageSize = pragmaPage(file, "PRAGMA page_size");
        // Three short rows fit on the table's root page, so spoiling that single page reaches
        // every value written by writeStore.
        int tablePage = pragmaPage(file, "SELECT rootpage FROM sqlite_master WHERE name = 'prefs'");
        std::string bytes = readBytes(file);
        // SQLite numbers pages from 1: with 4096-byte pages, page 2 starts at (2 - 1) * 4096 =
        // 4096 and ends before 8192.
        std::size_t start = static_cast<std::size_t>(tablePage - 1) * static_cast<std::size_t>(pageSize);
        for (std::size_t i = start; i < start + static_cast<std::size_t>(pageSize); ++i)
            bytes[i] = '\xa7';
        // The change counter is the big-endian number in header bytes 24 to 27, so this is its
        // lowest byte. Going from 255 to 0 without a carry is still a change, and a difference is
        // what makes an open connection drop its cached pages. Without it, the old pages in memory
        // could go on answering.
        bytes[27] = static_cast<char>(bytes[27] + 1);
        writeBytes(file, bytes);
    }
    // Lists the files moved aside but not the journals moved with them, so the size is the number
    // of damaged files. Folder order is unspecified; take an element by index just when the size
    // is known to be 1.
    std::vector<fs::path> asideCopies() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && name.find("-journal") == std::string::npos)
                out.push_back(e.path());
        }
        return out;
    }
    std::string allLines() const {
        std::string all;
        for (auto& l : lines)
            all += l + "\n";
        return all;
    }
};

TEST_F(Store, TypedValuesRoundTripAndNumbersReadAsEitherNumberType) {
    PreferencesStore s(file.string(), log);
    EXPECT_FALSE(s.hasKey("totalScore"));
    // Reading an absent key is no error; it gives 0, 0.0f or "" according to the type asked for.
    EXPECT_EQ(s.getInt("totalScore"), 0);
    EXPECT_EQ(s.getFloat("sliderSlowMo"), 0.0f);
    EXPECT_EQ(s.getString("SLanguageL"), "");

    s.setInt("totalScore", 1234567);
    s.setFloat("sliderSlowMo", 1.7f);
    s.setString("SLanguageL", "RU");
    // Pasted into a statement, this text would end its own literal and run the rest as SQL. It has
    // to come back character for character.
    s.setString("quote", "it's \"odd\"; DROP TABLE prefs; --");
    EXPECT_TRUE(s.hasKey("totalScore"));
    EXPECT_EQ(s.getInt("totalScore"), 1234567);
    // Exact comparison is right here: a float widened to SQLite's 8-byte real and narrowed again
    // is the same float.
    EXPECT_EQ(s.getFloat("sliderSlowMo"), 1.7f);
    EXPECT_EQ(s.getString("SLanguageL"), "RU");
    EXPECT_EQ(s.getString("quote"), "it's \"odd\"; DROP TABLE prefs; --");

    // `--pref sliderSlowMo=1` stores an int; the float reader must see 1, not 0.
    s.setInt("sliderSlowMo", 1);
    EXPECT_EQ(s.getFloat("sliderSlowMo"), 1.0f);
    s.setFloat("sliderCam", 17.0f);
    EXPECT_EQ(s.getInt("sliderCam"), 17);
    s.setFloat("half", -2.5f);
    // Halves round away from zero: -2.5 gives -3, where cutting off the fraction or rounding to
    // even would give -2.
    EXPECT_EQ(s.getInt("half"), -3);
    s.setFloat("huge", 3e38f);
    // 3e38 is far beyond int, and a plain cast of it would be undefined behaviour; the reader
    // stops at the largest int instead.
    EXPECT_EQ(s.getInt("huge"), std::numeric_limits<int>::max());
    // Texts and numbers do not read as each other.
    EXPECT_EQ(s.getInt("SLanguageL"), 0);
    EXPECT_EQ(s.getFloat("SLanguageL"), 0.0f);
    EXPECT_EQ(s.getString("totalScore"), "");
}

TEST_F(Store, ValuesSurviveReopeningAndDeleteAllClearsEverything) {
    {
        PreferencesStore s(file.string(), log);
        s.setInt("zapusk", 3);
        s.setFloat("sliderCam", 17.0f);
    }
    {
        PreferencesStore s(file.string(), log);
        EXPECT_EQ(s.getInt("zapusk"), 3);
        EXPECT_EQ(s.getFloat("sliderCam"), 17.0f);
        EXPECT_EQ(s.entries().size(), 2u);
        s.deleteAll();
        EXPECT_FALSE(s.hasKey("zapusk"));
    }
    PreferencesStore s(file.string(), log);
    EXPECT_TRUE(s.entries().empty());
    // Creating, reopening and emptying a healthy store must log nothing, since a line here means
    // that something went wrong with the file.
    EXPECT_TRUE(lines.empty()) << allLines();
}

TEST_F(Store, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    // SIGKILL lets no destructor run, so the child's store is not closed in an orderly way. The
    // value can be found later only if it was in the file by the time setInt returned.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log quiet;
        PreferencesStore s(file.string(), quiet);
        s.setInt("totalScore", 4242);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // False if the child got as far as _exit, in which case the test would have shown nothing
    // about a kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    PreferencesStore s(file.string(), log);
    EXPECT_EQ(s.getInt("totalScore"), 4242);
}

TEST_F(Store, TextThatIsNotUtf8IsRefusedWhenStoredAndReplacedWhenRead) {
    {
        PreferencesStore s(file.string(), log);
        EXPECT_FALSE(s.setString("SLanguageL", "\xff"));
        // Keys are checked like values: \xc3 opens a two-byte sequence that is never completed.
        EXPECT_FALSE(s.setString("bad\xc3", "EN"));
        EXPECT_FALSE(s.hasKey("SLanguageL"));
        // One line for each of the two refusals; the reads and hasKey add none.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("SLanguageL was not stored: its text is not UTF-8"), std::string::npos);
        EXPECT_TRUE(s.setString("SLanguageL", "\xd0\xa0\xd0\xa3")); // Cyrillic is fine
    }
    // Another writer got bad bytes in; they read as U+FFFD, in lists too.
    sql(file, "UPDATE prefs SET value = CAST(X'45ff4e' AS TEXT) WHERE key = 'SLanguageL'");
    PreferencesStore s(file.string(), log);
    // The stored bytes are 45 ff 4e: E and N stay, and the single bad byte ff becomes the three
    // bytes EF BF BD.
    EXPECT_EQ(s.getString("SLanguageL"), "E\xEF\xBF\xBDN");
    ASSERT_EQ(s.entries().size(), 1u);
    EXPECT_EQ(std::get<std::string>(s.entries()[0].value), "E\xEF\xBF\xBDN");
}

// What is not a store file of ours is never written, renamed or replaced; the run plays in memory.
TEST_F(Store, APathThatIsNotOurStoreIsRefusedAndLeftAlone) {
    // make puts something at the store's path, and refusal is the text expected right after that
    // path in the store's own refusal message.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "is a folder"},
        {"a named pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "is not a regular file"},
        {"a text file", [](const fs::path& p) { writeBytes(p, "my notes, not a database\n"); },
         "is not a ragride preferences file"},
        {"another program's database",
         [](const fs::path& p) {
             sql(p, "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('x')");
         },
         "is not a ragride preferences file"},
        {"a table of our name with other columns",
         [](const fs::path& p) { sql(p, "CREATE TABLE prefs (id INTEGER, data BLOB)"); },
         "is not a ragride preferences file"},
        {"a store of a later format",
         [](const fs::path& p) {
             sql(p,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL); "
                 "PRAGMA user_version=7");
         },
         "was written by a newer ragride (preferences format 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all, because the folder case leaves a folder with another one inside, which a
        // plain remove would not delete.
        fs::remove_all(file);
        lines.clear();
        c.make(file);
        fs::file_status before = fs::status(file);
        // Read only if it is a regular file: opening a named pipe for reading would block until
        // someone opened it for writing.
        std::string bytes = fs::is_regular_file(file) ? readBytes(file) : "";

        PreferencesStore s(file.string(), log);
        EXPECT_NE(s.refusal().find(file.string() + " " + c.refusal), std::string::npos) << s.refusal();
        EXPECT_TRUE(s.inMemory());
        EXPECT_TRUE(s.setInt("totalScore", 5));
        EXPECT_EQ(s.getInt("totalScore"), 5);

        // The type is compared for every case, as a folder or pipe has no bytes to compare; it
        // would show one replaced by a fresh store file.
        EXPECT_EQ(fs::status(file).type(), before.type());
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(readBytes(file), bytes);
        }
        EXPECT_TRUE(asideCopies().empty());
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    }
}

TEST_F(Store, AReadOnlyStoreIsPlayedWithAndNothingIsSaved) {
    writeStore();
    std::string bytes = readBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        PreferencesStore s(file.string(), log);
        EXPECT_TRUE(s.readOnly());
        EXPECT_EQ(s.refusal(), "");
        EXPECT_EQ(s.getInt("bravo"), 2);
        // The write succeeds as far as the caller can tell and is read back during this run; the
        // file's bytes are compared further down.
        EXPECT_TRUE(s.setInt("bravo", 20));
        EXPECT_EQ(s.getInt("bravo"), 20);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("is read-only: its values are used, but nothing of this run will be saved"),
                  std::string::npos)
            << lines[0];
    }
    // Compared after the store is closed, so a write put off until closing would be noticed as
    // well.
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_TRUE(asideCopies().empty());
}

TEST_F(Store, ADamagedStoreOfOursIsMovedAsideUnderANewNameEachTime) {
    // Two damaged files in the same second: the first copy must survive the second.
    for (int round = 0; round < 2; ++round) {
        writeStore();
        std::string bytes = readBytes(file);
        // The first 100 bytes are SQLite's file header. Keeping them and the length leaves a file
        // that still presents itself as a database while everything behind the header is the
        // letter Z.
        std::string damaged = bytes.substr(0, 100) + std::string(bytes.size() - 100, '\x5a');
        writeBytes(file, damaged);
        lines.clear();

        PreferencesStore s(file.string(), log);
        EXPECT_FALSE(s.inMemory());
        EXPECT_FALSE(s.hasKey("alpha"));
        EXPECT_TRUE(s.setInt("totalScore", 7));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("was damaged ("), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("moved aside to"), std::string::npos) << lines[0];
        // "not an error" is SQLite's text for a successful result; in this line it would mean that
        // the reason was asked for after the failure had been overwritten.
        EXPECT_EQ(lines[0].find("not an error"), std::string::npos) << lines[0];
        // One copy after the first round and two after the second; a name used twice would leave
        // the count at 1.
        ASSERT_EQ(asideCopies().size(), static_cast<std::size_t>(round + 1));
        // Takes away the fresh store, so that the next round's writeStore begins with no file.
        fs::remove(file);
    }
    for (auto& copy : asideCopies())
        EXPECT_EQ(readBytes(copy).substr(100, 4), "ZZZZ");
}

// The same sort of text file is refused and left alone under the default origin. With Origin::Own
// the path is taken to be the game's, so the file is moved aside and a fresh store takes its
// place.
TEST_F(Store, TheGamesOwnFileIsMovedAsideWhateverIsInIt) {
    writeBytes(file, "this is not a database at all, just some text that is long enough\n");
    writeBytes(file.string() + "-journal", "a journal that belongs to the text");
    PreferencesStore s(file.string(), log, PreferencesStore::Origin::Own);
    EXPECT_EQ(s.refusal(), "");
    EXPECT_FALSE(s.inMemory());
    ASSERT_EQ(asideCopies().size(), 1u);
    // The journal goes with its file: left beside the fresh one, it would be rolled into it.
    EXPECT_EQ(readBytes(asideCopies()[0].string() + "-journal"), "a journal that belongs to the text");
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    EXPECT_NE(allLines().find("was damaged (it is not a database); moved aside"), std::string::npos)
        << allLines();
}

// A key index that lost a key passes SQLite's quick check; reading or writing through it then loses
// the key or stores it twice.
TEST_F(Store, ABrokenKeyIndexIsFoundWhenTheFileIsOpened) {
    writeStore();
    int pageSize = pragmaPage(file, "PRAGMA page_size");
    int indexPage =
        pragmaPage(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
    // Page 1 holds the schema and -1 means that no such index was found; either would send the
    // edit below to the wrong place.
    ASSERT_GT(indexPage, 1);
    std::string bytes = readBytes(file);
    std::size_t start = static_cast<std::size_t>(indexPage - 1) * static_cast<std::size_t>(pageSize);
    // The search starts at the index page because the table's own page contains "bravo" too. The
    // check after it catches a hit on a later page as well as npos, which is larger than any
    // offset.
    std::size_t at = bytes.find("bravo", start);
    ASSERT_LT(at, start + static_cast<std::size_t>(pageSize));
    bytes[at + 4] = 'a'; // "brava": still in order, so only the full check sees it
    writeBytes(file, bytes);
    // Makes sure of the premise: if the quick check saw this damage, the test would no longer show
    // that the store looks deeper.
    ASSERT_EQ(firstRow(file, "PRAGMA quick_check"), "ok");

    PreferencesStore s(file.string(), log);
    ASSERT_EQ(asideCopies().size(), 1u) << allLines();
    EXPECT_NE(allLines().find("the integrity check found:"), std::string::npos) << allLines();
    s.setInt("bravo", 5);
    // One entry means a fresh store holding just this write; the old keys went with the file, and
    // bravo is not there twice.
    ASSERT_EQ(s.entries().size(), 1u);
    EXPECT_EQ(firstRow(file, "PRAGMA integrity_check"), "ok");
}

TEST_F(Store, DamageFoundInUseMovesTheFileAsideAndTheFailedWriteIsNotLost) {
    writeStore();
    PreferencesStore s(file.string(), log);
    // Makes the store read the file while it is healthy, so that the damage turns up during use
    // and not on opening.
    ASSERT_EQ(s.getInt("alpha"), 1);
    garbleTable();

    // True although the write first ran into the damage: the value is stored again in the fresh
    // file that replaces the damaged one.
    EXPECT_TRUE(s.setInt("totalScore", 99));
    EXPECT_EQ(s.getInt("totalScore"), 99);
    EXPECT_FALSE(s.hasKey("alpha"));
    EXPECT_NE(allLines().find("turned out damaged while storing totalScore"), std::string::npos)
        << allLines();
    EXPECT_EQ(asideCopies().size(), 1u);
    // A second store shows that 99 is in the new file and not merely in the first store's memory.
    PreferencesStore again(file.string(), log);
    EXPECT_EQ(again.getInt("totalScore"), 99);
}

TEST_F(Store, ADamagedFileThatCannotBeMovedAsideStaysWhereItIs) {
    writeStore();
    std::string bytes = readBytes(file);
    std::string damaged = bytes.substr(0, 100) + std::string(bytes.size() - 100, '\x5a');
    writeBytes(file, damaged);
    // Renaming a file needs write permission on its folder, not on the file, so taking it from the
    // folder is what blocks the move.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    // An EXPECT failing in the child would be lost with it, so the body returns a description of
    // the first thing wrong, or "" if all is well.
    std::string found = withoutRoot([&] {
        std::vector<std::string> seen;
        Log childLog;
        childLog.setSink([&](LogLevel, std::string_view l) { seen.emplace_back(l); });
        PreferencesStore s(file.string(), childLog);
        if (!s.inMemory()) return std::string("the store claims a file");
        if (seen.size() != 1) return "lines: " + std::to_string(seen.size());
        if (seen[0].find("could not be moved aside") == std::string::npos ||
            seen[0].find("it is left as it is") == std::string::npos ||
            seen[0].find("removed") != std::string::npos)
            return "line: " + seen[0];
        return std::string();
    });
    // Write permission has to be back before TearDown, which could not delete the file otherwise.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(found, "");
    EXPECT_EQ(readBytes(file), damaged);
    EXPECT_TRUE(asideCopies().empty());
}

TEST_F(Store, AnUnwritableLocationFallsBackToMemory) {
    // The parent folders do not exist and are not made by the store, so no file can be created at
    // this path.
    PreferencesStore s((dir / "no" / "such" / "folder" / "prefs.db").string(), log);
    s.setInt("a", 1);
    EXPECT_EQ(s.getInt("a"), 1);
    EXPECT_TRUE(s.inMemory());
    EXPECT_FALSE(lines.empty());
}

TEST_F(Store, ValuesStoredTogetherAreAllWrittenOrNoneIs) {
    {
        PreferencesStore s(file.string(), log);
        s.setInt("totalScore", 900);
        // The batch adds one key and replaces another, 900 by 400, so both kinds of write go
        // through the same call.
        EXPECT_TRUE(s.setAll({{"level2", 1}, {"totalScore", 400}}));
    }
    PreferencesStore s(file.string(), log);
    EXPECT_EQ(s.getInt("level2"), 1);
    EXPECT_EQ(s.getInt("totalScore"), 400);

    // Another program holds the file's write lock: nothing of the batch may land.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the file's
    // contents stay as they were.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    lines.clear();
    EXPECT_FALSE(s.setAll({{"level3", 1}, {"totalScore", 0}}));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(s.hasKey("level3"));
    EXPECT_EQ(s.getInt("totalScore"), 400);
    // One line for the failed batch as a whole, not one for each value in it.
    EXPECT_EQ(lines.size(), 1u);
    // The store is usable again once the file is free.
    EXPECT_TRUE(s.setAll({{"level3", 1}, {"totalScore", 0}}));
    EXPECT_EQ(s.getInt("level3"), 1);
}

// The list the store keeps for its entries must be what listing the file gives, bit for bit (the
// state checks of recordings hash it), whatever changed the file.
TEST_F(Store, ReadsSeeWhatEveryWriterOfTheFileStored) {
    // Reads are answered from the kept entries while nobody else wrote: after each change, by this
    // store, another store on the same file or another program, both stores read what the file holds.
    PreferencesStore s(file.string(), log);
    PreferencesStore other(file.string(), log);
    s.setInt("level", 1);
    // Has the other store read before the steps begin, so that it already holds entries which the
    // next change makes stale.
    ASSERT_EQ(other.getInt("level"), 1);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on one another, so their order matters. When this store sets coins to 10 and
    // the other then sets 11, both must read 11, and level 6 from the batch before it.
    const std::vector<Step> steps = {
        {"this store writes", [&] { s.setInt("level", 2); }},
        {"another store writes", [&] { other.setInt("level", 3); }},
        {"another store writes the same value again", [&] { other.setInt("level", 3); }},
        {"another store writes a new key", [&] { other.setString("name", "rider"); }},
        {"another program writes", [&] { sql(file, "UPDATE prefs SET value = 4 WHERE key = 'level'"); }},
        {"another store stores together",
         [&] {
             other.setAll({{"level", 5}, {"coins", 9}});
         }},
        {"this store stores together, then another store writes",
         [&] {
             s.setAll({{"level", 6}, {"coins", 10}});
             other.setInt("coins", 11);
         }},
        {"another store deletes everything", [&] { other.deleteAll(); }},
        {"this store writes after that", [&] { s.setInt("level", 7); }},
    };
    for (auto& step : steps) {
        step.change();
        // Opened after the change, this store has nothing kept from earlier and serves as the
        // measure for the other two.
        PreferencesStore fresh(file.string(), log);
        // Keys that are absent at a step are compared too: hasKey must be false in both stores and
        // the defaults must agree.
        for (const char* key : {"level", "coins", "name"}) {
            for (const PreferencesStore* reader : {&s, &other}) {
                EXPECT_EQ(reader->hasKey(key), fresh.hasKey(key)) << step.what << ": " << key;
                EXPECT_EQ(reader->getInt(key), fresh.getInt(key)) << step.what << ": " << key;
                EXPECT_EQ(reader->getString(key), fresh.getString(key)) << step.what << ": " << key;
            }
        }
    }
}

TEST_F(Store, TheKeptEntriesAreWhatTheFileListsAfterEveryChange) {
    // Each entry with its value's kind and, for numbers, its bits: -0.0 is not 0.0 to a digest.
    auto bits = [](const std::vector<PreferencesStore::Entry>& entries) {
        std::string out;
        for (auto& e : entries) {
            out += e.key + "=" + std::to_string(e.value.index()) + ":";
            if (auto* f = std::get_if<float>(&e.value)) {
                std::uint32_t b;
                // Copying the bytes is the defined way to see a float's bits: 0.0f gives 0 and
                // -0.0f gives 2147483648, though the two compare equal.
                std::memcpy(&b, f, sizeof b);
                out += std::to_string(b);
            } else if (auto* i = std::get_if<int>(&e.value)) {
                out += std::to_string(*i);
            } else {
                out += std::get<std::string>(e.value);
            }
            out += "\n";
        }
        return out;
    };
    PreferencesStore s(file.string(), log);
    // Listing once before the first write means the kept list may already exist and has to follow
    // the changes from here on.
    ASSERT_TRUE(s.entries().empty());
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"numbers and texts under keys in no order",
         [&] {
             // The keys mix upper and lower case, lengths and bytes above 0x7f, so a kept list
             // sorted by any rule other than the file's would differ.
             s.setInt("totalScore", 4242);
             s.setFloat("sliderCam", 0.1f);
             s.setFloat("minusZero", -0.0f);
             s.setFloat("huge", 3e38f);
             s.setString("SLanguageL", "\xd0\xa0\xd0\xa3");
             s.setString("a key longer than a short string", "");
             s.setInt("B", -7);
             s.setInt("b", 7);
             s.setInt("\xc3\xa9t\xc3\xa9", 1);
         }},
        {"a key written again with another kind", [&] { s.setString("totalScore", "many"); }},
        {"values stored together",
         [&] {
             EXPECT_TRUE(s.setAll({{"level2", 1}, {"sliderCam", 0.5f}}));
         }},
        {"values stored together, refused half-way and rolled back",
         [&] {
             // level3 is valid and comes first, the text after it is not UTF-8. The rollback has
             // to take level3 out of the kept list as well as out of the file.
             EXPECT_FALSE(s.setAll({{"level3", 1}, {"SLanguageL", std::string("\xff")}}));
         }},
        {"every key deleted, then one written",
         [&] {
             s.deleteAll();
             s.setInt("zapusk", 1);
         }},
        {"another writer's bad bytes in a key, read again after damage",
         [&] {
             // alpha and the foreign key are on the page that gets garbled, so both must be
             // missing from the list once afterDamage has been stored in a fresh file.
             s.setInt("alpha", 1);
             sql(file, "INSERT INTO prefs VALUES (CAST(X'41ff' AS TEXT), 0, 5)");
             garbleTable();
             EXPECT_TRUE(s.setInt("afterDamage", 2));
         }},
    };
    for (auto& step : steps) {
        step.change();
        PreferencesStore fromFile(file.string(), log);
        EXPECT_EQ(bits(s.entries()), bits(fromFile.entries())) << step.what;
    }
    EXPECT_EQ(bits(s.entries()), "afterDamage=0:2\n") << "the damaged file was replaced by a fresh one";

    // A file whose keys needed mending when read: later writes still list as the file does.
    sql(file, "INSERT INTO prefs VALUES (CAST(X'7aff' AS TEXT), 0, 5), (CAST(X'7a' AS BLOB), 0, 6)");
    PreferencesStore mended(file.string(), log);
    // afterDamage and the two rows just inserted. SQLite does not treat a blob and a text as
    // equal, so the blob 7a is no conflict for the text key z, which has the same byte and is
    // stored next.
    ASSERT_EQ(mended.entries().size(), 3u);
    mended.setInt("z", 1);
    mended.setInt("y", 2);
    PreferencesStore fromFile(file.string(), log);
    EXPECT_EQ(bits(mended.entries()), bits(fromFile.entries()));
}

} // namespace
