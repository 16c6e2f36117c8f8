#include "render/ReportCommand.h"

#include "events/EventStore.h"
#include "history/RecordFile.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/IniFile.h"
#include "render/ControllerRead.h"
#include "render/RenderCommandLine.h"
#include "render/RenderOptionValues.h"
#include "render/RenderOutput.h"
#include "report/ReportDayFile.h"
#include "report/ReportPdf.h"
#include "report/ReportStoreEvents.h"
#include "report/ServiceReport.h"
#include "session/LinkSession.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"
#include "views/PrintableText.h"

#include <QCoreApplication>

#include <cstring>
#include <memory>
#include <ostream>

namespace vx30 {

namespace {

constexpr long MostDays = 366;

// The option readers: each takes one value into the options, or says why
// not.

std::string ReadPort(const std::string& value, ReportOptions& options) {
    if (value.empty()) {
        return "--port wants a device path";
    }
    options.Port = value;
    return {};
}

std::string ReadSlave(const std::string& value, ReportOptions& options) {
    const auto address = ParseWholeNumber(value, 1, 254);
    if (!address) {
        return "--slave wants a slave address from 1 to 254, not '" + value + "'";
    }
    options.SlaveAddress = static_cast<uint8_t>(*address);
    return {};
}

std::string ReadLanguage(const std::string& value, ReportOptions& options) {
    const auto language = ParseWholeNumber(value, 0, 2);
    if (!language) {
        return "--lang wants 0 (English), 1 (Traditional Chinese) or 2 (Simplified Chinese), "
               "not '" +
               value + "'";
    }
    options.LanguageIndex = static_cast<uint8_t>(*language);
    return {};
}

std::string ReadLanguageFile(const std::string& value, ReportOptions& options) {
    if (value.empty()) {
        return "--language-file wants a file name";
    }
    options.LanguageFile = value;
    return {};
}

std::string ReadNotes(const std::string& value, ReportOptions& options) {
    options.Notes = value;
    return {};
}

std::string ReadDays(const std::string& value, ReportOptions& options) {
    const auto days = ParseWholeNumber(value, 1, MostDays);
    if (!days) {
        return "--days wants a whole number from 1 to 366, not '" + value + "'";
    }
    options.Days = static_cast<int>(*days);
    return {};
}

std::string ReadRecordFolder(const std::string& value, ReportOptions& options) {
    if (value.empty()) {
        return "--record-dir wants a folder";
    }
    options.RecordFolder = value;
    return {};
}

std::string ReadEventsFile(const std::string& value, ReportOptions& options) {
    if (value.empty()) {
        return "--events wants a file name";
    }
    options.EventsFile = value;
    return {};
}

std::string ProgramFolder() {
    return QCoreApplication::applicationDirPath().toStdString();
}

// The language file's text: the one named, which must be readable, or the
// one beside the program, which may be missing (built-in English texts and
// no item names, as in the program).
bool ReadLanguageContent(const ReportOptions& options, std::string& path, std::string& content,
                         std::string& error) {
    path = options.LanguageFile.empty() ? ProgramFolder() + "/" + LanguageFileName
                                        : options.LanguageFile;
    std::string reason;
    const IniReadStatus status = IniFile(path).ReadContent(content, reason);
    if (status == IniReadStatus::Failed ||
        (status == IniReadStatus::Missing && !options.LanguageFile.empty())) {
        error = "cannot read the language file " + path + ": " +
                (status == IniReadStatus::Missing ? std::string("no such file") : reason);
        return false;
    }
    return true;
}

// The controller's newest day file, read into record; false (with a note
// on err when a file was there but could not be read) when there is none.
bool LoadNewestDay(const ReportOptions& options, const std::string& barcode,
                   const LocalDateTime& now, CurveRecord& record, LocalDateTime& date,
                   std::ostream& err) {
    const std::optional<FoundDayFile> found =
        FindLatestDayFile(ReportDayFolders(options.RecordFolder, ProgramFolder()), barcode, now);
    if (!found) {
        return false;
    }
    std::string reason;
    switch (LoadRecordFile(found->Path, record, &reason)) {
    case RecordFileLoad::Whole:
    case RecordFileLoad::Short:
        date = found->Date;
        return true;
    case RecordFileLoad::Missing:
    case RecordFileLoad::Failed:
        break;
    }
    err << "vx30-render report: note: cannot read " << PrintableText(found->Path) << ": " << reason
        << "; the report shows no curves\n";
    return false;
}

// The event history named by --events. It must be an SQLite file already:
// opening a store makes a missing one and sets aside (renames) a file that
// is no database, and a report must neither leave an empty history behind
// a mistyped name nor move a file it was wrongly given.
std::string OpenEventHistory(const std::string& path, EventStore& store, std::ostream& err) {
    static constexpr char SqliteHeader[] = "SQLite format 3";
    char start[sizeof SqliteHeader] = {};
    size_t length = 0;
    const FileReadResult read = ReadFileStart(path, start, sizeof start, length);
    if (read.Status != FileReadStatus::Ok) {
        return "cannot read the event history " + path + ": " +
               (read.Status == FileReadStatus::Missing ? std::string("no such file") : read.Error);
    }
    // The header ends in a NUL, which sizeof counts.
    if (length != sizeof start || std::memcmp(start, SqliteHeader, sizeof start) != 0) {
        return "cannot read the event history " + path + ": not an SQLite file";
    }
    const StoreOpenResult opened = store.Open(path);
    if (!opened.Recording()) {
        return "cannot read the event history " + path + ": " + opened.Error;
    }
    if (opened.Outcome == StoreOpenOutcome::SetAside) {
        err << "vx30-render report: note: the event history was damaged; it was set aside as "
            << PrintableText(opened.SetAsidePath) << " and the report lists no events\n";
    }
    return {};
}

} // namespace

std::vector<std::string> ReportDayFolders(const std::string& recordFolder,
                                          const std::string& programFolder) {
    if (recordFolder.empty()) {
        return {programFolder + "/Record"};
    }
    return {recordFolder, recordFolder + "/Record"};
}

const char* ReportCommandUsage() {
    return "usage: vx30-render report --port PATH -o report.pdf [--slave N] [--lang 0|1|2]\n"
           "                         [--language-file FILE] [--notes TEXT] [--days N]\n"
           "                         [--record-dir DIR] [--events FILE]\n"
           "Connects to the controller as vx30ctl monitor does, reads one whole poll cycle\n"
           "and every trouble code it holds, and writes the service report: an A4 PDF with\n"
           "the controller's identity and hours, the meter page, the active trouble codes,\n"
           "the events, the curves of the newest recorded day and the notes.\n"
           "  --port PATH        the serial port (38400 8N1)\n"
           "  --slave N          the controller's slave address, 1..254 (default 6)\n"
           "  --lang N           0 English (default), 1 Traditional, 2 Simplified Chinese\n"
           "  --language-file F  texts and item names (default: VX-30 Language.ini beside\n"
           "                     vx30-render)\n"
           "  --notes TEXT       the text of the Notes box\n"
           "  --days N           the events of the last N days, 1..366 (default 7)\n"
           "  --record-dir DIR   where the day files <yyyymmdd>-<bar code>.rec are: DIR or\n"
           "                     DIR/Record (default: the Record folder beside vx30-render)\n"
           "  --events FILE      the event history (vx30-events.sqlite beside the desktop\n"
           "                     program): the codes that appeared and cleared and the link\n"
           "                     and parameter events of the last --days days; without it\n"
           "                     the report has no events section\n"
           "Exit status: 0 written, 1 a file could not be read or written, 2 wrong command\n"
           "line, 3 the port or the controller failed.\n";
}

std::string ParseReportOptions(const std::vector<std::string>& arguments, ReportOptions& options,
                               bool& helpAsked) {
    static const std::vector<OptionReader<ReportOptions>> readers = {
        {{"--port", false}, true, ReadPort},
        OutputOption<ReportOptions>(),
        {{"--slave", false}, false, ReadSlave},
        {{"--lang", false}, false, ReadLanguage},
        {{"--language-file", false}, false, ReadLanguageFile},
        {{"--notes", false}, false, ReadNotes},
        {{"--days", false}, false, ReadDays},
        {{"--record-dir", false}, false, ReadRecordFolder},
        {{"--events", false}, false, ReadEventsFile},
    };
    return ReadCommandLine(arguments, readers, options, helpAsked);
}

int RunReportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    ReportOptions options;
    bool helpAsked = false;
    const std::string error = ParseReportOptions(arguments, options, helpAsked);
    if (const std::optional<int> exit =
            EndAfterOptions("report", error, helpAsked, ReportCommandUsage(), out, err)) {
        return *exit;
    }
    std::string languagePath;
    std::string languageContent;
    std::string failure;
    if (!ReadLanguageContent(options, languagePath, languageContent, failure)) {
        return ReportFailure("report", failure, err);
    }
    // Before the link's work, which would have nowhere to go.
    if (const FileReplaceResult target = CheckReplaceable(options.Output); !target.Ok) {
        return ReportFailure("report", "cannot write " + options.Output + ": " + target.Error, err);
    }

    // Before the link's work too: a wrong name is the user's to fix first.
    EventStore eventStore;
    if (!options.EventsFile.empty()) {
        failure = OpenEventHistory(options.EventsFile, eventStore, err);
        if (!failure.empty()) {
            return ReportFailure("report", PrintableText(failure), err);
        }
    }

    LinkSession session(ProgramFolder());
    ProgramState& state = session.State();
    state.LanguageIndex = options.LanguageIndex;
    SetupItemGrid(state.ItemTexts);
    FillItemNames(IniFile(languagePath), state.LanguageIndex, state.ItemTexts);
    const ControllerRead read =
        ReadControllerOnce(session, options.Port, options.SlaveAddress, ReportLinkLimitMs);
    if (read.End != ControllerReadEnd::Read) {
        ReportFailure("report", PrintableText(read.Error), err);
        return RenderExitLink;
    }

    ReportInputs inputs;
    inputs.LanguageContent = languageContent;
    inputs.Now = session.TimeSource().Now();
    inputs.Source = ReportSource::Live;
    inputs.Notes = options.Notes;
    inputs.Days = options.Days;
    // A day record is over a megabyte: not for the stack.
    auto day = std::make_unique<CurveRecord>();
    if (LoadNewestDay(options, state.Identity.BarcodeNo, inputs.Now, *day, inputs.DayDate, err)) {
        inputs.Day = day.get();
    }
    const StoreReportEvents events(eventStore);
    if (eventStore.Recording()) {
        inputs.Events = &events;
    }
    const ServiceReport report = BuildServiceReport(state, inputs);
    const QByteArray pdf = ServiceReportPdf(report, failure);
    if (pdf.isEmpty()) {
        return ReportFailure("report", failure, err);
    }
    failure = WriteBytes(pdf, options.Output);
    if (!failure.empty()) {
        return ReportFailure("report", failure, err);
    }
    return RenderExitOk;
}

} // namespace vx30
