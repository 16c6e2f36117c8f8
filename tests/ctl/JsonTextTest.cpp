#include "tool/JsonText.h"

#include "protocol/LiveTables.h"
#include "views/AdtcTexts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vx30::tool {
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
        {"cut before ASCII", "\xE6\x97x", "\xEF\xBF\xBD\xEF\xBF\xBDx"},
        {"byte FF", "\xFF", "\xEF\xBF\xBD"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = JsonText(c.input);
        EXPECT_EQ(out, "\"" + c.expected + "\"");
        EXPECT_TRUE(nlohmann::json::accept(out)) << out;
    }
}

TEST(JsonText, AllTwoHundredFiftySixBytesInOneStringParse) {
    std::string every;
    for (int b = 0; b < 256; ++b) {
        every += static_cast<char>(b);
    }
    const nlohmann::json parsed = nlohmann::json::parse(JsonText(every), nullptr, false);
    ASSERT_TRUE(parsed.is_string());
    // The ASCII half comes back exactly.
    EXPECT_EQ(parsed.get<std::string>().substr(0, 128), every.substr(0, 128));
}

// Strings deep inside arrays and objects are cleaned as well, and the
// fields keep the order they were added in.
TEST(JsonText, NestedStringsAreCleanedAndFieldsKeepTheirOrder) {
    const JsonDocument document = {{"z", {"a\xFF", {{"y", "\x7f"}}}}, {"a", 1}, {"m", nullptr}};
    EXPECT_EQ(JsonText(document),
              "{\"z\":[\"a\xEF\xBF\xBD\",{\"y\":\"\\u007f\"}],\"a\":1,\"m\":null}");
}

// The engine hours go out as the trouble code page shows them, never in
// a number format of the JSON library's own ("1200.0", "6.1500000000000004").
TEST(JsonText, NumbersAsWrittenStayAsWritten) {
    AdtcRecord record;
    std::vector<uint32_t> counts = {0xFFFFFFFFu, 0xFFFFFFFEu, 4294967281u, 123456789u};
    for (uint32_t count = 0; count < 200000; ++count) {
        counts.push_back(count);
    }
    for (uint32_t count : counts) {
        record.EngineHours = count;
        const std::string hours = AdtcHoursText(record, ".");
        ASSERT_EQ(JsonText(JsonNumberAsWritten(hours)), hours) << count;
    }
    EXPECT_TRUE(JsonNumberAsWritten("12x").is_null());
    EXPECT_TRUE(JsonNumberAsWritten("\"12\"").is_null());
}

} // namespace
} // namespace vx30::tool
