#include "views/PrintableText.h"

#include <gtest/gtest.h>

namespace vx30 {
namespace {

constexpr const char* R = "\xEF\xBF\xBD"; // U+FFFD

TEST(PrintableText, ControlCharactersAndBrokenBytesBecomeReplacementCharacters) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"VX3024060017", "VX3024060017"},
        {"", ""},
        // Names in all three languages and signs the units use stay.
        {"190 - \u5F15\u64CE\u8F49\u901F \u2103 \u00B0 \u00E9",
         "190 - \u5F15\u64CE\u8F49\u901F \u2103 \u00B0 \u00E9"},
        {"\U0001F600", "\U0001F600"},
        // C0: a screen clear, a title change, a bell, a line break, a tab.
        {"\x1b[2J\x1b[H", std::string(R) + "[2J" + R + "[H"},
        {"\x1b]0;owned\x07", std::string(R) + "]0;owned" + R},
        {"a\nb\rc\td", std::string("a") + R + "b" + R + "c" + R + "d"},
        {std::string("a\0b", 3), std::string("a") + R + "b"},
        {"\x7f", R},
        // C1 as UTF-8 (an 8-bit CSI, NEL) and as the bare byte.
        {"\xC2\x9B"
         "2J",
         std::string(R) + "2J"},
        {"\xC2\x85", R},
        {"\xC2\xA0", "\xC2\xA0"}, // U+00A0 is no control
        {"\x9B"
         "2J",
         std::string(R) + "2J"},
        // Broken UTF-8: every byte that is no part of a sequence.
        {"\xE5\xBC", std::string(R) + R},
        {"\xC0\xAF", std::string(R) + R},                 // overlong "/"
        {"\xED\xA0\x80", std::string(R) + R + R},         // a surrogate
        {"\xF4\x90\x80\x80", std::string(R) + R + R + R}, // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(PrintableText(c.text), c.shown);
    }
}

TEST(PrintableText, SequenceLengths) {
    EXPECT_EQ(Utf8SequenceLength("a", 0), 1u);
    EXPECT_EQ(Utf8SequenceLength("\xC2\xA0", 0), 2u);
    EXPECT_EQ(Utf8SequenceLength("\xE5\xBC\x95", 0), 3u);
    EXPECT_EQ(Utf8SequenceLength("\xF0\x9F\x98\x80", 0), 4u);
    EXPECT_EQ(Utf8SequenceLength("x\xE5\xBC", 1), 0u); // cut at the end
    EXPECT_EQ(Utf8SequenceLength("\x80", 0), 0u);
    EXPECT_TRUE(IsC1Control("\xC2\x80", 0));
    EXPECT_TRUE(IsC1Control("\xC2\x9F", 0));
    EXPECT_FALSE(IsC1Control("\xC2\xA0", 0));
    EXPECT_FALSE(IsC1Control("\xC2", 0));
}

} // namespace
} // namespace vx30
