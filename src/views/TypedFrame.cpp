#include "views/TypedFrame.h"

#include "serial/Crc16.h"

namespace vx30 {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::string_view TrimBlanksAndControls(std::string_view text) {
    // Every byte up to the blank is a control character or the blank itself.
    auto outside = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && outside(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && outside(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr char UpperHexDigits[] = "0123456789ABCDEF";

} // namespace

TypedFrame BuildTypedFrame(std::string_view typedText) {
    TypedFrame result;
    const std::string_view text = TrimBlanksAndControls(typedText);
    result.EditText = std::string(text);

    const size_t byteCount = text.size() / 2;
    if (byteCount > static_cast<size_t>(TypedFrameMaxBytes)) {
        result.MemoLine = "Refused: " + std::to_string(byteCount) + " bytes, at most " +
                          std::to_string(TypedFrameMaxBytes) + " fit a frame";
        return result;
    }
    for (size_t i = 0; i < byteCount; ++i) {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            result.MemoLine = "Refused: \"" + std::string(text.substr(2 * i, 2)) +
                              "\" at position " + std::to_string(2 * i + 1) +
                              " is not a hexadecimal byte";
            return result;
        }
        result.Frame.Bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    CrcAppend(result.Frame.Bytes, byteCount);
    result.Frame.Length = static_cast<int32_t>(byteCount + 2);
    result.Accepted = true;
    result.LengthLabel = "Trans Num : " + std::to_string(result.Frame.Length);

    result.MemoLine.reserve(static_cast<size_t>(result.Frame.Length) * 3);
    for (int32_t i = 0; i < result.Frame.Length; ++i) {
        result.MemoLine += UpperHexDigits[result.Frame.Bytes[i] >> 4];
        result.MemoLine += UpperHexDigits[result.Frame.Bytes[i] & 0x0F];
        result.MemoLine += ' ';
    }
    return result;
}

} // namespace vx30
