#pragma once

#include "events/EventStore.h"
#include "link/LinkFields.h"
#include "link/LinkStates.h"
#include "protocol/LiveTables.h"
#include "session/ProgramState.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vx30 {

// What a session records of its link into the event store: link up and
// down, trouble codes appearing, clearing and counting up, parameter
// writes and cover picture actions. The session calls it where the link
// reports; every call is cheap when nothing is to be recorded, as most run
// inside the link's tick.
class LinkHistory {
public:
    // Hears of appends the front end should know about (see
    // SessionEvents::EventStoreReported).
    using Reporter = std::function<void(const AppendResult&)>;

    explicit LinkHistory(Reporter report) : report_(std::move(report)) {}

    // Not owned; null records nothing.
    void SetStore(EventStore* store);
    EventStore* Store() const { return store_; }

    // The link's name where one program runs several (the gateway's
    // controllers): every event of the link carries it, and the link's open
    // trouble codes are its own, apart from those of another link to a
    // controller with the same bar code. Empty (the default): the open codes
    // are the bar code's.
    void SetController(const std::string& name);

    // Polling begins: link up, with the firmware and bar code just read.
    void PollingBegan(const ProgramState& state);
    // The link stopped: a parameter write that was running ends, then link
    // down with reason, when the link had been up.
    void LinkStopped(const ProgramState& state, const std::string& reason);
    // The poll cycle is through with the trouble-code records: when the
    // read is complete, the next cycle found the same records and record
    // count, and they differ from the last read recorded, the changes
    // against the store's open codes of this controller are recorded.
    void TroubleCodesRead(const ProgramState& state);

    // A parameter write has just started: the IDs it will send and the
    // values the controller holds now.
    void ParameterWriteStarted(const ProgramState& state);
    // All 32 parameters were read: during a write, that is its read-back.
    void ParametersRead(const ProgramState& state);
    // After each link tick: a write that has left state 7 is recorded.
    void LinkTicked(const ProgramState& state);

    // A picture action has just started; replaced is the action that was
    // still running before it (Picture::None when none), with the blocks it
    // had moved.
    void PictureStarted(Picture action, Picture replaced, int32_t replacedBlocks);
    // The picture lamp turned colour: lime or red ends the running action.
    void PictureLampShown(const ProgramState& state, LampColour colour);

    // Events that wait in memory (a full disk) are tried again, at most
    // every RetryIntervalMs of the process clock.
    void RetryPending(int32_t nowMs);
    static constexpr int32_t RetryIntervalMs = 5000;

    // Records an event of the front end's own (program start and stop).
    void Record(const Event& event);

private:
    struct ParameterWrite {
        bool Running = false;
        bool Acknowledged = false;
        bool ReadBack = false;
        std::vector<ParameterChange> Changes;
    };

    // The newest-record number, record count and records of one read.
    struct CodeRead {
        bool Held = false;
        int32_t Newest = 0;
        int32_t Count = 0;
        AdtcEntry Records[AdtcCapacity];

        bool Same(const LiveTables& tables) const;
        void Keep(const LiveTables& tables);
    };

    void Report(const AppendResult& result);
    void RecordOfLink(Event event);
    std::string OpenCodesKey() const;
    void EndParameterWrite(const ProgramState& state);

    Reporter report_;
    EventStore* store_ = nullptr;
    std::string controller_;
    bool linkUp_ = false;
    std::string barCode_;
    bool waiting_ = false; // the last append was kept in memory
    int32_t lastRetryMs_ = 0;

    // The last trouble-code read recorded, to tell a new one cheaply.
    CodeRead recorded_;
    // A complete read not yet recorded: it counts once the next cycle finds
    // it unchanged. A code the controller clears while its records are being
    // read closes up the records behind it, so one cycle's read can hold
    // empty records ("SPN 0, FMI 0") and records that have moved; the count
    // read at the next cycle's start tells such a read apart.
    CodeRead seen_;

    ParameterWrite write_;
    Picture picture_ = Picture::None;
};

} // namespace vx30
