#pragma once

#include "serial/TxFrame.h"

#include <string>
#include <string_view>

namespace vx30 {

// Frame bytes a typed text may give: TxFrame must still hold the two CRC bytes.
constexpr int TypedFrameMaxBytes = TxFrameCapacity - 2;

// What a click on the console's "Sent" button produces.
struct TypedFrame {
    bool Accepted = false;   // Frame is ready to be queued into the program's TxFrame
    std::string EditText;    // the typed text trimmed, to put back into the edit box
    vx30::TxFrame Frame;     // the bytes and their CRC, when Accepted
    std::string LengthLabel; // "Trans Num : " + frame length, when Accepted
    std::string MemoLine;    // every frame byte as "XX ", or why the text was refused
};

// Reads the typed text as hexadecimal byte pairs ("0608..."; a last single
// digit is ignored) and appends the CRC-16, low byte first. Blanks and
// control characters around the text are dropped. A pair that is not two
// hexadecimal digits, or more than TypedFrameMaxBytes bytes, refuses the
// whole text: nothing is to be sent, and MemoLine says why.
TypedFrame BuildTypedFrame(std::string_view typedText);

} // namespace vx30
