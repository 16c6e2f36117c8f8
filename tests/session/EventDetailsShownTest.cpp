// An event's details and a link's stop reason as the Event Log, its CSV,
// the report and the gateway show them: worded in the program's language
// from the language file, never left in English under Chinese.

#include "DeliveredTexts.h"

#include "events/EventDetails.h"
#include "session/EventDetailsShown.h"
#include "session/EventTexts.h"
#include "session/LinkStopReason.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx30 {
namespace {

ItemTextGrid CoolantNamed(const char* name) {
    ItemTextGrid grid;
    grid.Cells[19][ItemNameColumn] = name; // row 19 shows SPN 110
    return grid;
}

Event CodeEvent(EventKind kind) {
    TroubleCodeFields code;
    code.Spn = 110;
    code.Fmi = 0;
    code.LampStatus = 0x04 | 0x10; // amber and red
    code.Occurrences = 3;
    code.PreviousOccurrences = 1;
    code.EngineHoursRaw = 1234;
    return TroubleCodeEvent(kind, EventTime{}, "VX3024060017", code);
}

LinkStopCause MissingSpns(std::vector<uint32_t> spns) {
    LinkStopCause cause;
    cause.Kind = LinkStopKind::MissingItems;
    cause.Reply = LinkReply::ByteItems;
    cause.Missing = std::move(spns);
    return cause;
}

Event WriteEvent() {
    ParameterChange taken;
    taken.Id = 1;
    taken.OldValue = 5;
    taken.NewValue = 8;
    taken.Acknowledged = true;
    taken.ReadBack = true;
    taken.ReadBackValue = 8;
    ParameterChange lost;
    lost.Id = 3;
    lost.OldValue = 100;
    lost.NewValue = 400;
    return ParameterWriteEvent(EventTime{}, "B", {taken, lost}, ActionOutcome::Failed);
}

struct DetailsCase {
    const char* name;
    Event event;
    const char* english;
    const char* traditional;
    const char* simplified;
};

std::vector<DetailsCase> DetailsCases() {
    return {
        {"code appeared", CodeEvent(EventKind::CodeAppeared),
         "lamps amber+red, occurrences 3, engine-hours 61.7",
         "指示燈：黃色警告、紅色停機，發生次數：3，引擎小時：61.7",
         "指示灯：黄色警告、红色停机，发生次数：3，发动机小时：61.7"},
        {"code count changed", CodeEvent(EventKind::CodeCountChanged),
         "lamps amber+red, occurrences 3, previous-occurrences 1, engine-hours 61.7",
         "指示燈：黃色警告、紅色停機，發生次數：3，先前發生次數：1，引擎小時：61.7",
         "指示灯：黄色警告、红色停机，发生次数：3，先前发生次数：1，发动机小时：61.7"},
        {"link up", LinkUpEvent(EventTime{}, "B", "V1.2"), "firmware V1.2", "韌體版本：V1.2",
         "固件版本：V1.2"},
        {"link down, silent",
         LinkDownEvent(EventTime{}, "B", "the controller stopped answering",
                       [] {
                           LinkStopCause cause;
                           cause.Kind = LinkStopKind::StoppedAnswering;
                           return cause;
                       }()),
         "reason the controller stopped answering", "原因：控制器停止回應", "原因：控制器停止响应"},
        {"link down, an SPN left out",
         LinkDownEvent(EventTime{}, "B", "(English)", MissingSpns({110})),
         "reason the controller answered without SPN 110 (Coolant) in its byte-item reply",
         "原因：控制器的位元組項目回覆缺少 SPN 110（Coolant）",
         "原因：控制器的字节项目回复缺少 SPN 110（Coolant）"},
        {"link down, seven SPNs left out",
         LinkDownEvent(EventTime{}, "B", "(English)", MissingSpns({51, 52, 82, 91, 92, 94, 96})),
         "reason the controller answered without SPNs 51, 52, 82, 91, 92 and 2 more in its "
         "byte-item reply",
         "原因：控制器的位元組項目回覆缺少 SPN 51、52、82、91、92等另外 2 項",
         "原因：控制器的字节项目回复缺少 SPN 51、52、82、91、92等另外 2 项"},
        {"link down, the port gone",
         LinkDownEvent(EventTime{}, "B", "(English)",
                       PortGoneCause("/dev/ttyUSB0", "read failed: Input/output error")),
         "reason the port /dev/ttyUSB0 is gone: read failed: Input/output error",
         "原因：連接埠 /dev/ttyUSB0 已消失：read failed: Input/output error",
         "原因：串口 /dev/ttyUSB0 已消失：read failed: Input/output error"},
        // Written before causes were kept: its text is all there is.
        {"link down, only a text", LinkDownEvent(EventTime{}, "B", "no answer"), "reason no answer",
         "原因：no answer", "原因：no answer"},
        {"parameter write", WriteEvent(),
         "outcome failed, parameters 1: 5 -> 8 acknowledged, read back 8; 3: 100 -> 400 not "
         "acknowledged, not read back",
         "結果：失敗，參數：參數 1：5 → 8（控制器已確認，讀回 8）；參數 3：100 → "
         "400（控制器未確認，未讀回）",
         "结果：失败，参数：参数 1：5 → 8（控制器已确认，读回 8）；参数 3：100 → "
         "400（控制器未确认，未读回）"},
        {"picture",
         PictureEvent(EventKind::PictureUpload, EventTime{}, "B", 160, ActionOutcome::Succeeded),
         "blocks 160, outcome succeeded", "區塊數：160，結果：成功", "块数：160，结果：成功"},
        {"program start with a note", ProgramEvent(EventKind::ProgramStart, EventTime{}, "v2"),
         "note v2", "備註：v2", "备注：v2"},
        {"program start without one", ProgramEvent(EventKind::ProgramStart, EventTime{}), "", "",
         ""},
    };
}

class EventDetailsInLanguage : public ::testing::TestWithParam<uint8_t> {};

TEST_P(EventDetailsInLanguage, EveryKindIsWordedFromTheLanguageFile) {
    const uint8_t language = GetParam();
    const EventTexts texts(DeliveredLanguageContent(), language);
    const ItemTextGrid items = CoolantNamed("110 - Coolant");
    for (const DetailsCase& c : DetailsCases()) {
        SCOPED_TRACE(c.name);
        const char* expected = language == 1   ? c.traditional
                               : language == 2 ? c.simplified
                                               : c.english;
        EXPECT_EQ(EventDetailsShown(c.event, texts, items), expected);
    }
}

std::string LanguageName(const ::testing::TestParamInfo<uint8_t>& info) {
    const char* const names[] = {"English", "Traditional", "Simplified"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Languages, EventDetailsInLanguage, ::testing::Values(0, 1, 2),
                         LanguageName);

TEST(EventDetailsShown, WithoutALanguageFileTheEnglishIsBuiltIn) {
    const ItemTextGrid items = CoolantNamed("110 - Coolant");
    for (const DetailsCase& c : DetailsCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EventDetailsShown(c.event, EventTexts(), items), c.english);
        EXPECT_EQ(EventDetailsShown(c.event, EventTexts("", 1), items), c.english);
    }
}

TEST(EventTexts, EveryTextHasItsOwnTranslationInBothChineseSections) {
    const std::string content = DeliveredLanguageContent();
    ASSERT_FALSE(content.empty());
    for (int i = 0; i < EventTextCount; ++i) {
        const auto text = static_cast<EventText>(i);
        const std::string key = EventTextKey(text);
        SCOPED_TRACE(key);
        const std::string english = LanguageTextIn(content, 0, key, "(missing)");
        EXPECT_EQ(english, EventTextDefault(text)) << "the file and the built-in English differ";
        for (const uint8_t language : {1, 2}) {
            const std::string translated = LanguageTextIn(content, language, key, "(missing)");
            EXPECT_NE(translated, "(missing)") << "section " << int(language);
            // Joints such as "%1+%2" may stay as they are; words may not.
            const bool hasWords =
                english.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;
            if (hasWords) {
                EXPECT_NE(translated, english) << "section " << int(language);
            }
        }
    }
}

TEST(LinkStopCause, SurvivesTheHistorysDetailsColumn) {
    const LinkStopCause causes[] = {
        [] {
            LinkStopCause cause;
            cause.Kind = LinkStopKind::EchoUnanswered;
            return cause;
        }(),
        [] {
            LinkStopCause cause;
            cause.Kind = LinkStopKind::InState;
            cause.State = 7;
            return cause;
        }(),
        MissingSpns({110, 100}),
        [] {
            LinkStopCause cause;
            cause.Kind = LinkStopKind::MissingParameters;
            cause.Reply = LinkReply::AllParameters;
            cause.Missing = {24, 25};
            return cause;
        }(),
        PortGoneCause("COM5", "the device is gone"),
    };
    for (const LinkStopCause& cause : causes) {
        SCOPED_TRACE(std::string(LinkStopKindName(cause.Kind)));
        const Event written = LinkDownEvent(EventTime{}, "B", "why", cause);
        Event read;
        read.Kind = EventKind::LinkDown;
        ReadEventDetails(EventDetailsJson(written), read);
        EXPECT_EQ(read.Text, "why");
        EXPECT_EQ(read.Cause.Kind, cause.Kind);
        EXPECT_EQ(read.Cause.Reply, cause.Reply);
        EXPECT_EQ(read.Cause.Missing, cause.Missing);
        EXPECT_EQ(read.Cause.State, cause.State);
        EXPECT_EQ(read.Cause.Port, cause.Port);
        EXPECT_EQ(read.Cause.PortError, cause.PortError);
    }
}

TEST(LinkStopCause, OneThisProgramCannotWordFallsBackToTheStoredReason) {
    const struct {
        const char* name;
        const char* details;
    } cases[] = {
        {"a cause of a newer program",
         R"({"reason":"the moon is full","cause":"moon-phase","missing":[1]})"},
        {"a list cause without its list",
         R"({"reason":"the moon is full","cause":"missing-spns"})"},
        {"a list cause without its reply",
         R"({"reason":"the moon is full","cause":"missing-spns","missing":[110]})"},
        {"no cause at all", R"({"reason":"the moon is full"})"},
    };
    const EventTexts chinese(DeliveredLanguageContent(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Event read;
        read.Kind = EventKind::LinkDown;
        ReadEventDetails(c.details, read);
        EXPECT_EQ(read.Cause.Kind, LinkStopKind::Text);
        EXPECT_EQ(LinkStopText(read.Cause, read.Text, chinese, ItemTextGrid()), "the moon is full");
    }
}

TEST(FilledText, PutsEachValueInItsPlaceOnce) {
    const struct {
        const char* pattern;
        std::vector<std::string> values;
        const char* text;
    } cases[] = {
        {"%1 and %2", {"a", "b"}, "a and b"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1 holds %2", {"port %2", "x"}, "port %2 holds x"}, // a value is not read again
        {"%3 has no value", {"a"}, "%3 has no value"},
        {"100% and %", {}, "100% and %"},
        {"%1%1", {"ab"}, "abab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string text;
        switch (c.values.size()) {
        case 0:
            text = FilledText(c.pattern, {});
            break;
        case 1:
            text = FilledText(c.pattern, {c.values[0]});
            break;
        default:
            text = FilledText(c.pattern, {c.values[0], c.values[1]});
            break;
        }
        EXPECT_EQ(text, c.text);
    }
}

TEST(WithLineBreaks, MakesEachBackslashNALineBreak) {
    EXPECT_EQ(WithLineBreaks("a\\nb\\n"), "a\nb\n");
    EXPECT_EQ(WithLineBreaks("C:\\names\\x"), "C:\names\\x");
    EXPECT_EQ(WithLineBreaks("end\\"), "end\\");
}

} // namespace
} // namespace vx30
