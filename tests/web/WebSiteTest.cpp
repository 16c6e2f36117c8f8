#include "WebTestFleet.h"

#include "web/WebSite.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <limits>

namespace vx30::web {
namespace {

constexpr int64_t Now = 1'800'000'000'000;

class Site : public ::testing::Test {
protected:
    Site() {
        auto a = webtest::TestController("gen-a", "shed-1");
        a.Barcode = std::string("VX\xFF", 3) + "<img src=x onerror=alert(1)>";
        (*a.Meters)[2] = std::numeric_limits<double>::infinity();
        model.SetController(a);
        model.SetController(webtest::TestController("a/b"));
        model.AddEvent("gen-a", {7, Now - 1000, "code-appeared", "", 110, 0, "<b>x</b>"});
        model.AddEvent("gen-a", {6, Now - 8 * 24 * 3600 * 1000LL, "link-up", "", {}, {}, ""});
    }

    WebResponse Get(const std::string& target, const std::string& method = "GET",
                    const std::string& language = "") {
        return site.Answer({method, target, language}, Now);
    }

    FleetModel model{webtest::ProgramFleetTables()};
    webtest::OneDayHistory history;
    WebSite site{model, webtest::ProgramPageTexts(VX30_LANGUAGE_FILE), &history, "9.9"};
};

struct RouteCase {
    std::string Method;
    std::string Target;
    int Status;
    std::string ContentType; // its start
};

class Routes : public Site, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routes, AnswerWithTheirStatusAndType) {
    const RouteCase& c = GetParam();
    const WebResponse response = Get(c.Target, c.Method);
    EXPECT_EQ(response.Status, c.Status) << c.Method << " " << c.Target << ": " << response.Body;
    EXPECT_EQ(response.ContentType.rfind(c.ContentType, 0), 0u) << response.ContentType;
    if (c.Status == 405) {
        ASSERT_EQ(response.Headers.size(), 1u);
        EXPECT_EQ(response.Headers[0],
                  std::make_pair(std::string("Allow"), std::string("GET, HEAD")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Routes,
    ::testing::Values(
        RouteCase{"GET", "/", 200, "text/html"}, RouteCase{"HEAD", "/", 200, "text/html"},
        RouteCase{"GET", "/controller.html?c=gen-a", 200, "text/html"},
        RouteCase{"GET", "/fleet.js", 200, "text/javascript"},
        RouteCase{"GET", "/app.css", 200, "text/css"},
        RouteCase{"GET", "/uplot.js", 200, "text/javascript"},
        RouteCase{"POST", "/", 405, "text/plain"},
        RouteCase{"PUT", "/api/controllers", 405, "text/plain"},
        RouteCase{"DELETE", "/api/controllers/gen-a", 405, "text/plain"},
        RouteCase{"OPTIONS", "/", 405, "text/plain"}, RouteCase{"get", "/", 405, "text/plain"},
        RouteCase{"GET", "/nothing", 404, "text/plain"},
        RouteCase{"GET", "/../etc/passwd", 404, "text/plain"},
        RouteCase{"GET", "relative", 400, "text/plain"},
        RouteCase{"GET", "/%zz", 400, "text/plain"}, RouteCase{"GET", "/%00", 400, "text/plain"},
        RouteCase{"GET", "/healthz", 200, "text/plain"},
        RouteCase{"GET", "/metrics", 200, "text/plain; version=0.0.4"},
        RouteCase{"GET", "/api/texts", 200, "application/json"},
        RouteCase{"GET", "/api/controllers", 200, "application/json"},
        RouteCase{"GET", "/api/controllers/gen-a", 200, "application/json"},
        RouteCase{"GET", "/api/controllers/a%2Fb", 200, "application/json"},
        RouteCase{"GET", "/api/controllers/nobody", 404, "text/plain"},
        RouteCase{"GET", "/api/controllers/", 400, "text/plain"},
        RouteCase{"GET", "/api/controllers/gen-a/other", 404, "text/plain"},
        RouteCase{"GET", "/api/controllers/gen-a/events", 200, "application/json"},
        RouteCase{"GET", "/api/controllers/gen-a/events?since=0", 200, "application/json"},
        RouteCase{"GET", "/api/controllers/gen-a/events?since=yesterday", 400, "text/plain"},
        RouteCase{"GET", "/api/controllers/gen-a/events?since=-5", 400, "text/plain"},
        RouteCase{"GET", "/api/controllers/gen-a/days", 200, "application/json"},
        RouteCase{"GET", "/api/controllers/gen-a/curve?item=1&day=20261216", 200,
                  "application/json"},
        RouteCase{"GET", "/api/controllers/gen-a/curve?item=1&day=20261215", 404, "text/plain"},
        RouteCase{"GET", "/api/controllers/gen-a/curve?item=9&day=20261216", 400, "text/plain"},
        RouteCase{"GET", "/api/controllers/gen-a/curve?item=1&day=2026121", 400, "text/plain"},
        RouteCase{"GET", "/api/controllers/gen-a/curve?item=x1&day=20261216", 400, "text/plain"},
        RouteCase{"GET", "/api/controllers/gen-a/curve?day=20261216", 400, "text/plain"},
        RouteCase{"GET", "/api/stream", 200, "text/event-stream"}),
    [](const auto& test) {
        // A readable name: the case's index, method and target in letters.
        std::string name = std::to_string(test.index) + "_" + test.param.Method + "_";
        for (const char ch : test.param.Target) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(Site, HostileBytesOfAControllerComeOutAsValidJsonText) {
    const auto body = nlohmann::json::parse(Get("/api/controllers/gen-a").Body);
    EXPECT_EQ(body["barcode"], "VX\xEF\xBF\xBD<img src=x onerror=alert(1)>");
    EXPECT_TRUE(body["meters"][2].is_null()); // no infinity in JSON
    EXPECT_EQ(body["meters"][0], 1500);
}

TEST_F(Site, EventsOfTheLastSevenDaysOrSinceTheGivenSecond) {
    auto events = nlohmann::json::parse(Get("/api/controllers/gen-a/events").Body)["events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["id"], 7);
    EXPECT_EQ(events[0]["spn"], 110);
    EXPECT_EQ(events[0]["details"], "<b>x</b>");
    events = nlohmann::json::parse(Get("/api/controllers/gen-a/events?since=0").Body)["events"];
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Site, TextsFollowAcceptLanguageUnlessTheQueryNamesOne) {
    auto texts = nlohmann::json::parse(Get("/api/texts", "GET", "zh-TW,en;q=0.5").Body);
    EXPECT_EQ(texts["language"], 1);
    EXPECT_EQ(texts["texts"]["ItemListSPNName41"], "190 - 引擎轉速");
    EXPECT_EQ(texts["texts"]["Web->Fmi0"], "數值高於正常 - 高等嚴重層級");
    EXPECT_EQ(texts["meters"].size(), 16u);
    EXPECT_EQ(texts["meters"][0]["kind"], "dial225");
    EXPECT_EQ(texts["curve_items"].size(), 8u);
    texts = nlohmann::json::parse(Get("/api/texts?lang=zh-CN", "GET", "zh-TW").Body);
    EXPECT_EQ(texts["language"], 2);
    texts = nlohmann::json::parse(Get("/api/texts?lang=klingon", "GET", "zh-TW").Body);
    EXPECT_EQ(texts["language"], 1);
}

TEST_F(Site, ACurveIsAtMostOnePointPerThirtySeconds) {
    const auto curve =
        nlohmann::json::parse(Get("/api/controllers/gen-a/curve?item=2&day=20261216").Body);
    EXPECT_EQ(curve["step_seconds"], 30);
    EXPECT_EQ(curve["points"].size(), 120u); // an hour of samples
    EXPECT_EQ(curve["points"][0][0], 6 * 3600);
    EXPECT_EQ(curve["points"][0][1], 10.0);
}

TEST_F(Site, StreamsNameTheirControllerAndTheIdToResumeFrom) {
    WebResponse fleet = Get("/api/stream");
    EXPECT_TRUE(fleet.Stream);
    EXPECT_TRUE(fleet.Filter.Fleet);
    WebResponse one = Get("/api/stream?controller=a%2Fb&last_event_id=42");
    EXPECT_FALSE(one.Filter.Fleet);
    EXPECT_EQ(one.Filter.Controller, "a/b");
    EXPECT_EQ(one.LastEventId, "42");
}

TEST(QueryValue, DecodesItsValueAndKnowsAMissingOne) {
    EXPECT_EQ(QueryValue("a=1&b=x%20y+z", "b"), "x y z");
    EXPECT_EQ(QueryValue("a=1&b=2", "c"), std::nullopt);
    EXPECT_EQ(QueryValue("flag&b=2", "flag"), "");
    EXPECT_EQ(QueryValue("b=%4", "b"), std::nullopt);
}

} // namespace
} // namespace vx30::web
