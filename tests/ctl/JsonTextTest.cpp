#include "JsonReader.h"

#include "ctl/JsonText.h"

#include <gtest/gtest.h>

namespace vx30::ctl {
namespace {

struct EscapeCase {
    const char* name;
    std::string input;
    std::string expected; // without the quotes
};

TEST(JsonText, EveryByteComesOutAsValidJson) {
    const EscapeCase cases[] = {
        {"plain", "Engine Speed", "Engine Speed"},
        {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
        {"named controls", "\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        {"other controls", std::string("\x00\x01\x1f", 3), "\\u0000\\u0001\\u001f"},
        {"delete", "\x7f", "\\u007f"},
        {"slash stays", "KM/H", "KM/H"},
        {"two-byte UTF-8", "\xC2\xB0", "\xC2\xB0"},
        {"C1 controls",
         "\xC2\x80\xC2\x9B"
         "2J\xC2\xA0",
         "\\u0080\\u009b"
         "2J\xC2\xA0"},
        {"Chinese", "\xE5\xBC\x95\xE6\x93\x8E", "\xE5\xBC\x95\xE6\x93\x8E"},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"stray continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
        {"Latin-1 byte", "caf\xE9", "caf\xEF\xBF\xBD"},
        {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong three-byte", "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut at the end", "x\xE6\x97", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"byte FF", "\xFF", "\xEF\xBF\xBD"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        AppendJsonString(out, c.input);
        EXPECT_EQ(out, "\"" + c.expected + "\"");
        test::Json parsed;
        EXPECT_TRUE(test::JsonReader::Parse(out, parsed)) << out;
    }
}

TEST(JsonText, AllTwoHundredFiftySixBytesInOneStringParse) {
    std::string every;
    for (int b = 0; b < 256; ++b) {
        every += static_cast<char>(b);
    }
    std::string out;
    AppendJsonString(out, every);
    test::Json parsed;
    ASSERT_TRUE(test::JsonReader::Parse(out, parsed));
    // The ASCII half comes back exactly.
    EXPECT_EQ(parsed.text.substr(0, 128), every.substr(0, 128));
}

} // namespace
} // namespace vx30::ctl
