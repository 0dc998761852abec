// Opening with the system: the opener gets the address as one argument, never a shell line, and
// refuses what is not an address.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/services/SystemOpener.h"

using namespace platform;

TEST(SystemOpener, StartsTheDesktopOpenerWithTheAddressAsItsOneArgument) {
    Log log;
    std::vector<std::string> lines;
    log.setSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    SystemOpener opener;
    opener.setLog(&log);
    std::vector<std::vector<std::string>> started;
    opener.setLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return std::string();
    });

    // Shell syntax is just text in one argument.
    EXPECT_TRUE(opener.open("https://example.org/privacy?a=1&b=$(touch x);`y`"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0],
              (std::vector<std::string>{"xdg-open", "https://example.org/privacy?a=1&b=$(touch x);`y`"}));

    for (const char* bad : {"", "-h", "--version", "no-scheme.example", "://x", "1http://x",
                            "market://details?id=a\nb", "https://x\x7f"}) {
        EXPECT_FALSE(opener.open(bad)) << bad;
    }
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(lines.size(), 8u);

    opener.setLauncher([](const std::vector<std::string>&) { return std::string("cannot start xdg-open"); });
    EXPECT_FALSE(opener.open("https://example.org/"));
    EXPECT_NE(lines.back().find("cannot start xdg-open"), std::string::npos);
}

// The real launcher: a program that is not there is reported, not a crash or a hang.
TEST(SystemOpener, AMissingOpenerProgramIsReported) {
    Log log;
    std::string last;
    log.setSink([&](LogLevel, std::string_view l) { last = l; });
    SystemOpener opener;
    opener.setLog(&log);
    EXPECT_EQ(SystemOpener::command("https://x.invalid/"),
              (std::vector<std::string>{"xdg-open", "https://x.invalid/"}));
    const char* path = std::getenv("PATH");
    std::string saved = path ? path : "";
    setenv("PATH", "/nonexistent-ragride-path", 1);
    bool opened = opener.open("https://x.invalid/");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_NE(last.find("cannot start xdg-open"), std::string::npos) << last;
}
