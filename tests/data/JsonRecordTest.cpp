// Reading a JSON answer into a record's text fields: by name, top level only, and a clear no for
// anything that is not one JSON object.
#include <gtest/gtest.h>

#include "platform/data/JsonRecord.h"

using namespace platform;

namespace {
struct Answer {
    static constexpr const char* kTypeName = "Answer";
    static void describe(Describe<Answer>& d) {
        d.field("country", &Answer::country).field("city", &Answer::city).field("count", &Answer::count);
    }
    std::string country = "unset";
    std::string city = "unset";
    int count = 7; // not text: never filled
};
} // namespace

TEST(JsonRecord, FillsTextFieldsByNameFromTheOuterObjectOnly) {
    struct Case {
        std::string text;
        bool object;
        std::string country, city;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"ip": "1.2.3.4", "country": "DE", "city": "Köln"})", true, "DE", "Köln"},
             {R"({"country": "DE"})", true, "DE", "unset"},
             // Not text, nested, or a name that only differs in case: left alone.
             {R"({"country": 49, "City": "x", "nested": {"city": "inner"}, "count": "3"})", true, "unset",
              "unset"},
             {R"({"list": [{"country": "FR"}], "country": "IT"})", true, "IT", "unset"},
             {R"({"country": "A", "country": "B"})", true, "B", "unset"},
             {"{}", true, "unset", "unset"},
             {"", false, "", ""},
             {"not json", false, "", ""},
             {R"(["country", "DE"])", false, "", ""},
             {R"("DE")", false, "", ""},
             {R"({"country": "DE"} {"city": "x"})", false, "", ""},
             {R"({"country": "DE")", false, "", ""},
             {R"({"country": 1e400})", false, "", ""},
             {"{\"country\": \"\xff\"}", false, "", ""},
         }) {
        Answer a;
        bool object = readTextMembers(c.text, a);
        EXPECT_EQ(object, c.object) << c.text;
        if (object) {
            EXPECT_EQ(a.country, c.country) << c.text;
            EXPECT_EQ(a.city, c.city) << c.text;
        }
        EXPECT_EQ(a.count, 7);
    }
}

TEST(JsonRecord, AnyDepthIsReadWithoutRecursion) {
    std::string deep =
        "{\"a\": " + std::string(200000, '[') + std::string(200000, ']') + ", \"country\": \"NL\"}";
    Answer a;
    EXPECT_TRUE(readTextMembers(deep, a));
    EXPECT_EQ(a.country, "NL");
    EXPECT_FALSE(readTextMembers("{\"a\": " + std::string(200000, '['), a));
}
