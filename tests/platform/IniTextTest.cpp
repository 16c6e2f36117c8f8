#include "platform/IniText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace vx30 {
namespace {

const char* const Missing = "<default>";

struct LookupCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    std::string expected;
};

TEST(IniLookup, ProfileFileRules) {
    const LookupCase cases[] = {
        {"plain", "[S]\nk=v\n", "S", "k", "v"},
        {"section case", "[vx-30 SETTING]\nk=v\n", "VX-30 Setting", "k", "v"},
        {"key case", "[S]\nLanguage Select=2\n", "S", "LANGUAGE select", "2"},
        {"blanks around", "[S]\n  k \t=  v w \t\n", "S", "k", "v w"},
        {"blanks before header", "  \t[S]  \nk=v\n", "S", "k", "v"},
        {"after the first =", "[S]\nk=a=b\n", "S", "k", "a=b"},
        {"double quotes", "[S]\nk=\"  v \"\n", "S", "k", "  v "},
        {"single quotes", "[S]\nk='v'\n", "S", "k", "v"},
        {"one pair only", "[S]\nk=\"\"v\"\"\n", "S", "k", "\"v\""},
        {"mismatched quotes", "[S]\nk='v\"\n", "S", "k", "'v\""},
        {"lone quote", "[S]\nk=\"\n", "S", "k", "\""},
        {"empty quotes", "[S]\nk=\"\"\n", "S", "k", ""},
        {"quote inside", "[S]\nk=a\"b\"\n", "S", "k", "a\"b\""},
        {"present but empty", "[S]\nExit->Caption=\n", "S", "Exit->Caption", ""},
        {"no equals sign", "[S]\nk\n", "S", "k", ""},
        {"key missing", "[S]\nk=v\n", "S", "other", Missing},
        {"section missing", "[S]\nk=v\n", "T", "k", Missing},
        {"empty file", "", "S", "k", Missing},
        {"key of another section", "[S]\na=1\n[T]\nk=v\n", "S", "k", Missing},
        {"key before any section", "k=v\n[S]\n", "S", "k", Missing},
        {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
        {"first section wins", "[S]\na=1\n[T]\n[s]\nk=2\n", "S", "k", Missing},
        {"name inside brackets kept", "[ S ]\nk=v\n", " S ", "k", "v"},
        {"last bracket closes", "[a]b]\nk=v\n", "a]b", "k", "v"},
        {"header without bracket", "[S]\n[T\nk=v\n", "S", "k", "v"},
        {"CRLF", "[S]\r\nk=v\r\nj=w\r\n", "S", "k", "v"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"no final line end", "[S]\nk=v", "S", "k", "v"},
        {"end-of-file mark", "[S]\nk=v\x1a", "S", "k", "v"},
        {"UTF-8 value", "[1]\nTabSheet1->Caption=儀表\n", "1", "TabSheet1->Caption", "儀表"},
        {"NUL in another line", std::string("[S]\nx\0y=1\nk=v\n", 14), "S", "k", "v"},
        {"NUL in the value", std::string("[S]\nk=a\0b\n", 10), "S", "k", std::string("a\0b", 3)},
        {"comment-like lines are keys", "[S]\n;k=v\nk=w\n", "S", "k", "w"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(IniLookup(c.content, c.section, c.key, Missing), c.expected) << c.name;
    }
}

TEST(IniFind, TellsMissingFromEmpty) {
    EXPECT_FALSE(IniFind("[S]\n", "S", "k").has_value());
    const auto empty = IniFind("[S]\nk=\n", "S", "k");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
}

TEST(IniLookup, CutsLongValuesToTheCharacterLimit) {
    const std::string ascii(3000, 'x');
    EXPECT_EQ(IniLookup("[S]\nk=" + ascii + "\n", "S", "k", ""), std::string(2047, 'x'));
    EXPECT_EQ(IniLookup("[S]\nk=" + std::string(2047, 'y') + "\n", "S", "k", ""),
              std::string(2047, 'y'));

    // Characters, not bytes: 3000 three-byte characters keep 2047 whole ones.
    std::string chinese;
    for (int i = 0; i < 3000; ++i) {
        chinese += "字";
    }
    const std::string cut = IniLookup("[S]\nk=" + chinese + "\n", "S", "k", "");
    EXPECT_EQ(cut.size(), 2047u * 3);
    EXPECT_EQ(cut, chinese.substr(0, 2047 * 3));

    // A quoted long value loses its opening quote; the closing one is cut off.
    const std::string quoted = "\"" + std::string(3000, 'z') + "\"";
    EXPECT_EQ(IniLookup("[S]\nk=" + quoted + "\n", "S", "k", ""), std::string(2047, 'z'));
}

TEST(IniLookup, SurvivesHugeLinesAndGarbage) {
    const std::string hugeLine(1 << 20, 'q');
    EXPECT_EQ(IniLookup(hugeLine + "\n[S]\nk=v\n", "S", "k", ""), "v");
    EXPECT_EQ(IniLookup("[S]\n" + hugeLine + "=x\nk=v", "S", "k", ""), "v");

    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 50; ++round) {
        std::string garbage(4096, '\0');
        for (char& c : garbage) {
            c = static_cast<char>(byte(random));
        }
        // Whatever the garbage holds, a clean section after it is found; the
        // garbage itself only has to be read without harm.
        EXPECT_EQ(IniLookup(garbage + "\n[Clean]\nk=v\n", "Clean", "k", ""), "v") << round;
        (void)IniLookup(garbage, "S", "k", "");
        const std::string cut = IniLookup("[S]\nk=" + garbage.substr(0, 3000) + "\n", "S", "k", "");
        EXPECT_LE(cut.size(), 3000u);
    }
}

struct ReplaceCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
};

TEST(IniReplace, ChangesOnlyWhatItMust) {
    const ReplaceCase cases[] = {
        {"new file", "", "VX-30 Setting", "Language Select", "0",
         "[VX-30 Setting]\nLanguage Select=0\n"},
        {"value replaced, rest kept",
         "; mine\n[A]\nx=1\n[vx-30 setting]\nLanguage Select = 2 \nz=3\n", "VX-30 Setting",
         "Language Select", "1", "; mine\n[A]\nx=1\n[vx-30 setting]\nLanguage Select =1\nz=3\n"},
        {"CRLF kept on the line", "[S]\r\nk=1\r\nj=2\r\n", "S", "k", "9", "[S]\r\nk=9\r\nj=2\r\n"},
        {"key added after the section's last key", "[S]\na=1\n\n[T]\nb=2\n", "S", "k", "v",
         "[S]\na=1\nk=v\n\n[T]\nb=2\n"},
        {"key added to an empty section", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
        {"key added at the end without a line end", "[S]\na=1", "S", "k", "v", "[S]\na=1\nk=v\n"},
        {"header alone without a line end", "[S]", "S", "k", "v", "[S]\nk=v\n"},
        {"section added with CRLF", "[A]\r\nx=1\r\n", "S", "k", "v",
         "[A]\r\nx=1\r\n[S]\r\nk=v\r\n"},
        {"section added after a last line without end", "[A]\nx=1", "S", "k", "v",
         "[A]\nx=1\n[S]\nk=v\n"},
        {"key line without equals sign", "[S]\nk\n", "S", "k", "v", "[S]\nk=v\n"},
        {"only the first section", "[S]\na=1\n[S]\nk=2\n", "S", "k", "v",
         "[S]\na=1\nk=v\n[S]\nk=2\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "2", "\xEF\xBB\xBF[S]\nk=2\n"},
        {"empty value", "[S]\nk=1\n", "S", "k", "", "[S]\nk=\n"},
    };
    for (const ReplaceCase& c : cases) {
        const auto result = IniReplace(c.content, c.section, c.key, c.value);
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(*result, c.expected) << c.name;
        EXPECT_EQ(IniLookup(*result, c.section, c.key, Missing), c.value) << c.name;
    }
}

TEST(IniReplace, RefusesTextsThatWouldNotReadBack) {
    struct Case {
        std::string section, key, value;
    } cases[] = {
        {"S", "k", "a\nb"}, {"S", "k", "a\rb"},
        {"S\n", "k", "v"},  {"S", "k\n", "v"},
        {"S", "a=b", "v"},  {"S", "", "v"},
        {"S", "[k", "v"},   {"S", " k", "v"},
        {"S", "k ", "v"},   {"S", "k", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(IniCanWrite(c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_FALSE(IniReplace("[S]\nk=1\n", c.section, c.key, c.value).has_value());
    }
    EXPECT_TRUE(IniCanWrite("VX-30 Setting", "Language Select", "0"));
}

} // namespace
} // namespace vx30
