#include "ctl/Commands.h"

#include "ctl/CurveCsv.h"
#include "ctl/ExitCodes.h"
#include "ctl/LanguageChoice.h"
#include "ctl/UsageTexts.h"
#include "history/RecordFile.h"
#include "platform/FileRead.h"
#include "views/ItemGrid.h"
#include "views/PrintableText.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace vx30::ctl {

int RunExport(const std::vector<std::string>& arguments, const CommandContext& context) {
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments,
                        {{"--item", true},
                         {"--all", false},
                         {"--from", true},
                         {"--to", true},
                         {"--language", true},
                         {"--lang", true}},
                        parsed, error)) {
        return UsageError(context, "export", error);
    }
    if (parsed.Help) {
        return WriteOutput(context, ExportUsage) ? ExitSuccess : ExitFailure;
    }
    if (parsed.Positional.size() != 1) {
        return UsageError(context, "export",
                          parsed.Positional.empty()
                              ? "give the day file to export"
                              : "unexpected argument " + parsed.Positional[1]);
    }
    const std::string& path = parsed.Positional[0];

    CurveCsvOptions options;
    if (const auto item = parsed.Value("--item")) {
        int64_t number = 0;
        if (parsed.Has("--all")) {
            return UsageError(context, "export", "--item and --all exclude each other");
        }
        if (!ParseWholeNumber(*item, 1, CurveItemCount, number)) {
            return UsageError(context, "export", "--item takes a curve item from 1 to 8");
        }
        options.Items.push_back(static_cast<int>(number));
    } else {
        for (int item = 1; item <= CurveItemCount; ++item) {
            options.Items.push_back(item);
        }
    }
    if (const auto from = parsed.Value("--from");
        from && !ParseClockMinute(*from, false, options.FromSecond)) {
        return UsageError(context, "export", "--from takes a time HH:MM from 00:00 to 23:59");
    }
    if (const auto to = parsed.Value("--to");
        to && !ParseClockMinute(*to, true, options.ToSecond)) {
        return UsageError(context, "export", "--to takes a time HH:MM from 00:00 to 24:00");
    }
    if (options.FromSecond >= options.ToSecond) {
        return UsageError(context, "export", "--from must come before --to");
    }
    LanguageChoice language;
    if (const std::optional<int> exit = ReadCommandLanguage(parsed, context, "export", language)) {
        return *exit;
    }

    uint64_t fileSize = 0;
    {
        RegularFileReader dayFile;
        const FileReadResult opened = dayFile.Open(path);
        if (opened.Status == FileReadStatus::Missing) {
            Complain(context, path + ": " + opened.Error);
            return ExitFailure;
        }
        if (opened.Status == FileReadStatus::Failed &&
            opened.Error.rfind("not a regular file", 0) == 0) {
            Complain(context, path + ": not a day file");
            return ExitFailure;
        }
        fileSize = dayFile.Size(); // a file that cannot be opened says why below
    }
    const auto record = std::make_unique<CurveRecord>();
    std::string reason;
    switch (LoadRecordFile(path, *record, &reason)) {
    case RecordFileLoad::Whole:
        break;
    case RecordFileLoad::Short:
        Complain(context, path + ": " + std::to_string(fileSize) + " bytes, not a whole day (" +
                              std::to_string(CurveRecordSize) +
                              "): only the seconds it holds in full are exported");
        break;
    case RecordFileLoad::Missing:
    case RecordFileLoad::Failed:
        Complain(context, path + ": cannot be read: " + reason);
        return ExitFailure;
    }

    ItemTextGrid grid;
    FillItemGridTexts(language, grid);
    std::vector<std::string> columns;
    for (int item : options.Items) {
        // The names come from the language file and may reach a terminal.
        columns.push_back(CurveColumnName(
            item, PrintableText(grid.Cells[CurveItem(item).ItemRow][ItemNameColumn])));
    }
    int writeError = 0;
    const bool written = WriteCurveCsv(*record, options, columns, [&](std::string_view text) {
        if (!text.empty() && std::fwrite(text.data(), 1, text.size(), context.Out) != text.size()) {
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

} // namespace vx30::ctl
