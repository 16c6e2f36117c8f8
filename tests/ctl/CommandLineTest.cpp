#include "tool/CommandLine.h"

#include <gtest/gtest.h>

namespace vx30::tool {
namespace {

TEST(CommandLine, OptionsTakeTheirValuesEitherWayAndTheRestIsPositional) {
    ParsedArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseCommandArguments(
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
        {{"--port", "/dev/a", "--port"}, "--port is given twice"},
        // CLI11 reads these as the bare flag; they are a value all the same.
        {{"--all=true"}, "--all takes no value"},
        {{"--all="}, "--all takes no value"},
        {{"--help=x"}, "unknown option --help"},
        // The first thing wrong on the line is the one named.
        {{"--bogus", "--port", "a", "--port", "b"}, "unknown option --bogus"},
        {{"--port", "a", "--port", "b", "--bogus=1"}, "--port is given twice"},
        {{"--all=1", "--bogus"}, "--all takes no value"},
    };
    for (const auto& c : cases) {
        ParsedArguments parsed;
        std::string error;
        SCOPED_TRACE(c.reason);
        EXPECT_FALSE(ParseCommandArguments(c.arguments, {{"--port", true}, {"--all", false}},
                                           parsed, error));
        EXPECT_EQ(error, c.reason);
    }
}

TEST(CommandLine, ARepeatableOptionKeepsEveryValueInOrder) {
    const std::vector<OptionRule> rules = {{"--port", true, true}, {"--mqtt", true}};
    ParsedArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseCommandArguments(
        {"--port", "a=/dev/x", "--mqtt", "m", "--port=b=/dev/y", "--port", "a=/dev/x"}, rules,
        parsed, error))
        << error;
    EXPECT_EQ(parsed.All("--port"), (std::vector<std::string>{"a=/dev/x", "b=/dev/y", "a=/dev/x"}));
    EXPECT_TRUE(parsed.Has("--port"));
    EXPECT_EQ(parsed.Value("--mqtt"), "m");
    EXPECT_TRUE(parsed.All("--mqtt").empty()) << "only repeatable options are listed";
    // The others stay strict, and a repeatable one still needs its value.
    EXPECT_FALSE(
        ParseCommandArguments({"--port", "a", "--mqtt", "m", "--mqtt", "n"}, rules, parsed, error));
    EXPECT_EQ(error, "--mqtt is given twice");
    EXPECT_FALSE(ParseCommandArguments({"--port", "a", "--port"}, rules, parsed, error));
    EXPECT_EQ(error, "--port needs a value");
}

// Where CLI11 on its own would read a command line otherwise.
TEST(CommandLine, EmptyValuesDashesAndPlusesMeanWhatTheySay) {
    const std::vector<OptionRule> rules = {{"--port", true}, {"--all", false}};
    ParsedArguments parsed;
    std::string error;
    // An empty value (an unset shell variable) does not take the next word.
    ASSERT_TRUE(ParseCommandArguments({"--port=", "--all"}, rules, parsed, error)) << error;
    EXPECT_EQ(parsed.Value("--port"), "");
    EXPECT_TRUE(parsed.Has("--all"));
    // "--" as a value ends nothing.
    ASSERT_TRUE(ParseCommandArguments({"--port", "--", "--all"}, rules, parsed, error)) << error;
    EXPECT_EQ(parsed.Value("--port"), "--");
    EXPECT_TRUE(parsed.Has("--all"));
    // Words with one dash or with pluses are words.
    ASSERT_TRUE(ParseCommandArguments({"-hx", "++", "-", "x"}, rules, parsed, error)) << error;
    EXPECT_EQ(parsed.Positional, (std::vector<std::string>{"-hx", "++", "-", "x"}));
    EXPECT_FALSE(parsed.Help);
}

TEST(CommandLine, HelpIsSeenAnywhere) {
    ParsedArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseCommandArguments({"upload", "-h"}, {}, parsed, error));
    EXPECT_TRUE(parsed.Help);
    // Twice is no harm, but after "--" it is a word.
    ASSERT_TRUE(ParseCommandArguments({"--help", "x", "-h", "--help"}, {}, parsed, error));
    EXPECT_TRUE(parsed.Help);
    ASSERT_TRUE(ParseCommandArguments({"--", "--help", "-h"}, {}, parsed, error));
    EXPECT_FALSE(parsed.Help);
    EXPECT_EQ(parsed.Positional, (std::vector<std::string>{"--help", "-h"}));
}

} // namespace
} // namespace vx30::tool
