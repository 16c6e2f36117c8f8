#include "platform/TelnetCodec.h"

namespace vx30 {

using namespace telnet;

void TelnetDecoder::Feed(const uint8_t* bytes, int32_t n, std::vector<uint8_t>& data,
                         TelnetListener& listener) {
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t byte = bytes[i];
        switch (state_) {
        case State::Data:
            if (byte == Iac) {
                state_ = State::Command;
            } else {
                data.push_back(byte);
            }
            break;
        case State::Command:
            if (byte == Iac) {
                data.push_back(Iac); // a doubled 0xFF is one data byte
                state_ = State::Data;
            } else if (byte >= Will && byte <= Dont) {
                verb_ = byte;
                state_ = State::Option;
            } else if (byte == Sb) {
                subLength_ = 0;
                state_ = State::Sub;
            } else {
                state_ =
                    State::Data; // NOP, GA and the other one-byte commands carry nothing for us
            }
            break;
        case State::Option:
            state_ = State::Data;
            listener.OptionReceived(verb_, byte);
            break;
        case State::Sub:
            if (byte == Iac) {
                state_ = State::SubCommand;
            } else if (subLength_ < SubnegotiationLimit) {
                sub_[subLength_++] = byte;
            }
            break;
        case State::SubCommand:
            if (byte == Iac) {
                if (subLength_ < SubnegotiationLimit) {
                    sub_[subLength_++] = Iac;
                }
                state_ = State::Sub;
            } else {
                // IAC SE ends it; any other command here is a broken
                // subnegotiation, ended where it breaks rather than
                // swallowing the data that follows.
                state_ = State::Data;
                listener.SubnegotiationReceived(sub_, subLength_);
            }
            break;
        }
    }
}

void AppendTelnetData(const uint8_t* bytes, int32_t n, std::vector<uint8_t>& out) {
    for (int32_t i = 0; i < n; ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == Iac) {
            out.push_back(Iac);
        }
    }
}

void AppendTelnetOption(uint8_t verb, uint8_t option, std::vector<uint8_t>& out) {
    out.push_back(Iac);
    out.push_back(verb);
    out.push_back(option);
}

void AppendTelnetSubnegotiation(uint8_t option, const uint8_t* bytes, int32_t n,
                                std::vector<uint8_t>& out) {
    out.push_back(Iac);
    out.push_back(Sb);
    out.push_back(option);
    AppendTelnetData(bytes, n, out);
    out.push_back(Iac);
    out.push_back(Se);
}

} // namespace vx30
