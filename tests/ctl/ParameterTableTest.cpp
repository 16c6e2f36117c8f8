#include "ctl/ParameterTable.h"
#include "ctl/ParameterAssignments.h"

#include <gtest/gtest.h>

namespace vx30::ctl {
namespace {

TEST(ParameterAssignments, ValuesTheSettingsWindowCouldHoldAreTaken) {
    std::vector<ParameterAssignment> assignments;
    std::string error;
    ASSERT_TRUE(
        ParseParameterAssignments({"1=8", "2=0", "3=9999", "5=on", "6=MPH", "8=bar", "10=1", "11=0",
                                   "13=2000", "14=200", "15=8 Hours", "30=254", "31=yes", "32=1"},
                                  assignments, error))
        << error;
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {1, 8},  {2, 0},     {3, 9999}, {5, 1},  {6, 1},    {8, 2},  {10, 1},
        {11, 0}, {13, 2000}, {14, 200}, {15, 6}, {30, 254}, {31, 1}, {32, 1}};
    ASSERT_EQ(assignments.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(assignments[i].Id, expected[i].first);
        EXPECT_EQ(assignments[i].Value, expected[i].second);
    }
}

TEST(ParameterAssignments, EverythingElseIsRefusedWithAReason) {
    const struct {
        const char* word;
        const char* reason;
    } cases[] = {
        {"4=100", "parameter 4 (Start Engine Hour) cannot be written"},
        {"16=1", "parameter 16 cannot be written"},
        {"22=1", "cannot be written"},
        {"24=1", "cannot be written"},
        {"29=0", "cannot be written"},
        {"0=1", "ID from 1 to 32"},
        {"33=1", "ID from 1 to 32"},
        {"1", "ID from 1 to 32"},
        {"=5", "ID from 1 to 32"},
        {"1=11", "from 0 to 10"},
        {"1=-1", "from 0 to 10"},
        {"1=", "from 0 to 10"},
        {"2=10001", "from 0 to 10000"},
        {"3=10000", "from 0 to 9999"},
        {"6=2", "0..1 (KM/H, MPH)"},
        {"6=kmh", "0..1 (KM/H, MPH)"},
        {"8=3", "0..2 (KPA, PSI, BAR)"},
        {"13=1999", "from 2000 to 9000"},
        {"14=201", "from 100 to 200"},
        {"15=7", "0..6"},
        {"30=0", "from 1 to 254"},
        {"30=255", "from 1 to 254"},
        {"32=31", "from 1 to 30"},
        {"32=5s", "from 1 to 30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<ParameterAssignment> assignments;
        std::string error;
        EXPECT_FALSE(ParseParameterAssignments({c.word}, assignments, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ParameterAssignments, AnIdGivenTwiceIsRefused) {
    std::vector<ParameterAssignment> assignments;
    std::string error;
    EXPECT_FALSE(ParseParameterAssignments({"1=3", "2=5", "1=4"}, assignments, error));
    EXPECT_EQ(error, "parameter 1 is given twice");
}

TEST(ParameterTable, ValuesReadAsTheWindowShowsThem) {
    const struct {
        int32_t id;
        int32_t value;
        const char* text;
    } cases[] = {
        {1, 8, "80 %"},
        {4, 12345, "617.25"},
        {5, 1, "ON"},
        {6, 1, "MPH"},
        {6, 7, "7"},
        {10, 0, "\u2103"},
        {10, 1, "\u2109"},
        {11, 1, "\u7E41\u9AD4\u4E2D\u6587"},
        {15, 2, "32 Mins"},
        {15, -1, "-1"},
        {13, 8000, "8000"},
        {24, 0x30312E32, "2.10"},
        {25, 0x30335856, "VX30"},
        {26, 0x00003432, "24"},
        {31, 0, "No"},
        {18, 77, "77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + "=" + std::to_string(c.value));
        EXPECT_EQ(ParameterValueText(MeaningOf(c.id), c.value), c.text);
    }
}

} // namespace
} // namespace vx30::ctl
