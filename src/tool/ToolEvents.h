#pragma once

#include "link/LinkStates.h"
#include "session/LinkSession.h"
#include "session/SessionEvents.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vx30::tool {

// What the headless tool shows of a session; every hook is optional. It
// attaches itself to the session for its lifetime.
class ToolEvents final : public SessionEvents {
public:
    explicit ToolEvents(LinkSession& session);
    ~ToolEvents() override;
    ToolEvents(const ToolEvents&) = delete;
    ToolEvents& operator=(const ToolEvents&) = delete;

    // Recording stays armed only for the logger. Other commands watch or
    // transfer: the connect arms it as in the program, and it is dropped at
    // once so that the disconnect writes no day file.
    bool KeepRecording = false;

    std::function<void(int32_t)> OnProgress;
    std::function<void(const ArmResult&)> OnArmed;
    std::function<void(DaySave)> OnDisarmed;
    std::function<void(const AppendResult&)> OnStoreReported;

    void PictureProgressShown(int32_t blocks) override;
    void RecordingArmed(const ArmResult& result) override;
    void RecordingDisarmed(DaySave save) override;
    void EventStoreReported(const AppendResult& result) override;

private:
    LinkSession& session_;
};

} // namespace vx30::tool
