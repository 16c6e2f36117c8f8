#pragma once

#include <cstdint>
#include <vector>

namespace vx30 {

// The telnet bytes a serial device server speaks besides the data.
namespace telnet {
constexpr uint8_t Iac = 255;
constexpr uint8_t Dont = 254;
constexpr uint8_t Do = 253;
constexpr uint8_t Wont = 252;
constexpr uint8_t Will = 251;
constexpr uint8_t Sb = 250;
constexpr uint8_t Se = 240;
constexpr uint8_t Binary = 0;
constexpr uint8_t ComPortOption = 44;
} // namespace telnet

// What the decoder found besides data.
class TelnetListener {
public:
    virtual ~TelnetListener() = default;
    // IAC WILL/WONT/DO/DONT option.
    virtual void OptionReceived(uint8_t verb, uint8_t option) = 0;
    // The bytes between IAC SB and IAC SE, with doubled 0xFF undone; at
    // most TelnetDecoder::SubnegotiationLimit of them (the rest is dropped).
    virtual void SubnegotiationReceived(const uint8_t* bytes, int32_t n) = 0;
};

// Takes a telnet byte stream apart in pieces as they arrive: a command or
// a doubled 0xFF split across two reads is put together again. Data bytes
// come out in order, everything else goes to the listener.
class TelnetDecoder {
public:
    static constexpr int32_t SubnegotiationLimit = 64;

    // Decodes n bytes; appends the data bytes among them to data.
    void Feed(const uint8_t* bytes, int32_t n, std::vector<uint8_t>& data,
              TelnetListener& listener);

    void Reset() { state_ = State::Data; }

private:
    enum class State { Data, Command, Option, Sub, SubCommand };

    State state_ = State::Data;
    uint8_t verb_ = 0;
    uint8_t sub_[SubnegotiationLimit] = {};
    int32_t subLength_ = 0;
};

// Appends data to out with every 0xFF doubled, as telnet's binary mode
// sends it.
void AppendTelnetData(const uint8_t* bytes, int32_t n, std::vector<uint8_t>& out);

// IAC verb option.
void AppendTelnetOption(uint8_t verb, uint8_t option, std::vector<uint8_t>& out);

// IAC SB option bytes... IAC SE, 0xFF doubled inside.
void AppendTelnetSubnegotiation(uint8_t option, const uint8_t* bytes, int32_t n,
                                std::vector<uint8_t>& out);

} // namespace vx30
