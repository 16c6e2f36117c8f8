#pragma once

#include "sim/EngineModel.h"
#include "sim/RequestFramer.h"
#include "sim/TroubleCodes.h"
#include "sim/WireLayout.h"

#include <cstdint>
#include <random>

namespace vx30::sim {

// Ways the controller can misbehave, for testing how the program copes.
// Zero values mean a well-behaved controller.
struct SimFaults {
    bool Silent = false;        // hears requests, never answers, changes nothing
    int32_t DropEvery = 0;      // every n-th reply is lost on the line
    int32_t CorruptEvery = 0;   // every n-th reply arrives with a spoiled CRC
    int32_t OmitSpn = -1;       // this SPN is left out of every J1939 item reply
    bool ShortWriteAck = false; // a parameter write takes one parameter fewer than sent
    int32_t LatencyMs = 0;      // the controller thinks this long before replying
    int32_t NoiseBytes = 0;     // random bytes sent ahead of every reply
    bool StuckTestMode = false; // requests to leave test mode go unanswered
};

// How the controller starts.
struct ModelSettings {
    uint8_t SlaveAddress = 6;
    uint8_t DeviceType = 5;
    uint8_t DeviceNumber = 2;
    int32_t TroubleCodeCount = 5; // 0..100
    bool Alert = false;           // parameter 29 names the newest record
    bool UserPicture = true;      // marker 200, 115 and a test pattern; else 0, 0
    uint32_t Seed = 1;
    char FirmwareVersion[4] = {'2', '.', '1', '0'};
    char BarcodeNumber[12] = {'V', 'X', '3', '0', '2', '4', '0', '6', '0', '0', '1', '7'};
};

// What the controller has seen and done.
struct ModelCounts {
    uint32_t Requests[256] = {}; // requests it took, by function code
    uint32_t WrongDevice = 0;    // good frames for another device type or number
    uint32_t Unanswerable = 0;   // good frames it could not serve (memory out of range)
    uint32_t Replies = 0;        // replies put on the line
    uint32_t DroppedReplies = 0;
    uint32_t CorruptedReplies = 0;
};

// Where the controller's reply bytes go: the line pacer, a test.
class ReplySink {
public:
    virtual ~ReplySink() = default;
    virtual void SendReply(const uint8_t* bytes, int32_t n) = 0;
};

// A VX-30 controller: it takes request bytes as they come off the line and
// answers every complete request for its slave address from its own state.
// Parameter writes are taken only in test mode, which the program enters
// before writing and leaves afterwards; outside it the controller answers
// that it took none. Only the parameters a user may set are writable
// (1..3, 5..15, 30..32); the engine hours, trouble code counters and
// identity are the controller's own.
class ControllerModel {
public:
    explicit ControllerModel(const ModelSettings& settings = ModelSettings());

    // Bytes from the line at time nowMs (any steady millisecond count).
    void Receive(const uint8_t* bytes, int32_t n, int64_t nowMs, ReplySink& sink);

    // Runs the engine up to nowMs; Receive does this itself.
    void AdvanceTo(int64_t nowMs);

    SimFaults& Faults() { return faults_; }
    const SimFaults& Faults() const { return faults_; }
    const ModelCounts& Counts() const { return counts_; }
    const RequestFramer& Framer() const { return framer_; }

    uint8_t SlaveAddress() const { return settings_.SlaveAddress; }
    void SetSlaveAddress(uint8_t address);

    // Parameter by ID 1..32 (0 for any other ID).
    int32_t Parameter(int32_t id) const;
    void SetParameter(int32_t id, int32_t value);

    EngineModel& Engine() { return engine_; }
    const TroubleCodes& Codes() const { return codes_; }
    // Replaces the trouble codes with count generated ones.
    void FillTroubleCodes(int32_t count);
    // Records a new code; with alert, parameter 29 names its record.
    void AddTroubleCode(const TroubleCode& code, bool alert);
    // Removes the records of a code (the others close up); an alert goes to
    // the newest record, and ends with the last one. Returns how many
    // records went.
    int32_t RemoveTroubleCode(uint32_t spn, uint8_t fmi);
    // The engine's hours now, 0.05 h a unit, as a new record stores them.
    uint32_t EngineHoursRaw() const;
    // Parameter 29: 0 or the record number the alert is for.
    void SetAlert(int32_t recordNumber);

    uint8_t* Memory() { return memory_; }
    const uint8_t* Memory() const { return memory_; }
    const uint8_t* Picture() const { return memory_ + PictureAddress; }
    bool HoldsUserPicture() const;
    // Marker 200, 115 (user picture) or 0, 0 (built-in picture).
    void SetUserPictureMarker(bool userPicture);

    bool InTestMode() const { return testMode_; }

private:
    void Serve(const uint8_t* request, ReplySink& sink);
    // Starts a reply for code; returns the index where its body goes.
    int32_t BeginReply(uint8_t code, bool echo);
    void FinishReply(int32_t bodyEnd, ReplySink& sink);

    int32_t ReplyReadParameters(const uint8_t* request);
    int32_t ReplyWriteParameters(const uint8_t* request);
    int32_t ReplyReadMemory(const uint8_t* request);
    int32_t ReplyWriteMemory(const uint8_t* request);
    int32_t ReplyItems(const uint8_t* request, uint8_t width);
    int32_t ReplyTestMode(const uint8_t* request);
    int32_t ReplyTroubleCodes(const uint8_t* request);

    void SyncTroubleCodeParameters();

    static constexpr int32_t MaxNoise = 256;

    ModelSettings settings_;
    SimFaults faults_;
    ModelCounts counts_;
    RequestFramer framer_;
    EngineModel engine_;
    TroubleCodes codes_;
    std::mt19937 noise_;
    int32_t parameters_[ParameterSlots] = {};
    uint8_t memory_[MemoryBytes] = {};
    bool testMode_ = false;
    bool started_ = false;
    int64_t lastMs_ = 0;
    uint32_t replyNumber_ = 0; // replies the controller meant to send

    // Noise, then the reply; its header starts at replyStart_.
    uint8_t reply_[MaxNoise + LongestReply] = {};
    int32_t replyStart_ = 0;
};

} // namespace vx30::sim
