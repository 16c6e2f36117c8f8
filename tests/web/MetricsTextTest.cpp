#include "WebTestFleet.h"

#include "views/MeterGaugeTable.h"
#include "web/MetricsText.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace vx30::web {
namespace {

struct EscapeCase {
    std::string Given;
    std::string Expected;
};

class LabelEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LabelEscape, AsTheTextFormatWantsIt) {
    EXPECT_EQ(EscapeLabelValue(GetParam().Given), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LabelEscape,
    ::testing::Values(EscapeCase{"VX3024060017", "VX3024060017"}, EscapeCase{"a\"b", "a\\\"b"},
                      EscapeCase{"a\\b", "a\\\\b"}, EscapeCase{"a\nb", "a\\nb"},
                      EscapeCase{"<img src=x onerror=alert(1)>", "<img src=x onerror=alert(1)>"},
                      EscapeCase{std::string("\xFF\x41", 2), "\xEF\xBF\xBD"
                                                             "A"},
                      EscapeCase{"溫度", "溫度"}),
    [](const auto& test) { return "Case" + std::to_string(test.index); });

// Each meter's metric converts from the unit the meter page shows: the two
// tables must agree on which meter is which.
TEST(MeterMetrics, ConvertFromTheUnitOfTheMeterPagesOwnTable) {
    for (int i = 0; i < MeterCount; ++i) {
        EXPECT_STREQ(MeterMetrics[i].PageUnit, MeterGaugeScales[i].UnitText) << "meter " << i + 1;
    }
}

TEST(MeterMetrics, NamesFollowTheNamingGuide) {
    const std::regex name("vx30_[a-z_]+_(hertz|celsius|volts|pascals|ratio|seconds|meters|"
                          "cubic_meters_per_second|meters_per_second)");
    std::set<std::string> seen;
    for (const MeterMetric& metric : MeterMetrics) {
        EXPECT_TRUE(std::regex_match(metric.Name, name)) << metric.Name;
        EXPECT_TRUE(seen.insert(metric.Name).second) << metric.Name;
    }
}

TEST(MetricsText, OneControllerInBaseUnitsWithItsLabels) {
    FleetModel model(webtest::ProgramFleetTables());
    auto c = webtest::TestController("gen-1", "shed \"1\"");
    c.Barcode = "bad\\code\n";
    c.FramesSent = 10;
    c.FramesAnswered = 9;
    c.FramesFailed = 1;
    c.Codes.push_back(webtest::TestCode(110, 0, true, false));
    (*c.Meters)[5] = 380;  // oil pressure, kPa
    (*c.Meters)[10] = 2.5; // engine hours
    (*c.Meters)[14] = 50;  // fuel level, %
    model.SetController(c);
    model.SetGateway({"shed \"1\"", true});
    const std::string text = MetricsText(model.Current(), "1.2");
    const std::string labels =
        "{controller=\"gen-1\",barcode=\"bad\\\\code\\n\",gateway=\"shed \\\"1\\\"\"}";
    for (const std::string& line : std::vector<std::string>{
             std::string("vx30_build_info{version=\"1.2\"} 1"),
             "vx30_link_up" + labels + " 1",
             "vx30_active_trouble_codes" + labels + " 1",
             "vx30_last_cycle_timestamp_seconds" + labels + " 1700000000",
             "vx30_engine_speed_hertz" + labels + " 25",
             "vx30_oil_pressure_pascals" + labels + " 380000",
             "vx30_engine_operation_seconds" + labels + " 9000",
             "vx30_fuel_level_ratio" + labels + " 0.5",
             "vx30_frames_sent_total" + labels + " 10",
             "vx30_frames_answered_total" + labels + " 9",
             "vx30_frames_failed_total" + labels + " 1",
             "# TYPE vx30_frames_failed_total counter",
             "# TYPE vx30_link_up gauge",
             std::string("vx30_gateway_up{gateway=\"shed \\\"1\\\"\"} 1"),
         }) {
        EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\nin\n" << text;
    }
}

TEST(MetricsText, EverySampleLineIsWellFormedAndEveryFamilyDeclaredOnce) {
    FleetModel model(webtest::ProgramFleetTables());
    model.SetController(webtest::TestController("a"));
    auto b = webtest::TestController("b", "", false);
    b.Meters.reset();
    b.LastCycleMs.reset();
    model.SetController(b);
    (void)model.TakeChanges();
    const std::string text = MetricsText(model.Current(), "x");
    const std::regex sample(
        R"(([a-z0-9_]+)(\{[a-z]+="([^"\\\n]|\\["\\n])*"(,[a-z]+="([^"\\\n]|\\["\\n])*")*\})? -?[0-9.e+-]+)");
    const std::regex type(R"(# TYPE ([a-z0-9_]+) (gauge|counter))");
    std::set<std::string> declared;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_match(line, match, type)) {
            EXPECT_TRUE(declared.insert(match[1]).second) << "declared twice: " << line;
        } else if (line.rfind("# HELP ", 0) != 0) {
            ASSERT_TRUE(std::regex_match(line, match, sample)) << line;
            EXPECT_EQ(declared.count(match[1]), 1u) << "not declared before: " << line;
        }
    }
    // A controller without values has no meter samples, only its link.
    EXPECT_NE(text.find("vx30_link_up{controller=\"b\""), std::string::npos);
    EXPECT_EQ(text.find("vx30_engine_speed_hertz{controller=\"b\""), std::string::npos);
    EXPECT_EQ(text.find("vx30_last_cycle_timestamp_seconds{controller=\"b\""), std::string::npos);
}

} // namespace
} // namespace vx30::web
