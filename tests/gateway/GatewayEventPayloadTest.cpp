#include "gateway/GatewayEventPayload.h"
#include "events/EventFields.h"
#include "protocol/FmiText.h"
#include "protocol/ItemRowTable.h"
#include "views/ItemGrid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vx30::gateway {
namespace {

TEST(GatewayEventPayload, CodesGetTheirTextsAndEveryEventItsControllerName) {
    ItemTextGrid texts;
    texts.Cells[SpnToRow(110)][ItemNameColumn] = "110 - Engine Coolant Temperature";
    const EventTime time{1765900000000, 60};
    TroubleCodeFields coolant;
    coolant.Spn = 110;
    coolant.Fmi = 0;
    TroubleCodeFields unlisted;
    unlisted.Spn = 524000;
    unlisted.Fmi = 31;
    const struct {
        Event event;
        std::string name;
        const char* spnText; // nullptr: none added
    } cases[] = {
        {TroubleCodeEvent(EventKind::CodeAppeared, time, "VX1", coolant), "gen-a",
         "110 - Engine Coolant Temperature"},
        {TroubleCodeEvent(EventKind::CodeCleared, time, "VX1", unlisted), "gen-a", ""},
        {LinkDownEvent(time, "VX1", "the controller stopped answering"), "gen-a", nullptr},
        {ProgramEvent(EventKind::GatewayStart, time, "shed-1"), "", nullptr},
    };
    for (const auto& c : cases) {
        const std::string original = EventJson(c.event);
        const nlohmann::json published =
            nlohmann::json::parse(GatewayEventPayload(original, c.name, "k-7", "shed-1", texts, 1));
        nlohmann::json expected = nlohmann::json::parse(original);
        if (c.spnText != nullptr) {
            EXPECT_EQ(published.at("fmi_text"), FmiText(c.event.Code.Fmi, 1)) << original;
            if (*c.spnText != '\0') {
                EXPECT_EQ(published.at("spn_text"), c.spnText);
            } else {
                EXPECT_NE(published.at("spn_text").get<std::string>().find("524000"),
                          std::string::npos)
                    << published.dump();
            }
            expected["spn_text"] = published.at("spn_text");
            expected["fmi_text"] = published.at("fmi_text");
        }
        if (!c.name.empty()) {
            expected["controller"] = c.name;
        }
        expected["key"] = "k-7";
        expected["gateway"] = "shed-1";
        EXPECT_EQ(published, expected) << "nothing else changes: " << original;
    }
    EXPECT_EQ(GatewayEventPayload("not json", "gen-a", "k-7", "shed-1", texts, 0), "not json");
}

} // namespace
} // namespace vx30::gateway
