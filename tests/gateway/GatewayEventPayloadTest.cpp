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
        const nlohmann::json published = nlohmann::json::parse(
            GatewayEventPayload(original, c.name, "k-7", "shed-1", texts, 1, EventTexts()));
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
        if (c.event.Kind == EventKind::LinkDown) {
            expected["reason_text"] = c.event.Text; // no cause: its text as it is
        }
        if (!c.name.empty()) {
            expected["controller"] = c.name;
        }
        expected["key"] = "k-7";
        expected["gateway"] = "shed-1";
        EXPECT_EQ(published, expected) << "nothing else changes: " << original;
    }
    EXPECT_EQ(GatewayEventPayload("not json", "gen-a", "k-7", "shed-1", texts, 0, EventTexts()),
              "not json");
}

TEST(GatewayEventPayload, ALinkDownsReasonIsWordedInTheChosenLanguage) {
    ItemTextGrid items;
    items.Cells[SpnToRow(110)][ItemNameColumn] = "110 - 引擎冷卻液溫度";
    LinkStopCause cause;
    cause.Kind = LinkStopKind::MissingItems;
    cause.Reply = LinkReply::ByteItems;
    cause.Missing = {110};
    const Event event =
        LinkDownEvent(EventTime{1765900000000, 60}, "VX1", "(the English reason)", cause);
    // The section the gateway reads under --lang 1.
    const std::string content = "[1]\nEvent->ReasonMissingSpn=控制器的%2缺少 SPN %1\n"
                                "Event->ReplyByteItems=位元組項目回覆\nEvent->SpnNamed=%1（%2）\n";
    const nlohmann::json published = nlohmann::json::parse(
        GatewayEventPayload(EventJson(event), "gen-a", "", "", items, 1, EventTexts(content, 1)));
    EXPECT_EQ(published.at("reason_text"), "控制器的位元組項目回覆缺少 SPN 110（引擎冷卻液溫度）");
    // The machine fields stay as the history has them.
    EXPECT_EQ(published.at("reason"), "(the English reason)");
    EXPECT_EQ(published.at("cause"), "missing-spns");
    EXPECT_EQ(published.at("missing"), nlohmann::json::array({110}));
}

} // namespace
} // namespace vx30::gateway
