#include "sim/ControllerModel.h"

#include "serial/Crc16.h"

#include <cstring>

namespace vx30::sim {

namespace {

// The settings a controller leaves the factory with: brightness 5,
// 400 L tank, service every 250 h (last at 1200 h), beep on, metric units,
// English, 3000 rpm and 160 km/h gauge limits, 32-minute graphs, J1939
// address 46 with requests every 5 s.
constexpr int32_t FactoryParameters[ParameterSlots] = {
    5, 400, 250, 24000, 1, 0, 0, 0, 0, 0, 0, 0, 3000, 160, 2, 0,
    0, 0,   0,   0,     0, 0, 0, 0, 0, 0, 0, 0, 0,    46,  1, 5,
};

bool Writable(int32_t id) {
    return (id >= 1 && id <= 15 && id != 4) || (id >= 30 && id <= 32);
}

int32_t FromChars(const char* c) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(c[0])) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 8) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(c[3])) << 24));
}

// A frame around 8 x 8 pixel squares: easy to recognise on the program's
// page and in a byte dump.
void DrawTestPattern(uint8_t* picture) {
    for (int32_t row = 0; row < 240; ++row) {
        for (int32_t column = 0; column < 40; ++column) {
            uint8_t byte = ((row / 8 + column) % 2) != 0 ? 0xFF : 0x00;
            if (row < 2 || row >= 238) {
                byte = 0xFF;
            }
            if (column == 0) {
                byte |= 0xC0;
            }
            if (column == 39) {
                byte |= 0x03;
            }
            picture[row * 40 + column] = byte;
        }
    }
}

} // namespace

ControllerModel::ControllerModel(const ModelSettings& settings)
    : settings_(settings), framer_(settings.SlaveAddress), engine_(settings.Seed),
      noise_(settings.Seed ^ 0x5EEDu) {
    std::memcpy(parameters_, FactoryParameters, sizeof parameters_);
    parameters_[24 - 1] = FromChars(settings.FirmwareVersion);
    parameters_[25 - 1] = FromChars(settings.BarcodeNumber);
    parameters_[26 - 1] = FromChars(settings.BarcodeNumber + 4);
    parameters_[27 - 1] = FromChars(settings.BarcodeNumber + 8);
    parameters_[28 - 1] = settings.SlaveAddress;
    engine_.SetTankLitres(parameters_[2 - 1]);
    FillTroubleCodes(settings.TroubleCodeCount);
    if (settings.Alert) {
        SetAlert(codes_.Newest());
    }
    if (settings.UserPicture) {
        DrawTestPattern(memory_ + PictureAddress);
    }
    SetUserPictureMarker(settings.UserPicture);
}

void ControllerModel::SetSlaveAddress(uint8_t address) {
    settings_.SlaveAddress = address;
    framer_.SetSlaveAddress(address);
}

int32_t ControllerModel::Parameter(int32_t id) const {
    return id >= 1 && id <= ParameterSlots ? parameters_[id - 1] : 0;
}

void ControllerModel::SetParameter(int32_t id, int32_t value) {
    if (id < 1 || id > ParameterSlots) {
        return;
    }
    parameters_[id - 1] = value;
    if (id == 2) {
        engine_.SetTankLitres(value);
    }
}

void ControllerModel::SyncTroubleCodeParameters() {
    parameters_[22 - 1] = codes_.Newest();
    parameters_[23 - 1] = codes_.Held();
}

void ControllerModel::FillTroubleCodes(int32_t count) {
    uint32_t hours = 0;
    engine_.Find(247, 4, hours);
    codes_.Fill(count, hours);
    SyncTroubleCodeParameters();
    if (parameters_[29 - 1] > codes_.Held()) {
        parameters_[29 - 1] = 0;
    }
}

void ControllerModel::AddTroubleCode(const TroubleCode& code, bool alert) {
    codes_.Add(code);
    SyncTroubleCodeParameters();
    if (alert) {
        SetAlert(codes_.Newest());
    }
}

int32_t ControllerModel::RemoveTroubleCode(uint32_t spn, uint8_t fmi) {
    const int32_t removed = codes_.Remove(spn, fmi);
    if (removed > 0) {
        SyncTroubleCodeParameters();
        if (parameters_[29 - 1] != 0) {
            SetAlert(codes_.Newest());
        }
    }
    return removed;
}

uint32_t ControllerModel::EngineHoursRaw() const {
    uint32_t hours = 0;
    engine_.Find(247, 4, hours);
    return hours;
}

void ControllerModel::SetAlert(int32_t recordNumber) {
    parameters_[29 - 1] = recordNumber;
}

bool ControllerModel::HoldsUserPicture() const {
    return memory_[PictureMarkerAddress] == PictureMarkerUser[0] &&
           memory_[PictureMarkerAddress + 1] == PictureMarkerUser[1];
}

void ControllerModel::SetUserPictureMarker(bool userPicture) {
    memory_[PictureMarkerAddress] = userPicture ? PictureMarkerUser[0] : 0;
    memory_[PictureMarkerAddress + 1] = userPicture ? PictureMarkerUser[1] : 0;
}

void ControllerModel::AdvanceTo(int64_t nowMs) {
    if (!started_) {
        started_ = true;
        lastMs_ = nowMs;
        return;
    }
    if (nowMs > lastMs_) {
        engine_.Advance(nowMs - lastMs_);
        lastMs_ = nowMs;
    }
}

void ControllerModel::Receive(const uint8_t* bytes, int32_t n, int64_t nowMs, ReplySink& sink) {
    AdvanceTo(nowMs);
    int32_t offset = 0;
    do {
        offset += framer_.Append(bytes + offset, n - offset, nowMs);
        const uint8_t* request = nullptr;
        int32_t length = 0;
        while (framer_.Next(request, length)) {
            Serve(request, sink);
        }
    } while (offset < n);
}

int32_t ControllerModel::BeginReply(uint8_t code, bool echo) {
    int32_t noise = faults_.NoiseBytes;
    if (noise < 0) {
        noise = 0;
    }
    if (noise > MaxNoise) {
        noise = MaxNoise;
    }
    replyStart_ = MaxNoise - noise;
    for (int32_t i = replyStart_; i < MaxNoise; ++i) {
        reply_[i] = static_cast<uint8_t>(noise_());
    }
    uint8_t* header = reply_ + MaxNoise;
    header[0] = settings_.SlaveAddress;
    header[1] = code;
    header[2] = echo ? 0 : static_cast<uint8_t>(settings_.DeviceType | ReplyDeviceTypeFlag);
    header[3] = echo ? 0 : settings_.DeviceNumber;
    return MaxNoise + 4;
}

void ControllerModel::FinishReply(int32_t bodyEnd, ReplySink& sink) {
    CrcAppend(reply_ + MaxNoise, static_cast<size_t>(bodyEnd - MaxNoise));
    const int32_t end = bodyEnd + 2;
    ++replyNumber_;
    if (faults_.DropEvery > 0 && replyNumber_ % static_cast<uint32_t>(faults_.DropEvery) == 0) {
        ++counts_.DroppedReplies;
        return;
    }
    if (faults_.CorruptEvery > 0 &&
        replyNumber_ % static_cast<uint32_t>(faults_.CorruptEvery) == 0) {
        reply_[end - 2] ^= 0xFF;
        ++counts_.CorruptedReplies;
    }
    ++counts_.Replies;
    sink.SendReply(reply_ + replyStart_, end - replyStart_);
}

void ControllerModel::Serve(const uint8_t* request, ReplySink& sink) {
    const uint8_t code = request[1];
    // The echo is the one request that carries no device bytes.
    const bool echo = code == CodeEcho;
    const uint8_t wantType = echo ? 0 : settings_.DeviceType;
    const uint8_t wantNumber = echo ? 0 : settings_.DeviceNumber;
    if (request[2] != wantType || request[3] != wantNumber) {
        ++counts_.WrongDevice;
        return;
    }
    ++counts_.Requests[code];
    if (faults_.Silent) {
        return;
    }

    int32_t end = 0;
    switch (code) {
    case CodeEcho:
        end = BeginReply(code, true);
        reply_[end++] = request[4];
        reply_[end++] = request[5];
        break;
    case CodeReadParameters:
        end = ReplyReadParameters(request);
        break;
    case CodeWriteParameters:
        end = ReplyWriteParameters(request);
        break;
    case CodeReadMemory:
        end = ReplyReadMemory(request);
        break;
    case CodeWriteMemory:
        end = ReplyWriteMemory(request);
        break;
    case CodeReadByteItems:
        end = ReplyItems(request, 1);
        break;
    case CodeReadWordItems:
        end = ReplyItems(request, 2);
        break;
    case CodeReadDWordItems:
        end = ReplyItems(request, 4);
        break;
    case CodeTestMode:
        end = ReplyTestMode(request);
        break;
    case CodeReadAdtc:
        end = ReplyTroubleCodes(request);
        break;
    default:
        break;
    }
    if (end > 0) {
        FinishReply(end, sink);
    }
}

int32_t ControllerModel::ReplyReadParameters(const uint8_t* request) {
    const int32_t asked = request[4];
    int32_t end = BeginReply(CodeReadParameters, false);
    const int32_t countAt = end++;
    constexpr int32_t mostGroups = (LongestReply - 7) / 5;
    int32_t groups = 0;
    // IDs the controller does not have are left out of the reply.
    for (int32_t i = 0; i < asked && groups < mostGroups; ++i) {
        const uint8_t id = request[5 + i];
        if (id < 1 || id > ParameterSlots) {
            continue;
        }
        reply_[end] = id;
        PutLittle32(reply_ + end + 1, static_cast<uint32_t>(parameters_[id - 1]));
        end += 5;
        ++groups;
    }
    reply_[countAt] = static_cast<uint8_t>(groups);
    return end;
}

int32_t ControllerModel::ReplyWriteParameters(const uint8_t* request) {
    const int32_t groups = request[4];
    int32_t lastWritable = -1;
    for (int32_t i = 0; i < groups; ++i) {
        if (Writable(request[5 + 5 * i])) {
            lastWritable = i;
        }
    }
    int32_t taken = 0;
    if (testMode_) {
        for (int32_t i = 0; i < groups; ++i) {
            const uint8_t* group = request + 5 + 5 * i;
            if (!Writable(group[0]) || (faults_.ShortWriteAck && i == lastWritable)) {
                continue;
            }
            SetParameter(group[0], static_cast<int32_t>(Little32(group + 1)));
            ++taken;
        }
    }
    int32_t end = BeginReply(CodeWriteParameters, false);
    reply_[end++] = static_cast<uint8_t>(taken);
    return end;
}

int32_t ControllerModel::ReplyReadMemory(const uint8_t* request) {
    const int32_t count = request[4];
    const int32_t address = Little16(request + 5);
    if (address + count > MemoryBytes) {
        ++counts_.Unanswerable;
        return 0;
    }
    int32_t end = BeginReply(CodeReadMemory, false);
    reply_[end++] = static_cast<uint8_t>(count);
    reply_[end++] = request[5];
    reply_[end++] = request[6];
    reply_[end++] = request[7];
    reply_[end++] = request[8];
    std::memcpy(reply_ + end, memory_ + address, static_cast<size_t>(count));
    return end + count;
}

int32_t ControllerModel::ReplyWriteMemory(const uint8_t* request) {
    const int32_t count = request[4];
    const int32_t address = Little16(request + 5);
    if (address + count > MemoryBytes) {
        ++counts_.Unanswerable;
        return 0;
    }
    std::memcpy(memory_ + address, request + 9, static_cast<size_t>(count));
    int32_t end = BeginReply(CodeWriteMemory, false);
    reply_[end++] = static_cast<uint8_t>(count);
    reply_[end++] = request[5];
    reply_[end++] = request[6];
    reply_[end++] = request[7];
    reply_[end++] = request[8];
    return end;
}

int32_t ControllerModel::ReplyItems(const uint8_t* request, uint8_t width) {
    const int32_t asked = request[4];
    int32_t end = BeginReply(request[1], false);
    const int32_t countAt = end++;
    const int32_t groupBytes = 2 + width;
    const int32_t mostGroups = (LongestReply - 7) / groupBytes;
    int32_t groups = 0;
    for (int32_t i = 0; i < asked && groups < mostGroups; ++i) {
        const uint16_t spn = Little16(request + 5 + 2 * i);
        if (faults_.OmitSpn >= 0 && spn == faults_.OmitSpn) {
            continue;
        }
        // J1939's "not available": all ones in the value's width.
        uint32_t raw = 0xFFFFFFFFu;
        engine_.Find(spn, width, raw);
        PutLittle16(reply_ + end, spn);
        if (width == 1) {
            reply_[end + 2] = static_cast<uint8_t>(raw);
        } else if (width == 2) {
            PutLittle16(reply_ + end + 2, static_cast<uint16_t>(raw));
        } else {
            PutLittle32(reply_ + end + 2, raw);
        }
        end += groupBytes;
        ++groups;
    }
    reply_[countAt] = static_cast<uint8_t>(groups);
    return end;
}

int32_t ControllerModel::ReplyTestMode(const uint8_t* request) {
    const uint8_t testNumber = request[4];
    const uint8_t d1 = request[5];
    if (testNumber == TestNumberParameterWrite) {
        if (d1 == TestEnter) {
            testMode_ = true;
        } else if (d1 == TestLeave) {
            if (faults_.StuckTestMode) {
                return 0;
            }
            testMode_ = false;
        }
    }
    int32_t end = BeginReply(CodeTestMode, false);
    reply_[end++] = testNumber;
    reply_[end++] = d1;
    reply_[end++] = testMode_ ? 1 : 0; // D2: whether test mode is now on
    return end;
}

int32_t ControllerModel::ReplyTroubleCodes(const uint8_t* request) {
    const int32_t asked = request[4];
    int32_t end = BeginReply(CodeReadAdtc, false);
    const int32_t countAt = end++;
    int32_t groups = 0;
    // Numbers outside 1..100 name no record and are left out.
    for (int32_t i = 0; i < asked && groups < TroubleCodeSlots; ++i) {
        const uint8_t number = request[5 + i];
        if (number < 1 || number > TroubleCodeSlots) {
            continue;
        }
        const TroubleCode code = codes_.Record(number);
        uint8_t* group = reply_ + end;
        group[0] = number;
        group[1] = code.LampStatus;
        group[2] = code.Fmi;
        group[3] = code.OccurrenceCount;
        PutLittle32(group + 4, code.Spn);
        PutLittle32(group + 8, code.EngineHours);
        end += 1 + TroubleCodeRecordBytes;
        ++groups;
    }
    reply_[countAt] = static_cast<uint8_t>(groups);
    return end;
}

} // namespace vx30::sim
