// The replay shelf keeps, deletes and hands out replay files in its folder, and nothing outside it;
// a replayed session's shelf answers the same and touches no file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/replay/ReplayShelf.h"
#include "platform/replay/RunFileWriter.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using testing_support::TempAssets;

namespace {

// The smallest whole recording these tests need: a header, one input line and an end line at frame
// 3. The build name decides whether the shelf accepts it.
std::string recording(const std::string& build) {
    RunFileWriter::Header h;
    h.build = build;
    h.scene = 2;
    return RunFileWriter::headerLine(h) + "{\"frame\": 1, \"to\": 3, \"held\": [\"Jump\"]}\n" +
           RunFileWriter::endLine(3, "");
}

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own folder, with the shelf working in "best" below it. The folder and log
// are declared before the shelf because its initialiser uses both.
struct Shelf : ::testing::Test {
    TempAssets folder;
    Log log;
    ReplayShelf shelf{{folder.path() / "best", "1.0", false}, log};
    std::string text = recording("1.0");
    Shelf() {
        log.setSink([](LogLevel, std::string_view) {});
        // The text is read at the moment of the call, so a test changes what the shelf will keep
        // by assigning to it.
        shelf.recording = [this] { return text; };
    }
};

} // namespace

TEST_F(Shelf, KeepsTheRunAsANewFileAndDeletesOnlyPlainReplayNames) {
    std::string name = shelf.keep("level0-1");
    ASSERT_EQ(name, "level0-1.rec");
    EXPECT_EQ(read(shelf.pathOf(name)), text);
    // Makes the second recording differ from the first, so the comparisons below can tell which
    // file holds which run.
    text += "\n";
    EXPECT_EQ(shelf.keep("level0-1"), "level0-1-2.rec") << "a kept replay is never written over";
    EXPECT_EQ(read(shelf.pathOf(name)), recording("1.0"));
    EXPECT_EQ(read(shelf.pathOf("level0-1-2.rec")), text);
    text = recording("1.0");
    EXPECT_EQ(shelf.keep("../escape"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "escape.rec"));

    folder.write("keep.txt", "the player's");
    folder.write("best/other.rec", "not named by the game");
    shelf.discard("../keep.txt");
    // This path leads back to a real file in the shelf's folder and is still refused: the form of
    // the name counts, not where it ends up.
    shelf.discard("../best/other.rec");
    shelf.discard("/etc/hostname");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "best/other.rec"));
    shelf.discard(name);
    EXPECT_FALSE(std::filesystem::exists(shelf.pathOf(name)));

    text.clear(); // a run that is not recorded
    // With no recorded text there is nothing to keep, and the empty name tells the caller so.
    EXPECT_EQ(shelf.keep("level0-2"), "");
}

TEST_F(Shelf, HandsOutWholeRecordingsOfThisBuildAndRefusesTheRest) {
    using R = ReplayShelf::Refusal;
    folder.write("best/good.rec", recording("1.0"));
    folder.write("best/old.rec", recording("0.9"));
    folder.write("best/garbage.rec", "\x89PNG not a recording");
    std::string cut = recording("1.0");
    // Cuts the text off just before its end line, as if the run had broken off. What remains is
    // the header and the input, and the shelf must call it damaged.
    folder.write("best/cut.rec", cut.substr(0, cut.rfind("{\"end\"")));
    struct Case {
        const char* name;
        // The last two names point at a good recording, once through a path and once without its
        // extension, yet both count as missing.
        R refusal;
    } cases[] = {{"good.rec", R::None},   {"old.rec", R::OtherBuild}, {"garbage.rec", R::Damaged},
                 {"cut.rec", R::Damaged}, {"gone.rec", R::Missing},   {"../best/good.rec", R::Missing},
                 {"good", R::Missing}};
    for (const Case& c : cases) {
        EXPECT_EQ(shelf.watch(c.name), c.refusal) << c.name;
        // Taking the request in every round also shows that a refused name leaves none behind.
        std::optional<ReplayShelf::WatchRequest> request = shelf.takeWatchRequest();
        EXPECT_EQ(request.has_value(), c.refusal == R::None) << c.name;
        if (request) {
            EXPECT_EQ(request->file.endFrame, 3);
        }
    }
}

TEST_F(Shelf, InAReplayedSessionAnswersAsTheRecordedOneButTouchesNothing) {
    folder.write("best/good.rec", recording("1.0"));
    // The last setting marks the session as replayed. This shelf gets no recording callback, so
    // its answer from keep cannot depend on one.
    ReplayShelf replaying({folder.path() / "best", "1.0", true}, log);
    EXPECT_EQ(replaying.keep("level0-1"), "level0-1.rec") << "even with no recording of its own";
    EXPECT_FALSE(std::filesystem::exists(replaying.pathOf("level0-1.rec")));
    // Discarding here leaves the file in place, which the watch call below needs in order to
    // succeed.
    replaying.discard("good.rec");
    EXPECT_TRUE(std::filesystem::exists(replaying.pathOf("good.rec")));
    EXPECT_EQ(replaying.watch("good.rec"), ReplayShelf::Refusal::None);
    EXPECT_FALSE(replaying.takeWatchRequest()) << "the recorded session's watching is not played again";
    // Watching still looks at the folder, so a file that is not there is refused in a replayed
    // session too.
    EXPECT_EQ(replaying.watch("gone.rec"), ReplayShelf::Refusal::Missing);
}
