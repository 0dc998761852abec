/*
 * Checks how a list of arguments becomes either a filled set of options or a one-line error. The
 * tests call parseOptions directly, without starting the game, and the files they name are never
 * needed. Where the arguments are good, the error is asserted empty before the options are looked
 * at. Where they are bad, a table pairs each argument list with a piece of the message it must
 * produce, so the rest of the wording stays free to change.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using namespace ragride;

TEST(Options, ParsesEveryFlagWithSpaceOrEqualsValues) {
    // Mixes the two ways to give a value, "--frames 120" and "--seconds=2.5", with flags that take
    // none, so a value read from the wrong place would shift the options after it.
    auto r = parseOptions({"--headless", "--frames", "120", "--seconds=2.5", "--scene", "2", "--prefs",
                           "p.db", "--assets=dir", "--summary", "s.json", "--seed", "7", "--screenshot",
                           "shot.png", "--font=f.ttf", "--sandbox"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    // The exact comparison holds because 2.5 has an exact binary form.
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
    // The text in mentions may stand anywhere in the error, and is mostly the flag or the value at
    // fault.
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Covers a value missing at the end of the list, "nan", which common number parsers accept,
    // digits with a tail as in "1x", and a value given to a plain switch. The 5000 letters must
    // come back shortened, ending in "...'", which keeps the message below the 200 characters
    // checked for each case.
    for (const Case& c : std::vector<Case>{{{"--bogus"}, "--bogus"},
                                           {{"--frames"}, "--frames"},
                                           {{"--frames", "ten"}, "ten"},
                                           {{"--frames", "-1"}, "-1"},
                                           {{"--seconds", "nan"}, "nan"},
                                           {{"--scene", "1x"}, "1x"},
                                           {{"--headless=yes"}, "no value"},
                                           {{"stray"}, "stray"},
                                           {{std::string(5000, 'x')}, "xxx...'"}}) {
        auto r = parseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
        EXPECT_LT(r.error.size(), 200u);
    }
}

// Whole numbers are read into the range of what they set, never cast into it: 4294967298 is not
// scene 2 (the table below has the refusals).
TEST(Options, WholeNumbersTakeTheirFieldsWholeRange) {
    // The ends of the ranges: 2147483647 is the largest 32-bit signed number, for level, and
    // 4294967295 the largest unsigned one, for seed. Reading the seed through a signed 32-bit
    // number would lose its upper half.
    auto edge =
        parseOptions({"--level", "2147483647", "--vehicle=0", "--seed", "4294967295", "--scene", "2"});
    ASSERT_EQ(edge.error, "");
    EXPECT_EQ(edge.options.level, 2147483647);
    EXPECT_EQ(edge.options.vehicle, 0);
    EXPECT_EQ(edge.options.seed, 4294967295u);
}

TEST(Options, PreferencesAreTypedByTheirPrefixAndBadValuesSayWhatTheFlagWants) {
    // A value without a prefix is a whole number; int:, float: and str: name the type. The key
    // ends at its first equals sign, so "SLanguageL=str:a=b" keeps "a=b" as its text, and in
    // "--pref=sliderSlowMo=float:1.25" the first sign ends the flag and the next one the key.
    // Nothing after str: is a valid empty text. The list keeps the order of the command line.
    auto r = parseOptions({"--pref", "curLevel=2", "--pref=sliderSlowMo=float:1.25", "--pref",
                           "SLanguageL=str:a=b", "--pref", "zapusk=int:-4", "--pref", "empty=str:"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.preferences, (std::vector<Preference>{{"curLevel", 2},
                                                              {"sliderSlowMo", 1.25f},
                                                              {"SLanguageL", std::string("a=b")},
                                                              {"zapusk", -4},
                                                              {"empty", std::string()}}));
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Refusals of three kinds: badly formed preferences, flags that do not go together, in
    // whichever order they come, and numbers out of range. The byte ff never occurs in UTF-8, and
    // c3 needs a following byte that "=" is not. Cut to 32 bits, 4294967296 would turn into level
    // 0 and 4294967295 into vehicle -1, so both must be refused before any conversion. The last
    // number is too large even for 64 bits.
    for (const Case& c : std::vector<Case>{
             {{"--pref", "curLevel"}, "--pref wants KEY=VALUE"},
             {{"--pref", "=3"}, "--pref wants KEY=VALUE"},
             {{"--pref", "SLanguageL=EN"},
              "--pref SLanguageL wants a whole number, not 'EN' (write float:EN or str:EN"},
             {{"--pref", "a=int:99999999999"}, "--pref a wants a whole number"},
             {{"--pref", "a=float:nan"}, "--pref a wants a number after float:"},
             {{"--pref", "SLanguageL=str:\xff"}, "--pref SLanguageL wants UTF-8 text after str:"},
             {{"--pref", "\xc3=1"}, "--pref wants a key in UTF-8 text"},
             {{"--replay", "r.rec", "--input", "s.rec"}, "--input cannot go with --replay"},
             {{"--replay", "r.rec", "--record", "again.rec"}, "--record cannot go with --replay"},
             {{"--prefs", "p.db", "--replay", "r.rec"}, "--prefs cannot go with --replay"},
             {{"--replay", "r.rec", "--level", "2"}, "--level cannot go with --replay"},
             {{"--replay", "r.rec", "--autopilot"}, "--autopilot cannot go with --replay"},
             {{"--sweep", "--prefs", "p.db"}, "--prefs cannot go with --sweep"},
             {{"--sweep", "--scene", "1"}, "--scene cannot go with --sweep"},
             {{"--jobs", "2"}, "--jobs goes with --sweep only"},
             {{"--sweep", "--jobs", "0"}, "--jobs wants a whole number from 1 to 64"},
             {{"--scene", "4294967298"},
              "--scene wants a whole number from 0 to 2147483647, not '4294967298'"},
             {{"--level", "4294967296"}, "--level wants a whole number from 0 to 2147483647"},
             {{"--vehicle", "4294967295"}, "--vehicle wants a whole number from 0 to 2147483647"},
             {{"--vehicle", "-1"}, "--vehicle wants a whole number from 0"},
             {{"--seed", "4294967296"}, "--seed wants a whole number from 0 to 4294967295"},
             {{"--seed", "-1"}, "--seed wants a whole number"},
             {{"--frames", "99999999999999999999"},
              "--frames wants a whole number from 0 to 9223372036854775807"},
         }) {
        auto bad = parseOptions(c.args);
        // Matches the beginning of the message only, so a table entry may stop before the part
        // that quotes the value.
        EXPECT_EQ(bad.error.rfind(c.error, 0), 0u) << bad.error;
    }
}
