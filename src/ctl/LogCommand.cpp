#include "ctl/Commands.h"

#include "ctl/DateTimeText.h"
#include "ctl/ExitCodes.h"
#include "ctl/LanguageChoice.h"
#include "ctl/TickLoop.h"
#include "ctl/ToolEvents.h"
#include "ctl/UnattendedLog.h"
#include "ctl/UsageTexts.h"
#include "history/DayFileName.h"
#include "views/PrintableText.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace vx30::ctl {

namespace {

class SerialPortReopener final : public PortReopener {
public:
    SerialPortReopener(LinkSession& session, std::string path)
        : session_(session), path_(std::move(path)) {}
    bool Reopen(std::string& error) override { return session_.OpenPort(path_, error); }
    std::string LossText() const override { return session_.PortLossText(); }

private:
    LinkSession& session_;
    std::string path_;
};

} // namespace

int RunLog(const ParsedArguments& parsed, const CommandContext& context) {
    std::string error;
    if (!parsed.Positional.empty()) {
        return UsageError(context, "log", "unexpected argument " + parsed.Positional[0]);
    }
    LinkOptions link;
    if (!ReadLinkOptions(parsed, link, error)) {
        return UsageError(context, "log", error);
    }
    const std::string folder = parsed.Value("--dir").value_or(context.ProgramFolder);
    if (folder.empty()) {
        return UsageError(context, "log", "--dir needs a folder");
    }
    // As the program does at start.
    if (!CreateRecordFolder(folder)) {
        Complain(context, "cannot make the folder " + RecordFolderPath(folder) + ": " +
                              std::strerror(errno));
        return ExitFailure;
    }

    LinkSession session({folder});
    ToolEvents events(session);
    session.State().SlaveAddress = link.SlaveAddress;
    // The item names, to name an item the controller leaves out.
    LanguageChoice language;
    if (const std::optional<int> exit = ReadCommandLanguage(parsed, context, "log", language)) {
        return *exit;
    }
    FillItemGridTexts(language, session.State().ItemTexts);
    // A note may name the controller's bar code: one clean line each.
    const auto note = [&](const std::string& line) {
        std::fprintf(context.Err, "%s %s\n", DateTimeText(session.TimeSource().Now(), ' ').c_str(),
                     PrintableText(line).c_str());
        std::fflush(context.Err);
    };
    if (!session.OpenPort(link.PortPath, error)) {
        Complain(context, error);
        return ExitLinkFailed;
    }
    SerialPortReopener reopener(session, link.PortPath);
    UnattendedLog log(session, events, reopener, note);
    log.Start();

    using SteadyClock = std::chrono::steady_clock;
    auto nextRecordTick = SteadyClock::now() + std::chrono::milliseconds(RecordPeriodMs);
    RunPeriods(
        [&] {
            log.LinkTick();
            const auto now = SteadyClock::now();
            if (now >= nextRecordTick) {
                log.RecordTick();
                nextRecordTick += std::chrono::milliseconds(RecordPeriodMs);
                if (nextRecordTick < now) {
                    nextRecordTick = now + std::chrono::milliseconds(RecordPeriodMs);
                }
            }
            return false;
        },
        -1);

    const int32_t seconds = log.RecordedSeconds();
    if (!log.Stop()) {
        Complain(context, "the day file " + session.State().RecordFileName +
                              " could not be saved (" + session.State().SaveError +
                              "); its last samples are lost");
        return ExitFailure;
    }
    if (log.OnlyUnreadableDayFiles()) {
        Complain(context, "nothing was recorded: the day file " + session.State().RecordFileName +
                              " could not be read; it is left as it is");
        return ExitFailure;
    }
    if (!session.State().RecordFileName.empty()) {
        note("stopped; " + session.State().RecordFileName + " holds " + std::to_string(seconds) +
             " recorded seconds");
    } else {
        note("stopped before recording began");
    }
    return ExitSuccess;
}

Command LogCommand() {
    return {"log", LogUsage, {{"--port", true}, {"--slave", true}, {"--dir", true}}, RunLog};
}

} // namespace vx30::ctl
