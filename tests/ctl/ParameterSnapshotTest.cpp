#include "ctl/ParameterSnapshot.h"

#include "ctl/ParameterTable.h"
#include "link/SnapshotSettings.h"
#include "views/ParameterSnapshot.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace vx30::ctl {

using namespace tool;

namespace {

// A controller as the link leaves it after reading all 32 parameters.
ParameterSnapshot Taken() {
    auto state = std::make_unique<ProgramState>();
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        state->ParameterList[id - 1] = {1, MeaningOf(id).Minimum};
    }
    state->ParameterList[0].value = 8;     // LCD Brightness
    state->ParameterList[5].value = 1;     // Speed Unit: MPH
    state->ParameterList[12].value = 5000; // Max RPM
    state->ParameterList[21].value = 7;    // newest trouble-code record
    state->Identity.BarcodeNo = "VX3024060017";
    state->Identity.FirmwareVersion = "2.10";
    return SnapshotOf(*state, "2026-12-16T23:19:10.273+00:00");
}

TEST(ParameterSnapshot, AFileReadsBackAsTheSnapshotItWasWrittenFrom) {
    const ParameterSnapshot taken = Taken();
    EXPECT_EQ(taken.Model, "VX30");
    const std::string text = SnapshotFileText(taken, LanguageChoice{});

    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json.at("barcode"), "VX3024060017");
    EXPECT_EQ(json.at("firmware"), "2.10");
    const nlohmann::json& speed = json.at("parameters").at(5);
    EXPECT_EQ(speed.at("name"), "Speed Unit");
    EXPECT_EQ(speed.at("raw"), 1);
    EXPECT_EQ(speed.at("shown"), "MPH");
    EXPECT_EQ(json.at("parameters").size(), 32u);

    ParameterSnapshot read;
    std::string error;
    ASSERT_TRUE(ParseSnapshot(text, read, error)) << error;
    EXPECT_EQ(read.Model, taken.Model);
    EXPECT_EQ(read.BarCode, taken.BarCode);
    EXPECT_EQ(read.Firmware, taken.Firmware);
    EXPECT_EQ(read.Time, taken.Time);
    EXPECT_EQ(read.Values, taken.Values);
    EXPECT_TRUE(SnapshotDifferences(taken, read).empty());
}

// A parameter the link has not read (right after connecting, or after a
// write whose read-back did not come) holds whatever the table started
// with: it must not pass for the controller's value.
TEST(ParameterSnapshot, AParameterNotReadHasNoValue) {
    auto state = std::make_unique<ProgramState>();
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        state->ParameterList[id - 1] = {1, MeaningOf(id).Minimum};
    }
    EXPECT_EQ(FirstUnreadWritable(SnapshotOf(*state, "")), 0);
    state->ParameterList[1] = {0, 100}; // the fuel tank, not read
    const ParameterSnapshot taken = SnapshotOf(*state, "");
    EXPECT_FALSE(taken.Values[1].has_value());
    EXPECT_EQ(FirstUnreadWritable(taken), 2);
    ParameterSnapshot read;
    std::string error;
    EXPECT_FALSE(ParseSnapshot(SnapshotFileText(taken, LanguageChoice{}), read, error));
    EXPECT_EQ(error, "parameter 2 (Fuel Tank) is missing");
}

// The desktop program's Save Parameters and vx30ctl's params read --out
// write one format: each reads what the other wrote.
TEST(ParameterSnapshot, TheDesktopProgramAndTheToolReadEachOthersFiles) {
    const std::string toolText = SnapshotFileText(Taken(), LanguageChoice{});
    vx30::ParameterSnapshot desktopRead;
    std::string error;
    ASSERT_TRUE(ReadParameterSnapshot(toolText, desktopRead, error)) << error;
    ParameterSettings settings;
    ASSERT_TRUE(SettingsFromSnapshot(desktopRead, "VX30", settings, error)) << error;
    EXPECT_EQ(settings.LCDBrightness, 8);
    EXPECT_EQ(settings.SpeedUnit, 1);
    EXPECT_EQ(settings.MaxRPM, 5000);

    IdentityTexts identity;
    identity.BarcodeNo = "VX3024060017";
    identity.FirmwareVersion = "2.10";
    const std::string desktopText = ParameterSnapshotJson(
        SnapshotOfSettings(settings, identity, "2026-12-16T23:19:10.273+00:00"));
    ParameterSnapshot toolRead;
    ASSERT_TRUE(ParseSnapshot(desktopText, toolRead, error)) << error;
    EXPECT_EQ(toolRead.Model, "VX30");
    EXPECT_TRUE(SnapshotDifferences(Taken(), toolRead).empty());
}

// The snapshot's text with one change made to its JSON.
std::string Changed(const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json json = nlohmann::json::parse(SnapshotFileText(Taken(), LanguageChoice{}));
    change(json);
    return json.dump();
}

TEST(ParameterSnapshot, AFileThatIsNoUsableSnapshotIsRefusedWithTheReason) {
    using Json = nlohmann::json;
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "it is no JSON"},
        {"{\"snapshot\":", "it is no JSON"},
        {"[1,2]", "it is no VX-30 parameter snapshot"},
        {Changed([](Json& j) { j["snapshot"] = "other"; }), "it is no VX-30 parameter snapshot"},
        {Changed([](Json& j) { j["version"] = 2; }), "written by a newer program (version 2)"},
        {Changed([](Json& j) { j.erase("version"); }), "it has no version"},
        {Changed([](Json& j) { j.erase("model"); }), "it has no \"model\" text"},
        {Changed([](Json& j) { j["parameters"] = 5; }), "it has no list of parameters"},
        {Changed([](Json& j) { j["parameters"][3]["id"] = 33; }),
         "parameter ID 33 is outside 1..32"},
        {Changed([](Json& j) { j["parameters"][3]["id"] = 3; }),
         "parameter 3 (Service Hour) is given twice"},
        {Changed([](Json& j) { j["parameters"][3].erase("raw"); }), "no \"raw\" value"},
        {Changed([](Json& j) { j["parameters"][0]["raw"] = "8"; }),
         "parameter 1 (LCD Brightness) has no whole number"},
        {Changed([](Json& j) { j["parameters"][0]["raw"] = 8.5; }),
         "parameter 1 (LCD Brightness) has no whole number"},
        {Changed([](Json& j) { j["parameters"][0]["raw"] = 11; }),
         "parameter 1 (LCD Brightness) holds 11, out of its range"},
        {Changed([](Json& j) { j["parameters"][5]["raw"] = 2; }),
         "parameter 6 (Speed Unit) holds 2, out of its range"},
        {Changed([](Json& j) { j["parameters"][12]["raw"] = 1999; }),
         "parameter 13 (Max RPM of Engine Speed) holds 1999"},
        {Changed([](Json& j) { j["parameters"].erase(31); }), "parameter 32 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        ParameterSnapshot snapshot;
        std::string error;
        EXPECT_FALSE(ParseSnapshot(c.text, snapshot, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Numbers past the 64-bit signed range are kept unsigned by the parser:
// read as signed they would wrap (2^64 - 1 to -1) and pass for a small or
// negative value, or be named wrongly in the reason. Both readers refuse
// them and say the number as the file has it.
struct OutOfRangeCase {
    const char* Name;
    std::function<void(nlohmann::json&)> Change;
    const char* ToolReason;
    const char* DesktopReason;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* out) {
    *out << c.Name;
}

constexpr uint64_t TwoTo63 = uint64_t{1} << 63;
constexpr uint64_t TwoTo64Less1 = ~uint64_t{0};

class SnapshotNumbersOutOfRange : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(SnapshotNumbersOutOfRange, AreRefusedWithTheNumberAsWritten) {
    const OutOfRangeCase& c = GetParam();
    const std::string text = Changed(c.Change);
    ParameterSnapshot tool;
    std::string error;
    EXPECT_FALSE(ParseSnapshot(text, tool, error));
    EXPECT_EQ(error, c.ToolReason);
    vx30::ParameterSnapshot desktop;
    error.clear();
    EXPECT_FALSE(ReadParameterSnapshot(text, desktop, error));
    EXPECT_EQ(error, c.DesktopReason);
}

INSTANTIATE_TEST_SUITE_P(
    ParameterSnapshot, SnapshotNumbersOutOfRange,
    testing::Values(
        OutOfRangeCase{"VersionTwoTo63", [](nlohmann::json& j) { j["version"] = TwoTo63; },
                       "it was written by a newer program (version 9223372036854775808)",
                       "written by a newer program (version 9223372036854775808)"},
        OutOfRangeCase{"VersionTwoTo64Less1",
                       [](nlohmann::json& j) { j["version"] = TwoTo64Less1; },
                       "it was written by a newer program (version 18446744073709551615)",
                       "written by a newer program (version 18446744073709551615)"},
        OutOfRangeCase{"VersionZero", [](nlohmann::json& j) { j["version"] = 0; },
                       "its version 0 is no snapshot version",
                       "\"version\" 0 is no snapshot version"},
        OutOfRangeCase{"VersionMinusOne", [](nlohmann::json& j) { j["version"] = -1; },
                       "its version -1 is no snapshot version",
                       "\"version\" -1 is no snapshot version"},
        OutOfRangeCase{"IdTwoTo64Less1",
                       [](nlohmann::json& j) { j["parameters"][21]["id"] = TwoTo64Less1; },
                       "parameter ID 18446744073709551615 is outside 1..32",
                       "\"id\" 18446744073709551615 is out of range"},
        OutOfRangeCase{"IdTwoTo63", [](nlohmann::json& j) { j["parameters"][21]["id"] = TwoTo63; },
                       "parameter ID 9223372036854775808 is outside 1..32",
                       "\"id\" 9223372036854775808 is out of range"},
        OutOfRangeCase{"RawTwoTo64Less1",
                       [](nlohmann::json& j) { j["parameters"][21]["raw"] = TwoTo64Less1; },
                       "parameter 22 (Newest ADTC Record) holds 18446744073709551615, more than a "
                       "parameter can hold",
                       "\"raw\" 18446744073709551615 is out of range"},
        OutOfRangeCase{"RawTwoTo63",
                       [](nlohmann::json& j) { j["parameters"][21]["raw"] = TwoTo63; },
                       "parameter 22 (Newest ADTC Record) holds 9223372036854775808, more than a "
                       "parameter can hold",
                       "\"raw\" 9223372036854775808 is out of range"},
        OutOfRangeCase{"RawBelow32Bits",
                       [](nlohmann::json& j) { j["parameters"][21]["raw"] = int64_t{-2147483649}; },
                       "parameter 22 (Newest ADTC Record) holds -2147483649, more than a "
                       "parameter can hold",
                       "\"raw\" -2147483649 is out of range"}),
    [](const testing::TestParamInfo<OutOfRangeCase>& param) {
        return std::string(param.param.Name);
    });

TEST(ParameterSnapshot, OnlyReadOnlyParametersMayBeMissingOrAnyValue) {
    ParameterSnapshot snapshot;
    std::string error;
    EXPECT_TRUE(ParseSnapshot(Changed([](nlohmann::json& j) {
                                  j["parameters"][23]["raw"] = -1; // firmware
                                  j["parameters"].erase(21);       // newest record
                              }),
                              snapshot, error))
        << error;
    EXPECT_FALSE(snapshot.Values[21]);
    EXPECT_EQ(snapshot.Values[23], -1);
}

TEST(ParameterSnapshot, DifferencesAreTheSettingsOnlyInShownForm) {
    const ParameterSnapshot from = Taken();
    ParameterSnapshot to = from;
    to.Values[0] = 3;           // LCD Brightness
    to.Values[5] = 0;           // Speed Unit
    to.Values[21] = 9;          // newest trouble-code record: no setting
    to.Values[23] = 0x31303232; // firmware: no setting
    to.Values[31].reset();      // not in the file: nothing to compare

    const std::vector<ParameterDifference> differences = SnapshotDifferences(from, to);
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(DifferenceLine(differences[0], LanguageChoice{}),
              "  1  LCD Brightness: 80 % -> 30 %\n");
    EXPECT_EQ(DifferenceLine(differences[1], LanguageChoice{}), "  6  Speed Unit: MPH -> KM/H\n");

    to = from;
    to.Values[1] = 650;
    to.Values[31] = 12;
    const std::vector<ParameterDifference> withUnits = SnapshotDifferences(from, to);
    ASSERT_EQ(withUnits.size(), 2u);
    EXPECT_EQ(DifferenceLine(withUnits[0], LanguageChoice{}),
              "  2  Fuel Tank: 0 Litre -> 650 Litre\n");
    EXPECT_EQ(DifferenceLine(withUnits[1], LanguageChoice{}),
              " 32  J1939 Request Time: 1 Sec -> 12 Sec\n");
}

TEST(ParameterSnapshot, TheModelIsTheBarCodesFirstFourCharacters) {
    EXPECT_EQ(ModelOf("VX3024060017"), "VX30");
    EXPECT_EQ(ModelOf("VX20"), "VX20");
    EXPECT_EQ(ModelOf("VX"), "VX");
    EXPECT_EQ(ModelOf(""), "");
}

} // namespace
} // namespace vx30::ctl
