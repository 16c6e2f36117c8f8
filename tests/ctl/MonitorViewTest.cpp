#include "ctl/MonitorText.h"
#include "ctl/TextWidth.h"
#include "protocol/FmiText.h"
#include "tool/MonitorJson.h"
#include "views/ItemGrid.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>

namespace vx30::ctl {

using namespace tool;

namespace {

class MonitorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupItemGrid(state->ItemTexts);
        for (int row = 1; row <= 67; ++row) {
            state->ItemTexts.Cells[row][ItemNameColumn] = "name " + std::to_string(row);
        }
        state->ItemTexts.Cells[19][ItemNameColumn] = "110 - Coolant \"hot\"\t\x01";
        state->ItemTexts.Cells[19][ItemValueColumn] = "85";
        state->ItemTexts.Cells[41][ItemNameColumn] = "190 - \u5F15\u64CE\u8F49\u901F"; // wide
        state->ItemTexts.Cells[41][ItemValueColumn] = "1500.5";
        state->ItemTexts.Cells[9][ItemValueColumn] = "No";
        state->Identity = {"2.10", "VX3024060017", "6"};

        // Newest record 2; records 1, 2 and 100 held (the list has wrapped).
        state->ParameterList[22 - 1].value = 2;
        state->ParameterList[23 - 1].value = 3;
        state->ParameterList[29 - 1].value = 2;
        state->ADTC_Number = 3;
        Hold(2, {0x44, 3, 7, 99999, 123});
        Hold(1, {0x01, 0, 1, 110, 24000});
        Hold(100, {0x10, 16, 2, 190, 20});
        time.Year = 2024;
        time.Month = 6;
        time.Day = 12;
        time.Hour = 9;
        time.Minute = 5;
        time.Second = 7;
    }

    void Hold(int recordNumber, AdtcRecord record) {
        state->AdtcList[recordNumber - 1].valid = 1;
        state->AdtcList[recordNumber - 1].record = record;
    }

    // The line as a reader parses it; null when it is no valid JSON.
    nlohmann::json Json() {
        const std::string line = MonitorJsonLine(*state, time);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << line;
        return json.is_discarded() ? nlohmann::json() : json;
    }

    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    LocalDateTime time;
};

TEST_F(MonitorViewTest, JsonHoldsTheIdentityAndAllSixtySevenRows) {
    const nlohmann::json json = Json();
    EXPECT_EQ(json.at("time"), "2024-06-12T09:05:07");
    EXPECT_EQ(json.at("identity").at("firmware"), "2.10");
    EXPECT_EQ(json.at("identity").at("barcode"), "VX3024060017");
    EXPECT_EQ(json.at("identity").at("address"), "6");
    const nlohmann::json& items = json.at("items");
    ASSERT_EQ(items.size(), 67u);
    const nlohmann::json& coolant = items.at(18);
    EXPECT_EQ(coolant.at("row"), 19);
    EXPECT_EQ(coolant.at("spn"), 110);
    EXPECT_EQ(coolant.at("name"), "110 - Coolant \"hot\"\t\x01");
    EXPECT_EQ(coolant.at("value"), "85");
    EXPECT_EQ(coolant.at("unit"), "\u2103");
    // Row 63 shows SPN 1382, the computed rows 1, 2 and 3.
    EXPECT_EQ(items.at(62).at("spn"), 1382);
    EXPECT_EQ(items.at(66).at("spn"), 3);
    EXPECT_EQ(items.at(0).at("value"), ""); // nothing came yet
    EXPECT_EQ(json.at("alert"), 2);
}

TEST_F(MonitorViewTest, JsonListsTheTroubleCodesNewestFirstAsThePageDoes) {
    const nlohmann::json json = Json();
    const nlohmann::json& adtc = json.at("adtc");
    ASSERT_EQ(adtc.size(), 3u);
    const struct {
        double spn;
        double fmi;
        double occurrences;
        double hours;
        bool lamps[4];
    } expected[] = {
        {99999, 3, 7, 6.15, {false, true, false, true}}, // record 2: lamp status 0x44
        {110, 0, 1, 1200, {true, false, false, false}},  // record 1
        {190, 16, 2, 1, {false, false, true, false}},    // record 100
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json& row = adtc.at(i);
        EXPECT_EQ(row.at("no"), i + 1);
        EXPECT_EQ(row.at("spn"), expected[i].spn);
        EXPECT_EQ(row.at("fmi"), expected[i].fmi);
        EXPECT_EQ(row.at("occurrences"), expected[i].occurrences);
        EXPECT_DOUBLE_EQ(row.at("engine_hours").get<double>(), expected[i].hours);
        const char* lamps[] = {"protect", "amber", "red", "mil"};
        for (int lamp = 0; lamp < 4; ++lamp) {
            EXPECT_EQ(row.at("lamps").at(lamps[lamp]), expected[i].lamps[lamp]) << lamps[lamp];
        }
    }
    EXPECT_EQ(adtc.at(0).at("spn_text"), "SPN=99999 Unknow Error!");
    EXPECT_EQ(adtc.at(1).at("spn_text"), "110 - Coolant \"hot\"\t\x01");
    EXPECT_EQ(adtc.at(2).at("spn_text"), "190 - \u5F15\u64CE\u8F49\u901F");
    EXPECT_EQ(adtc.at(0).at("fmi_text"), FmiText(3, 0));

    state->LanguageIndex = 2;
    EXPECT_EQ(Json().at("adtc").at(0).at("fmi_text"), FmiText(3, 2));
}

TEST_F(MonitorViewTest, NoTroubleCodesWhileTheControllerHoldsNone) {
    state->ParameterList[23 - 1].value = 0;
    EXPECT_TRUE(Json().at("adtc").empty());
    std::string text;
    AppendMonitorText(text, *state, time);
    EXPECT_EQ(text.find("NO."), std::string::npos);
}

TEST_F(MonitorViewTest, TextLinesUpTheValuesWhateverTheNamesWidth) {
    std::string text;
    AppendMonitorText(text, *state, time);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "VX-30  firmware 2.10  bar code VX3024060017  address 6  2024-06-12 09:05:07");
    std::getline(lines, line);
    const size_t valueEnd = DisplayWidth(line.substr(0, line.find("Value") + 5));
    int itemLines = 0;
    while (std::getline(lines, line) && line.rfind("Number of ADTC", 0) != 0) {
        ++itemLines;
        const std::string before = line.substr(0, line.rfind("  "));
        EXPECT_EQ(DisplayWidth(before), valueEnd) << line;
    }
    EXPECT_EQ(itemLines, 67);
    EXPECT_EQ(line, "Number of ADTC : 3");
    // The tab and the control character of the name from the language file
    // would shift the columns and act on the terminal.
    EXPECT_NE(text.find("  19   110  110 - Coolant \"hot\"\uFFFD\uFFFD  "), std::string::npos);
    EXPECT_EQ(text.find_first_of("\t\x01"), std::string::npos);
    EXPECT_NE(text.find("  41   190  190 - \u5F15\u64CE\u8F49\u901F"), std::string::npos);
    EXPECT_NE(text.find("    1         6.15  -A-M   SPN=99999 Unknow Error!"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Alert: record 2\n"), std::string::npos);
}

TEST(TextWidth, WideCharactersTakeTwoColumns) {
    EXPECT_EQ(DisplayWidth("abc"), 3u);
    EXPECT_EQ(DisplayWidth("\u5F15\u64CE"), 4u);
    EXPECT_EQ(DisplayWidth("\u2103"), 1u);
    EXPECT_EQ(DisplayWidth("e\u0301"), 1u);
    EXPECT_EQ(DisplayWidth("\xE5\xBC"), 2u); // a cut sequence counts byte by byte
}

} // namespace
} // namespace vx30::ctl
