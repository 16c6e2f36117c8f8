// Arbitrary replies fed to the link supervisor over many ticks of a fake
// clock, with the windows' buttons pressed in between, checking after each
// tick that the link's state stays within what the program can show and
// recover from.
//
// Input: a sequence of steps, one per tick. A step's first byte says what
// arrives before the tick (bits 0-1: nothing, raw bytes, a reply framed by
// the harness, or the echo of the last echo request), how far the clock moves
// (bits 2-4) and which button is pressed (bits 5-7). Raw bytes take a length
// byte and that many bytes; a framed reply takes a function code and a count
// byte, and the harness fills in the header, enough body bytes from the
// input for the length the count implies, and the CRC, so the fuzzer reaches
// every dispatch path without finding CRCs itself.

#include "link/LinkStates.h"
#include "link/PictureTransfer.h"
#include "protocol/ProtocolConstants.h"
#include "protocol/ReplyLength.h"
#include "serial/Crc16.h"
#include "session/LinkSession.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace vx30;

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The bytes of the input, read front to back; zeros once it runs out.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A serial line whose far end is the fuzzer. Requests are kept so that an
// echo can be answered with the bytes it carried.
class FuzzDevice final : public SerialDevice {
public:
    bool IsOpen() const override { return open_; }
    bool QueueStatus(SerialQueueStatus& status) override {
        if (!open_) {
            return false;
        }
        status.OutputQueued = 0;
        status.InputQueued = queued_;
        return true;
    }
    bool Write(const uint8_t* bytes, int32_t n) override {
        Check(n > 0 && n <= TxFrameCapacity, "a written frame fits the transmit buffer");
        if (!open_) {
            return false;
        }
        std::memcpy(lastRequest_, bytes, static_cast<size_t>(n));
        lastLength_ = n;
        return true;
    }
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override {
        if (!open_) {
            return false;
        }
        received = n < queued_ ? n : queued_;
        std::memcpy(buffer, queue_, static_cast<size_t>(received));
        std::memmove(queue_, queue_ + received, static_cast<size_t>(queued_ - received));
        queued_ -= received;
        return true;
    }
    bool PurgeInput() override {
        queued_ = 0;
        return open_;
    }
    void Close() override { open_ = false; }

    void Reopen() { open_ = true; }

    void Arrive(const uint8_t* bytes, int32_t n) {
        for (int32_t i = 0; i < n && queued_ < Capacity; ++i) {
            queue_[queued_++] = bytes[i];
        }
    }

    bool LastWasEcho() const { return lastLength_ == 8 && lastRequest_[1] == FunctionCode::Echo; }
    const uint8_t* LastRequest() const { return lastRequest_; }

private:
    static constexpr int32_t Capacity = 4096;
    bool open_ = true;
    uint8_t queue_[Capacity] = {};
    int32_t queued_ = 0;
    uint8_t lastRequest_[TxFrameCapacity] = {};
    int32_t lastLength_ = 0;
};

void ArriveFramed(FuzzDevice& device, Input& input, const LinkAddress& address) {
    uint8_t frame[MaxReplyLength];
    const uint8_t code = input.Byte();
    const uint8_t count = input.Byte();
    int32_t length = ReplyLength(code, count);
    if (length == NotAReply || length > MaxReplyLength) {
        length = 8;
    }
    const bool echo = code == FunctionCode::Echo;
    frame[0] = address.SlaveAddress;
    frame[1] = code;
    frame[2] = echo ? 0 : static_cast<uint8_t>(address.DeviceType | ReplyTypeBit);
    frame[3] = echo ? 0 : address.DeviceNumber;
    frame[4] = count;
    for (int32_t i = 5; i < length - CrcSize; ++i) {
        frame[i] = input.Byte();
    }
    CrcAppend(frame, static_cast<size_t>(length - CrcSize));
    device.Arrive(frame, length);
}

void ArriveEcho(FuzzDevice& device, const LinkAddress& address) {
    if (!device.LastWasEcho()) {
        return;
    }
    uint8_t frame[8] = {address.SlaveAddress,    FunctionCode::Echo,     0, 0,
                        device.LastRequest()[4], device.LastRequest()[5]};
    CrcAppend(frame, 6);
    device.Arrive(frame, 8);
}

void PressButton(LinkSession& session, FuzzDevice& device, uint8_t button, uint8_t which) {
    ProgramState& state = session.State();
    switch (button) {
    case 4:
        switch (which % 4) {
        case 0:
            session.StartPictureDownload();
            break;
        case 1:
            state.PictureLoaded = true;
            session.StartPictureUpload();
            break;
        case 2:
            session.StartDefaultPicture();
            break;
        default:
            session.CancelPictureAction();
            break;
        }
        break;
    case 5:
        if (which % 2 == 0) {
            session.StartParameterRead();
        } else {
            state.Settings.LCDBrightness = which % 11;
            session.StartParameterWrite();
        }
        break;
    case 6:
        session.Restart();
        break;
    case 7:
        if (state.LinkTimerRunning || which % 2 == 0) {
            session.Disconnect();
        } else {
            device.Reopen();
            session.Connect();
        }
        break;
    default:
        break;
    }
}

void CheckInvariants(const ProgramState& state) {
    const int32_t s = StepNumber(state.CommunicationState);
    Check(state.CommunicationState >= LinkState::Closed &&
              state.CommunicationState <= LinkState::WritingParameters,
          "state in 0..7");
    Check(state.LinkTimerRunning == (s % 2 == 1), "the link timer runs exactly in odd states");
    Check(state.CommunicationStep >= PollStep::Parameters &&
              state.CommunicationStep <= PollStep::Wait,
          "poll step in 0..6");
    Check(state.UploadParaStep >= UploadStep::EnterTestMode &&
              state.UploadParaStep <= UploadStep::LeaveTestMode,
          "upload step in 0..3");
    Check(state.PictureAction >= Picture::None && state.PictureAction <= Picture::Default,
          "picture action in 0..3");
    if (state.PictureAction == Picture::Download || state.PictureAction == Picture::Upload) {
        Check(PictureBlock(state) <= PictureBlockCount, "picture block in 0..160");
        Check(PictureStage(state) <= PictureStages::Finished, "picture stage in 0..2");
    }
    if (state.PictureAction != Picture::None) {
        Check(state.LinkTimerRunning, "no picture action pending on a stopped link");
    }
    Check(state.RetryCount >= 0 && state.RetryCount <= 10, "sends without an answer bounded");
    Check(state.PictureRetryCount >= 0 && state.PictureRetryCount <= 5,
          "unconfirmed picture requests bounded");
    Check(state.EchoMatches >= 0 && state.EchoMatches < 3, "echo matches below 3");
    Check(state.TxFrame.Length >= 0 && state.TxFrame.Length <= TxFrameCapacity,
          "frame length fits the buffer");
    const RxRing& ring = state.RxRing;
    Check(ring.Count >= 0 && ring.Count <= RxRingSize, "ring count in 0..2048");
    Check(ring.ReadPosition >= 0 && ring.ReadPosition < RxRingSize, "read position in range");
    Check(ring.WritePosition >= 0 && ring.WritePosition < RxRingSize, "write position in range");
    Check(ring.DataArrived == 0, "arrival flag cleared after the receive phase");
    Check(state.DecodeStep >= 0 && state.DecodeStep <= 2, "no reply left undispatched");
    Check(state.ADTC_Number >= 0 && state.ADTC_Number <= AdtcCapacity, "trouble codes 0..100");
}

constexpr int32_t ClockSteps[8] = {10, 10, 10, 10, 0, 500, 1000, 3000};
constexpr int32_t MostTicks = 20000;

// Every field back to its start value. The program state is made once and
// reset for each input: making it anew would map and fault in its two
// megabyte-sized day records every run.
void ResetState(ProgramState& state) {
    static_cast<LinkAddress&>(state) = LinkAddress{};
    static_cast<LiveTables&>(state) = LiveTables{};
    static_cast<LinkFields&>(state) = LinkFields{};
    static_cast<DemoFields&>(state) = DemoFields{};
    state.RecordArmed = false;
    state.RecordFileName.clear();
    state.LastRecordSecond = 0;
    state.LastRecordDay = 0;
    state.ViewingFile = false;
    state.CurveView = CurveViewState{};
    std::memset(state.LiveRecord.get(), 0, sizeof(CurveRecord));
    state.LanguageIndex = 0;
    state.TxFrame = TxFrame{};
    state.RxRing = RxRing{};
    std::memset(state.CoverPicture, 0, sizeof state.CoverPicture);
    state.Settings = ParameterSettings{};
    state.ItemTexts = ItemTextGrid{};
    state.Identity = IdentityTexts{};
    state.EstimatedRange = 0.0;
}

// One session for every run, on a clock and a line of its own; each run
// resets them. Making the session anew would map and fault in its two
// megabyte-sized day records every run. Its folder does not exist, so day
// files fail fast instead of writing a megabyte per run.
struct FuzzWorld {
    ManualClock clock;
    FuzzDevice device;
    LinkSession session{SessionSetup{"/nonexistent/vx30-link-fuzz", &clock, &device, 1u}};
};

// A ManualClock that starts just below the wrap of the 32-bit counter.
ManualClock StartClock() {
    ManualClock clock;
    clock.SetMilliseconds(-40000);
    return clock;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    static const auto world = std::make_unique<FuzzWorld>();
    ManualClock& clock = world->clock;
    FuzzDevice& device = world->device;
    LinkSession& session = world->session;
    ProgramState* const state = &session.State();
    ResetState(*state);
    clock = StartClock();
    device = FuzzDevice();
    session.Random() = SeededRandom(1);

    session.Connect();
    for (int32_t tick = 0; tick < MostTicks && !input.Empty(); ++tick) {
        const uint8_t control = input.Byte();
        switch (control & 3) {
        case 1: {
            uint8_t raw[255];
            const uint8_t n = input.Byte();
            for (uint8_t i = 0; i < n; ++i) {
                raw[i] = input.Byte();
            }
            device.Arrive(raw, n);
            break;
        }
        case 2:
            ArriveFramed(device, input, *state);
            break;
        case 3:
            ArriveEcho(device, *state);
            break;
        default:
            break;
        }
        PressButton(session, device, static_cast<uint8_t>(control >> 5), input.Byte());
        session.TickLink();
        CheckInvariants(*state);
        clock.Advance(ClockSteps[(control >> 2) & 7]);
    }
    return 0;
}
