#include "ctl/ToolEventStore.h"

#include "tool/ExitCodes.h"

namespace vx30::ctl {

using namespace tool;

bool ReadEventStorePath(const ParsedArguments& arguments, const std::string& folder,
                        std::string& path, std::string& error) {
    if (const auto given = arguments.Value("--events")) {
        if (given->empty()) {
            error = "--events needs a file";
            return false;
        }
        path = *given;
        return true;
    }
    path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + EventStoreFileName;
    return true;
}

void ReportEventStore(const CommandContext& context, const AppendResult& result,
                      const std::string& storePath) {
    if (!result.SetAsidePath.empty()) {
        Complain(context, "the event history " + storePath + " was damaged (" + result.Error +
                              "); it was set aside as " + result.SetAsidePath +
                              " and a new one begun");
    } else if (result.Outcome == AppendOutcome::Queued) {
        Complain(context, "the event history " + storePath + " cannot be written (" + result.Error +
                              "); events are kept until there is room again");
    } else if (result.Outcome == AppendOutcome::Written) {
        // Reported once, after events had to wait.
        std::string line = "the event history " + storePath + " is written again";
        if (result.Dropped > 0) {
            line += "; " + std::to_string(result.Dropped) +
                    " events did not fit in memory meanwhile and are lost";
        }
        Complain(context, line);
    } else if (result.Outcome == AppendOutcome::Lost) {
        Complain(context,
                 "events were lost from the event history " + storePath + ": " + result.Error);
    }
}

bool OpenEventStore(EventStore& store, const std::string& path, const CommandContext& context) {
    const StoreOpenResult opened = store.Open(path);
    if (opened.Outcome == StoreOpenOutcome::SetAside) {
        Complain(context, "the event history " + path + " was damaged (" + opened.Error +
                              "); it was set aside as " + opened.SetAsidePath +
                              " and a new one begun");
    } else if (opened.Outcome == StoreOpenOutcome::Waiting) {
        Complain(context, "the event history " + path + " cannot be opened now (" + opened.Error +
                              "); events are kept until it can be");
    } else if (!opened.Recording()) {
        Complain(context, "events are not recorded: " + opened.Error);
    }
    return opened.Recording();
}

ToolEventHistory::ToolEventHistory(LinkSession& session, ToolEvents& events,
                                   const std::string& path, const CommandContext& context)
    : session_(session), events_(events), context_(context) {
    if (!OpenEventStore(store_, path, context)) {
        return;
    }
    events_.OnStoreReported = [this](const AppendResult& result) {
        ReportEventStore(context_, result, store_.Path());
    };
    session_.SetEventStore(&store_);
}

ToolEventHistory::~ToolEventHistory() {
    Finish(ExitSuccess);
}

int ToolEventHistory::Finish(int exitStatus) {
    if (finished_) {
        return exitStatus;
    }
    finished_ = true;
    session_.SetEventStore(nullptr);
    events_.OnStoreReported = nullptr;
    if (!store_.Recording()) {
        return exitStatus;
    }
    store_.Close();
    if (store_.Dropped() == 0) {
        return exitStatus;
    }
    Complain(context_, std::to_string(store_.Dropped()) +
                           " events could not be written to the event history " + store_.Path() +
                           " and are lost");
    return exitStatus == ExitSuccess ? ExitFailure : exitStatus;
}

} // namespace vx30::ctl
