#include "ctl/Commands.h"

#include "ctl/CurveCsv.h"
#include "ctl/UsageTexts.h"
#include "history/RecordFile.h"
#include "platform/FileRead.h"
#include "tool/ExitCodes.h"
#include "tool/LanguageChoice.h"
#include "tool/OptionValues.h"
#include "views/ItemGrid.h"
#include "views/PrintableText.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace vx30::ctl {

using namespace tool;

namespace {

struct ExportOptions {
    std::string Path;
    CurveCsvOptions Csv;
    LanguageChoice Language;
};

// --item N or --all (the default).
bool ReadItems(const ParsedArguments& arguments, std::vector<int>& items, std::string& error) {
    const auto item = arguments.Value("--item");
    if (!item) {
        for (int all = 1; all <= CurveItemCount; ++all) {
            items.push_back(all);
        }
        return true;
    }
    int64_t number = 0;
    if (arguments.Has("--all")) {
        error = "--item and --all exclude each other";
        return false;
    }
    if (!ParseWholeNumber(*item, 1, CurveItemCount, number)) {
        error = "--item takes a curve item from 1 to 8";
        return false;
    }
    items.push_back(static_cast<int>(number));
    return true;
}

// --from HH:MM and --to HH:MM.
bool ReadSpan(const ParsedArguments& arguments, CurveCsvOptions& csv, std::string& error) {
    if (const auto from = arguments.Value("--from");
        from && !ParseClockMinute(*from, false, csv.FromSecond)) {
        error = "--from takes a time HH:MM from 00:00 to 23:59";
        return false;
    }
    if (const auto to = arguments.Value("--to"); to && !ParseClockMinute(*to, true, csv.ToSecond)) {
        error = "--to takes a time HH:MM from 00:00 to 24:00";
        return false;
    }
    if (csv.FromSecond >= csv.ToSecond) {
        error = "--from must come before --to";
        return false;
    }
    return true;
}

// The exit status when the command line is wrong.
std::optional<int> ReadExportOptions(const ParsedArguments& arguments,
                                     const CommandContext& context, ExportOptions& options) {
    const std::vector<std::string>& words = arguments.Positional;
    if (words.size() != 1) {
        return UsageError(context, "export",
                          words.empty() ? "give the day file to export"
                                        : "unexpected argument " + words[1]);
    }
    options.Path = words[0];
    std::string error;
    if (!ReadItems(arguments, options.Csv.Items, error) ||
        !ReadSpan(arguments, options.Csv, error)) {
        return UsageError(context, "export", error);
    }
    return ReadCommandLanguage(arguments, context, "export", options.Language);
}

// The day file as the export found it: all of it, a part (a file cut
// short), or nothing, with the complaint why.
struct LoadedDay {
    std::unique_ptr<CurveRecord> Record = std::make_unique<CurveRecord>();
    bool Whole = false;
    int64_t Size = 0;
    std::string Failure;
};

LoadedDay LoadDay(const std::string& path) {
    LoadedDay day;
    {
        RegularFileReader dayFile;
        const FileReadResult opened = dayFile.Open(path);
        if (opened.Status == FileReadStatus::Missing) {
            day.Failure = path + ": " + opened.Error;
            return day;
        }
        if (opened.Status == FileReadStatus::Failed &&
            opened.Error.rfind("not a regular file", 0) == 0) {
            day.Failure = path + ": not a day file";
            return day;
        }
        // A file that cannot be opened says why when it is loaded below.
        day.Size = static_cast<int64_t>(dayFile.Size());
    }
    std::string reason;
    switch (LoadRecordFile(path, *day.Record, &reason)) {
    case RecordFileLoad::Whole:
        day.Whole = true;
        break;
    case RecordFileLoad::Short:
        break;
    case RecordFileLoad::Missing:
    case RecordFileLoad::Failed:
        day.Failure = path + ": cannot be read: " + reason;
        break;
    }
    return day;
}

std::vector<std::string> ColumnNames(const ExportOptions& options) {
    ItemTextGrid grid;
    FillItemGridTexts(options.Language, grid);
    std::vector<std::string> columns;
    for (int item : options.Csv.Items) {
        // The names come from the language file and may reach a terminal.
        columns.push_back(CurveColumnName(
            item, PrintableText(grid.Cells[CurveItem(item).ItemRow][ItemNameColumn])));
    }
    return columns;
}

int WriteCsv(const ExportOptions& options, const CurveRecord& record,
             const CommandContext& context) {
    int writeError = 0;
    const bool written =
        WriteCurveCsv(record, options.Csv, ColumnNames(options), [&](std::string_view text) {
            if (!text.empty() &&
                std::fwrite(text.data(), 1, text.size(), context.Out) != text.size()) {
                writeError = errno;
                return false;
            }
            return true;
        });
    if (!written || std::fflush(context.Out) != 0) {
        ComplainOutputFailed(context, writeError != 0 ? writeError : errno);
        return ExitFailure;
    }
    return ExitSuccess;
}

int ReportExport(const ExportOptions& options, const LoadedDay& day,
                 const CommandContext& context) {
    if (!day.Failure.empty()) {
        Complain(context, day.Failure);
        return ExitFailure;
    }
    if (!day.Whole) {
        Complain(context, options.Path + ": " + std::to_string(day.Size) +
                              " bytes, not a whole day (" + std::to_string(CurveRecordSize) +
                              "): only the seconds it holds in full are exported");
    }
    return WriteCsv(options, *day.Record, context);
}

int RunExport(const ParsedArguments& arguments, const CommandContext& context) {
    ExportOptions options;
    if (const std::optional<int> exit = ReadExportOptions(arguments, context, options)) {
        return *exit;
    }
    return ReportExport(options, LoadDay(options.Path), context);
}

} // namespace

Command ExportCommand() {
    return {"export",
            ExportUsage,
            {{"--item", true},
             {"--all", false},
             {"--from", true},
             {"--to", true},
             {"--language", true},
             {"--lang", true}},
            RunExport};
}

} // namespace vx30::ctl
