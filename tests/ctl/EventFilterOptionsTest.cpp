#include "ctl/EventFilterOptions.h"

#include <gtest/gtest.h>

#include <ctime>

namespace vx30::ctl {

using namespace tool;

namespace {

constexpr int64_t Now = 1797463150273; // 2026-12-16 23:19:10.273 UTC
constexpr int64_t Minute = 60 * 1000;

// Local midnight of a day, as the system's time zone has it.
int64_t LocalMidnight(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local)) * 1000;
}

TEST(EventFilterOptions, InstantsAreDatesOrTimesBackFromNow) {
    const struct {
        const char* text;
        bool until;
        int64_t expected;
    } cases[] = {
        {"7d", false, Now - 7 * 24 * 60 * Minute},
        {"12h", false, Now - 12 * 60 * Minute},
        {"30m", true, Now - 30 * Minute},
        {"0h", true, Now},
        {"2026-12-16", false, LocalMidnight(2026, 12, 16)},
        // --until takes in the whole day it names.
        {"2026-12-16", true, LocalMidnight(2026, 12, 17)},
        {"2026-12-31", true, LocalMidnight(2027, 1, 1)},
        {"2024-02-29", false, LocalMidnight(2024, 2, 29)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t instant = 0;
        std::string error;
        ASSERT_TRUE(ParseEventInstant(c.text, c.until, Now, instant, error)) << error;
        EXPECT_EQ(instant, c.expected);
    }
}

TEST(EventFilterOptions, AnythingElseIsRefusedWithTheOptionNamed) {
    for (const char* text : {"", "d", "7", "7w", "-7d", "7 d", "1.5h", "+3h", "yesterday",
                             "2026-13-01", "2026-02-30", "2023-02-29", "2026-1-01", "2026/12/16",
                             "1969-12-31", "2026-12-16T10:00", "99999999999999999999d"}) {
        SCOPED_TRACE(text);
        int64_t instant = 0;
        std::string error;
        EXPECT_FALSE(ParseEventInstant(text, true, Now, instant, error));
        EXPECT_NE(error.find("--until"), std::string::npos) << error;
    }
}

ParsedArguments Arguments(std::map<std::string, std::string> values) {
    ParsedArguments arguments;
    arguments.Values = std::move(values);
    return arguments;
}

TEST(EventFilterOptions, TheQueryTakesEveryFilterAndListsOldestFirst) {
    EventQuery query;
    std::string error;
    ASSERT_TRUE(ReadEventQuery(Arguments({{"--since", "2d"},
                                          {"--until", "1h"},
                                          {"--kind", "code-appeared,link-down"},
                                          {"--bar-code", "VX3024060017"}}),
                               Now, query, error))
        << error;
    EXPECT_EQ(query.SinceUtcMilliseconds, Now - 2 * 24 * 60 * Minute);
    EXPECT_EQ(query.UntilUtcMilliseconds, Now - 60 * Minute);
    EXPECT_EQ(query.Kinds, (std::vector<EventKind>{EventKind::CodeAppeared, EventKind::LinkDown}));
    EXPECT_EQ(query.BarCode, "VX3024060017");
    EXPECT_FALSE(query.NewestFirst);

    ASSERT_TRUE(ReadEventQuery(Arguments({}), Now, query, error));
    EXPECT_FALSE(query.SinceUtcMilliseconds);
    EXPECT_FALSE(query.UntilUtcMilliseconds);
    EXPECT_TRUE(query.Kinds.empty());
    EXPECT_FALSE(query.BarCode);
}

TEST(EventFilterOptions, AWrongFilterSaysWhatIsWrong) {
    const struct {
        std::map<std::string, std::string> values;
        const char* saying;
    } cases[] = {
        {{{"--kind", "code-appeared,linkup"}}, "not \"linkup\""},
        {{{"--kind", ""}}, "--kind takes event kinds (code-appeared, "},
        {{{"--kind", "link-up,"}}, "not \"\""},
        {{{"--since", "1h"}, {"--until", "2h"}}, "--since is not before --until"},
        {{{"--since", "1h"}, {"--until", "1h"}}, "--since is not before --until"},
        {{{"--since", "soon"}}, "--since takes a date YYYY-MM-DD"},
        {{{"--bar-code", ""}}, "--bar-code needs a bar code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saying);
        EventQuery query;
        std::string error;
        EXPECT_FALSE(ReadEventQuery(Arguments(c.values), Now, query, error));
        EXPECT_NE(error.find(c.saying), std::string::npos) << error;
    }
}

} // namespace
} // namespace vx30::ctl
