// Random bytes through the telnet decoder, in random cuts: it must never
// read or write out of bounds, and the data it lets through must come out
// the same however the stream is cut.
#include "platform/TelnetCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Counting final : vx30::TelnetListener {
    size_t Commands = 0;
    void OptionReceived(uint8_t, uint8_t) override { ++Commands; }
    void SubnegotiationReceived(const uint8_t* bytes, int32_t n) override {
        if (n < 0 || n > vx30::TelnetDecoder::SubnegotiationLimit || (n > 0 && bytes == nullptr)) {
            std::abort();
        }
        ++Commands;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the piece size of the second pass.
    const size_t piece = 1 + data[0] % 16;
    ++data;
    --size;

    Counting whole;
    vx30::TelnetDecoder decoder;
    std::vector<uint8_t> wholeData;
    decoder.Feed(data, static_cast<int32_t>(size), wholeData, whole);

    Counting cut;
    vx30::TelnetDecoder pieces;
    std::vector<uint8_t> cutData;
    for (size_t at = 0; at < size; at += piece) {
        const size_t n = size - at < piece ? size - at : piece;
        pieces.Feed(data + at, static_cast<int32_t>(n), cutData, cut);
    }
    if (wholeData != cutData || whole.Commands != cut.Commands || wholeData.size() > size) {
        std::abort();
    }

    // What the encoder makes of the data decodes back to it.
    std::vector<uint8_t> wire;
    vx30::AppendTelnetData(wholeData.data(), static_cast<int32_t>(wholeData.size()), wire);
    Counting again;
    vx30::TelnetDecoder back;
    std::vector<uint8_t> backData;
    back.Feed(wire.data(), static_cast<int32_t>(wire.size()), backData, again);
    if (backData != wholeData || again.Commands != 0) {
        std::abort();
    }
    return 0;
}
