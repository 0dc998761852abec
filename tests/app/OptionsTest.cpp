#include <gtest/gtest.h>

#include "app/Options.h"

using namespace ragride;

TEST(Options, ParsesEveryFlagWithSpaceOrEqualsValues) {
    auto r = parseOptions({"--headless", "--frames", "120", "--seconds=2.5", "--scene", "2", "--prefs",
                           "p.db", "--assets=dir", "--summary", "s.json", "--seed", "7", "--screenshot",
                           "shot.png", "--font=f.ttf", "--sandbox"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seconds, 2.5);
    EXPECT_EQ(r.options.scene, 2);
    EXPECT_EQ(r.options.prefsPath, "p.db");
    EXPECT_EQ(r.options.assetsDir, "dir");
    EXPECT_EQ(r.options.summaryPath, "s.json");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.screenshotPath, "shot.png");
    EXPECT_EQ(r.options.fontPath, "f.ttf");
    EXPECT_TRUE(r.options.sandbox);
}

TEST(Options, RejectsUnknownFlagsAndBadValuesWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    for (const Case& c : std::vector<Case>{{{"--bogus"}, "--bogus"},
                                           {{"--frames"}, "--frames"},
                                           {{"--frames", "ten"}, "ten"},
                                           {{"--frames", "-1"}, "-1"},
                                           {{"--seconds", "nan"}, "nan"},
                                           {{"--scene", "1x"}, "1x"},
                                           {{"--headless=yes"}, "no value"},
                                           {{"stray"}, "stray"}}) {
        auto r = parseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}
