// How vx30-render's commands take their command lines apart: the forms an
// option's value may take, what cannot be split, and what is refused once
// split (an option given twice) whatever the command.
#include "render/RenderCommandLine.h"
#include "RenderRun.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vx30 {
namespace {

using drawtest::Outcome;
using drawtest::Render;

using Values = std::vector<std::pair<size_t, std::string>>;

// Options 0 --unit, 1 -o/--output, 2 --byte (repeats).
const std::vector<CommandOption> SampleOptions = {
    {"--unit", false}, {"-o,--output", false}, {"--byte", true}};

TEST(RenderCommandLine, ValuesInEveryFormAndInTheOrderGiven) {
    const struct {
        std::vector<std::string> Arguments;
        Values Expected;
        bool Help;
    } cases[] = {
        {{"--unit", "rpm", "-o", "a.png"}, {{0, "rpm"}, {1, "a.png"}}, false},
        {{"--output=a.png", "--unit=x=y"}, {{1, "a.png"}, {0, "x=y"}}, false},
        {{"-o=a.png"}, {{1, "a.png"}}, false},
        {{"-oa.png"}, {{1, "a.png"}}, false},
        // An empty value after "=" is the value; the next argument is not.
        {{"--unit=", "-o", "a.png"}, {{0, ""}, {1, "a.png"}}, false},
        {{"--unit", ""}, {{0, ""}}, false},
        // A value is the next argument, whatever it looks like.
        {{"--unit", "--help"}, {{0, "--help"}}, false},
        {{"--unit", "-1", "-o", "--unit="}, {{0, "-1"}, {1, "--unit="}}, false},
        {{"--byte", "1=2", "--unit", "u", "--byte=3=4"}, {{2, "1=2"}, {0, "u"}, {2, "3=4"}}, false},
        {{"-o", "a.png", "-h"}, {{1, "a.png"}}, true},
        {{"--help"}, {}, true},
    };
    for (const auto& c : cases) {
        std::vector<GivenValue> values;
        bool help = false;
        EXPECT_EQ(SplitCommandLine(c.Arguments, SampleOptions, values, help), "") << c.Arguments[0];
        Values got;
        for (const GivenValue& value : values) {
            got.emplace_back(value.Option, value.Value);
        }
        EXPECT_EQ(got, c.Expected) << c.Arguments[0];
        EXPECT_EQ(help, c.Help) << c.Arguments[0];
    }
}

TEST(RenderCommandLine, WhatCannotBeSplitIsNamedEvenWithHelp) {
    const struct {
        std::vector<std::string> Arguments;
        const char* Error;
    } cases[] = {
        {{"--unit"}, "option --unit needs a value"},
        {{"--help", "-o"}, "option -o needs a value"},
        {{"--colour=red", "--help"}, "unknown option --colour"},
        {{"--help", "--colour", "red"}, "unknown option --colour"},
        {{"-x"}, "unexpected argument '-x'"},
        {{"-1"}, "unexpected argument '-1'"},
        {{"stray", "--help"}, "unexpected argument 'stray'"},
        {{"-o", "a.png", "--", "--unit", "u"}, "unexpected argument '--'"},
    };
    for (const auto& c : cases) {
        std::vector<GivenValue> values;
        bool help = false;
        EXPECT_EQ(SplitCommandLine(c.Arguments, SampleOptions, values, help), c.Error)
            << c.Arguments[0];
    }
}

class RenderCommandLineRun : public drawtest::RenderFolderTest {};

// A second value would silently win over the first; a script that builds
// its command line by appending would not see which counts.
TEST_F(RenderCommandLineRun, AnOptionGivenTwiceIsRefused) {
    const std::string png = PathOf("x.png");
    const std::string day = PathOf("day.rec");
    const std::vector<std::string> gauge = {"gauge", "--kind",  "270", "--size",
                                            "50x40", "--value", "3"};
    auto with = [](std::vector<std::string> all, std::vector<std::string> extra) {
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const struct {
        std::vector<std::string> Arguments;
        const char* Message;
    } cases[] = {
        {with(gauge, {"--kind", "90", "-o", png}), "--kind is given twice"},
        {with(gauge, {"-o", png, "--output", png}), "-o is given twice"},
        {with(gauge, {"-o", png, "--unit", "a", "--unit", "a"}), "--unit is given twice"},
        {{"meter", "-o", png, "--lang", "1", "--lang=2"}, "--lang is given twice"},
        {{"meter", "-o", png, "--byte", "17=1", "--byte", "17=2"}, "--byte 17 is given twice"},
        {{"meter", "-o", png, "--param", "29=1", "--param", "29=1"}, "--param 29 is given twice"},
        {{"meter", "-o", png, "--adtc", "3:0,0,0,0,0", "--adtc", "3:1,1,1,1,1"},
         "--adtc 3 is given twice"},
        {{"curve", "--record", day, "--record", day, "-o", png}, "--record is given twice"},
        {{"sample-day", "-o", day, "--seed", "1", "--seed", "2"}, "--seed is given twice"},
    };
    for (const auto& c : cases) {
        const Outcome run = Render(c.Arguments);
        EXPECT_EQ(run.Code, 2) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(png)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(day)));

    // Entries of a repeating option that name different items are no repetition.
    const Outcome entries = Render({"meter", "-o", png, "--byte", "17=1", "--byte", "7=2", "--word",
                                    "15=3", "--word", "16=4"});
    EXPECT_EQ(entries.Code, 0) << entries.Err;
}

TEST_F(RenderCommandLineRun, JoinedAndEmptyValuesOfARealCommand) {
    const std::string png = PathOf("joined.png");
    const Outcome joined =
        Render({"gauge", "--kind=fuel", "--size=50x40", "--value=3", "--unit=", "-o=" + png});
    EXPECT_EQ(joined.Code, 0) << joined.Err;
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(50, 40));

    // "--output=" is an empty file name, not a request to write to "--kind".
    const Outcome empty =
        Render({"gauge", "--output=", "--kind", "fuel", "--size", "50x40", "--value", "3"});
    EXPECT_EQ(empty.Code, 2);
    EXPECT_NE(empty.Err.find("-o wants a file name"), std::string::npos) << empty.Err;
}

TEST(RenderCommandLineHelp, HelpGoesBeforeWrongValuesAndMissingOptions) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"gauge", "--kind", "360", "--help"},
          std::vector<std::string>{"meter", "--byte", "99=1", "-h"},
          std::vector<std::string>{"curve", "--help", "--item", "9"},
          std::vector<std::string>{"sample-day", "--seed", "x", "--help"}}) {
        const Outcome run = Render(arguments);
        EXPECT_EQ(run.Code, 0) << arguments[0];
        EXPECT_EQ(run.Out.rfind("usage: vx30-render " + arguments[0], 0), 0u) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
}

} // namespace
} // namespace vx30
