#include "ctl/CommandLine.h"

#include <gtest/gtest.h>

namespace vx30::ctl {
namespace {

TEST(CommandLine, OptionsTakeTheirValuesEitherWayAndTheRestIsPositional) {
    ParsedArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseArguments(
        {"read", "--port", "/dev/pts/3", "--format=json", "-5", "--all", "--", "--not-an-option"},
        {{"--port", true}, {"--format", true}, {"--all", false}}, parsed, error))
        << error;
    EXPECT_EQ(parsed.Positional, (std::vector<std::string>{"read", "-5", "--not-an-option"}));
    EXPECT_EQ(parsed.Value("--port"), "/dev/pts/3");
    EXPECT_EQ(parsed.Value("--format"), "json");
    EXPECT_TRUE(parsed.Has("--all"));
    EXPECT_FALSE(parsed.Has("--item"));
    EXPECT_FALSE(parsed.Help);
}

TEST(CommandLine, WrongOptionsAreRefusedWithAReason) {
    const struct {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {{"--prot", "x"}, "unknown option --prot"},
        {{"--port"}, "--port needs a value"},
        {{"--all=yes"}, "--all takes no value"},
        // A repeat would otherwise win silently over the first, in either form.
        {{"--port", "/dev/a", "--port", "/dev/b"}, "--port is given twice"},
        {{"--port=/dev/a", "--port", "/dev/a"}, "--port is given twice"},
        {{"--port", "", "--port=/dev/b"}, "--port is given twice"},
        {{"--all", "x", "--all"}, "--all is given twice"},
    };
    for (const auto& c : cases) {
        ParsedArguments parsed;
        std::string error;
        SCOPED_TRACE(c.reason);
        EXPECT_FALSE(
            ParseArguments(c.arguments, {{"--port", true}, {"--all", false}}, parsed, error));
        EXPECT_EQ(error, c.reason);
    }
}

TEST(CommandLine, HelpIsSeenAnywhere) {
    ParsedArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseArguments({"upload", "-h"}, {}, parsed, error));
    EXPECT_TRUE(parsed.Help);
}

TEST(CommandLine, ClockMinutes) {
    const struct {
        const char* text;
        bool endOfDay;
        bool ok;
        int32_t second;
    } cases[] = {
        {"00:00", false, true, 0},    {"8:05", false, true, 29100}, {"23:59", false, true, 86340},
        {"24:00", true, true, 86400}, {"24:00", false, false, 0},   {"24:01", true, false, 0},
        {"12:60", false, false, 0},   {"12:5", false, false, 0},    {"1200", false, false, 0},
        {"-1:00", false, false, 0},   {"12:-1", false, false, 0},   {"", false, false, 0},
        {"123:00", false, false, 0},  {"12:00x", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t second = -7;
        EXPECT_EQ(ParseClockMinute(c.text, c.endOfDay, second), c.ok);
        if (c.ok) {
            EXPECT_EQ(second, c.second);
        }
    }
}

TEST(CommandLine, NumbersAndSeconds) {
    int64_t number = 0;
    EXPECT_TRUE(ParseWholeNumber("254", 1, 254, number));
    EXPECT_EQ(number, 254);
    for (const char* bad : {"255", "0", "", "-", "1e2", "12x", " 5", "99999999999999999999999"}) {
        EXPECT_FALSE(ParseWholeNumber(bad, 1, 254, number)) << bad;
    }
    double seconds = 0;
    EXPECT_TRUE(ParseSeconds("2.5", seconds));
    EXPECT_DOUBLE_EQ(seconds, 2.5);
    for (const char* bad : {"0", "-1", "", ".", "1.2.3", "inf", "nan", "1e3", "40000000"}) {
        EXPECT_FALSE(ParseSeconds(bad, seconds)) << bad;
    }
}

} // namespace
} // namespace vx30::ctl
