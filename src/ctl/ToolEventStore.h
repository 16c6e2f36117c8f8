#pragma once

#include "events/EventStore.h"
#include "session/LinkSession.h"
#include "tool/CommandContext.h"
#include "tool/CommandLine.h"
#include "tool/ToolEvents.h"

#include <string>

namespace vx30::ctl {

// The store file a command records into or reads: --events FILE, else
// vx30-events.sqlite in folder (the program folder, or the folder of the
// day files' Record folder for the logger). False with error for an empty
// --events.
bool ReadEventStorePath(const tool::ParsedArguments& arguments, const std::string& folder,
                        std::string& path, std::string& error);

// One line on stderr for what the store reports that the user must know:
// a damaged file set aside, events waiting in memory (a full disk) and
// going in after all, events lost. Nothing for an ordinary append.
void ReportEventStore(const tool::CommandContext& context, const AppendResult& result,
                      const std::string& storePath);

// Opens the store for reading or recording; a damaged file set aside or a
// store that records nothing is told on stderr. True while it records.
bool OpenEventStore(EventStore& store, const std::string& path,
                    const tool::CommandContext& context);

// A command's event history: the store at path, opened and given to the
// session for as long as this lives, its problems told on stderr through
// events. A store that cannot be opened is said once and the command goes
// on without it: the link matters more than its history. Events that still
// wait in memory at the end (the disk stayed full, another program held the
// lock) are tried once more with a bounded wait; those that do not go in
// are counted on stderr, and the command fails.
class ToolEventHistory {
public:
    ToolEventHistory(LinkSession& session, tool::ToolEvents& events, const std::string& path,
                     const tool::CommandContext& context);
    ~ToolEventHistory();

    // Closes the history (as the destructor would) and returns the
    // command's exit status: exitStatus, or ExitFailure in place of success
    // when events were lost.
    int Finish(int exitStatus);
    ToolEventHistory(const ToolEventHistory&) = delete;
    ToolEventHistory& operator=(const ToolEventHistory&) = delete;

private:
    LinkSession& session_;
    tool::ToolEvents& events_;
    tool::CommandContext context_;
    EventStore store_;
    bool finished_ = false;
};

} // namespace vx30::ctl
