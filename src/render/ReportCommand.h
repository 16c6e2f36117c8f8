#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vx30 {

struct ReportOptions {
    std::string Port;
    uint8_t SlaveAddress = 6;
    std::string Output;
    uint8_t LanguageIndex = 0;
    std::string LanguageFile; // empty: "VX-30 Language.ini" beside vx30-render
    std::string Notes;
    int Days = 7;
    std::string RecordFolder; // empty: the Record folder beside vx30-render
    std::string EventsFile;
};

// Reads the report command's arguments (after the word "report"). Returns
// the error text, empty when the options are complete and valid. helpAsked
// is set when -h or --help is among them.
std::string ParseReportOptions(const std::vector<std::string>& arguments, ReportOptions& options,
                               bool& helpAsked);

// How long the report waits for the link to come up and read everything.
constexpr int64_t ReportLinkLimitMs = 60000;

// The folders searched for the controller's newest day file: the one given
// and its Record folder (as vx30ctl log --dir writes it), or the Record
// folder beside the program.
std::vector<std::string> ReportDayFolders(const std::string& recordFolder,
                                          const std::string& programFolder);

const char* ReportCommandUsage();

// vx30-render report ...: returns the exit code.
int RunReportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

} // namespace vx30
