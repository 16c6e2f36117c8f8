#include "tool/ToolEvents.h"

namespace vx30::tool {

ToolEvents::ToolEvents(LinkSession& session) : session_(session) {
    session_.SetEvents(this);
}

ToolEvents::~ToolEvents() {
    session_.SetEvents(nullptr);
}

void ToolEvents::PictureProgressShown(int32_t blocks) {
    if (OnProgress) {
        OnProgress(blocks);
    }
}

void ToolEvents::RecordingArmed(const ArmResult& result) {
    if (!KeepRecording) {
        session_.State().RecordArmed = false;
        return;
    }
    if (OnArmed) {
        OnArmed(result);
    }
}

void ToolEvents::RecordingDisarmed(DaySave save) {
    if (OnDisarmed) {
        OnDisarmed(save);
    }
}

void ToolEvents::EventStoreReported(const AppendResult& result) {
    if (OnStoreReported) {
        OnStoreReported(result);
    }
}

} // namespace vx30::tool
