#include "session/EventLogRows.h"

#include "events/EventFields.h"
#include "events/EventKind.h"
#include "events/EventTime.h"
#include "views/AdtcTexts.h"
#include "views/CsvFields.h"
#include "views/LanguageTexts.h"

#include <ctime>
#include <string_view>
#include <utility>

namespace vx30 {

namespace {

struct KindTexts {
    EventKind Kind;
    const char* English;
    const char* Traditional;
    const char* Simplified;
};

const KindTexts KindTextTable[] = {
    {EventKind::CodeAppeared, "Code appeared", "故障碼出現", "故障码出现"},
    {EventKind::CodeCleared, "Code cleared", "故障碼消除", "故障码消除"},
    {EventKind::CodeCountChanged, "Code count changed", "故障碼次數變更", "故障码次数变更"},
    {EventKind::LinkUp, "Link up", "連線建立", "连线建立"},
    {EventKind::LinkDown, "Link down", "連線中斷", "连线中断"},
    {EventKind::ParameterWrite, "Parameter write", "參數寫入", "参数写入"},
    {EventKind::PictureUpload, "Picture upload", "圖片上傳", "图片上传"},
    {EventKind::PictureDownload, "Picture download", "圖片下載", "图片下载"},
    {EventKind::PictureDefault, "Default picture", "預設圖片", "默认图片"},
    {EventKind::ProgramStart, "Program start", "程式啟動", "程序启动"},
    {EventKind::ProgramStop, "Program stop", "程式結束", "程序结束"},
    {EventKind::GatewayStart, "Gateway start", "閘道啟動", "网关启动"},
    {EventKind::GatewayStop, "Gateway stop", "閘道停止", "网关停止"},
};

// The details without SPN and FMI, which have columns of their own.
std::string DetailsWithoutCode(const Event& event) {
    std::string text;
    for (const EventField& field : EventFieldsOf(event)) {
        if (field.Name == "spn" || field.Name == "fmi") {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text.append(field.Name.data(), field.Name.size());
        text += ' ';
        text += field.Value;
    }
    return text;
}

} // namespace

std::string EventKindText(EventKind kind, uint8_t language) {
    for (const KindTexts& texts : KindTextTable) {
        if (texts.Kind == kind) {
            return TextForLanguage(language, texts.English, texts.Traditional, texts.Simplified);
        }
    }
    return std::string(EventKindName(kind));
}

EventLogRow EventLogRowOf(const Event& event, const ItemTextGrid& itemTexts, uint8_t language) {
    EventLogRow row;
    row.Id = event.Id;
    row.Time = EventTimeText(event.Time);
    // "2026-12-16T19:30:12.345+01:00" without the milliseconds, with blanks.
    row.ShownTime = row.Time;
    if (row.ShownTime.size() == 29) {
        row.ShownTime =
            row.Time.substr(0, 10) + ' ' + row.Time.substr(11, 8) + ' ' + row.Time.substr(23);
    }
    row.KindName = std::string(EventKindName(event.Kind));
    row.Kind = EventKindText(event.Kind, language);
    row.BarCode = event.BarCode;
    if (IsTroubleCodeKind(event.Kind)) {
        AdtcRecord record;
        record.Spn = event.Code.Spn;
        record.Fmi = event.Code.Fmi;
        row.Spn = std::to_string(event.Code.Spn);
        row.Fmi = std::to_string(event.Code.Fmi);
        row.SpnText = AdtcSpnLine(record, itemTexts);
        row.FmiText = AdtcFmiLine(record, language);
    }
    row.Details = DetailsWithoutCode(event);
    return row;
}

std::string EventCodeText(const EventLogRow& row) {
    if (row.Spn.empty()) {
        return {};
    }
    return row.SpnText + " / " + row.FmiText;
}

int64_t LocalDayStartUtcMilliseconds(const LocalDay& day) {
    std::tm local{};
    local.tm_year = day.Year - 1900;
    local.tm_mon = day.Month - 1;
    local.tm_mday = day.Day;
    local.tm_isdst = -1; // the rules of that day, not of today
    return static_cast<int64_t>(std::mktime(&local)) * 1000;
}

EventQuery EventLogQuery(const EventLogFilter& filter) {
    EventQuery query;
    query.NewestFirst = true;
    if (filter.Kind) {
        query.Kinds.push_back(*filter.Kind);
    }
    std::optional<LocalDay> from = filter.From;
    std::optional<LocalDay> to = filter.To;
    auto number = [](const LocalDay& day) { return (day.Year * 100 + day.Month) * 100 + day.Day; };
    if (from && to && number(*from) > number(*to)) {
        std::swap(from, to);
    }
    if (from) {
        query.SinceUtcMilliseconds = LocalDayStartUtcMilliseconds(*from);
    }
    if (to) {
        // mktime carries day 32 into the next month, and so on.
        LocalDay next = *to;
        ++next.Day;
        query.UntilUtcMilliseconds = LocalDayStartUtcMilliseconds(next);
    }
    return query;
}

std::string EventLogCsvHeading() {
    return std::string(Utf8ByteOrderMark) +
           "id,time,kind,kind_text,bar_code,spn,fmi,spn_text,fmi_text,details\r\n";
}

void AppendEventLogCsvRow(std::string& out, const EventLogRow& row) {
    // Id, time, kind name and code numbers are the program's own; the rest
    // may come from the controller or the language file.
    out += std::to_string(row.Id);
    out += ',';
    AppendCsvField(out, row.Time);
    out += ',';
    AppendCsvField(out, row.KindName);
    for (const std::string* text : {&row.Kind, &row.BarCode}) {
        out += ',';
        AppendCsvText(out, *text);
    }
    for (const std::string* number : {&row.Spn, &row.Fmi}) {
        out += ',';
        AppendCsvField(out, *number);
    }
    for (const std::string* text : {&row.SpnText, &row.FmiText, &row.Details}) {
        out += ',';
        AppendCsvText(out, *text);
    }
    out += "\r\n";
}

std::string EventLogCsv(const std::vector<EventLogRow>& rows) {
    std::string out = EventLogCsvHeading();
    for (const EventLogRow& row : rows) {
        AppendEventLogCsvRow(out, row);
    }
    return out;
}

} // namespace vx30
