// The executable's screenshots, headless and in a real window under a virtual display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/PngFile.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// Runs the executable through the shell in a folder of its own and checks the picture files and
// messages it leaves. Each run overwrites out.txt, so output() has to be read before the next run.
struct Screenshots : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ragride-shots-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // The prefix goes straight before the binary and must end in a space, as the xvfb-run one
    // does. The result is the exit code, or -1 when the shell did not exit normally.
    int run(const std::string& prefix, const std::string& args) {
        std::string cmd = prefix + std::string(RAGRIDE_BINARY) + " --prefs " + (dir / "p.db").string() + " " +
                          args + " >" + (dir / "out.txt").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The sandbox: sky at the top, ground at the bottom, and plenty in between.
    void expectSandbox(const fs::path& file) {
        Pixels p = loadPng(file.string());
        // The size is asserted first because the fixed pixels below, such as (640, 700), lie
        // inside only a large enough picture. A failed ASSERT leaves this helper, not the calling
        // test.
        ASSERT_EQ(p.width, 1280) << output();
        ASSERT_EQ(p.height, 720);
        EXPECT_GT(distinctColours(p), 200u);
        EXPECT_GT(p.at(640, 160).b, p.at(640, 160).r) << "sky";
        EXPECT_GT(p.at(640, 700).r, p.at(640, 700).b) << "ground";
    }
};

TEST_F(Screenshots, AHeadlessRunSavesItsLastFrame) {
    ASSERT_EQ(run("", "--sandbox --headless --frames 120 --screenshot " + (dir / "shot.png").string()), 0)
        << output();
    expectSandbox(dir / "shot.png");
    // A screenshot that cannot be written fails the run with a message.
    EXPECT_EQ(run("", "--headless --frames 1 --screenshot " + (dir / "shot.png" / "x.png").string()), 1);
    EXPECT_NE(output().find("screenshot"), std::string::npos) << output();
}

TEST_F(Screenshots, AMissingFontIsReportedAndTheRunGoesOn) {
    // Exit code 0 together with the message shows that a missing font is a warning, not a failure.
    EXPECT_EQ(run("", "--sandbox --headless --frames 2 --font /no/such/font.ttf --screenshot " +
                          (dir / "f.png").string()),
              0);
    EXPECT_NE(output().find("cannot open the font /no/such/font.ttf"), std::string::npos) << output();
    EXPECT_TRUE(fs::exists(dir / "f.png"));
}

TEST_F(Screenshots, AWindowedRunUnderAVirtualDisplayDrawsTheSameScene) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The virtual screen, 1600x900, is larger than the expected 1280x720 picture.
    ASSERT_EQ(run("xvfb-run -a -s '-screen 0 1600x900x24' ",
                  "--sandbox --frames 120 --screenshot " + (dir / "w.png").string()),
              0)
        << output();
    expectSandbox(dir / "w.png");
}

} // namespace
