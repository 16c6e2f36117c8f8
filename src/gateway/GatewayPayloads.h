#pragma once

#include "session/ProgramState.h"
#include "tool/JsonText.h"

#include <string>

namespace vx30::gateway {

// What the controller is, as the information page shows it:
//   {"model":"VX-30","firmware":"2.10","barcode":"VX3024060017","address":"6"}
tool::JsonDocument IdentityJson(const ProgramState& state);

// The active trouble codes out of a poll cycle's monitor document (the
// rows of its "adtc", with their texts in the session's language) and the
// alert, parameter 29:
//   {"count":2,"alert":0,"codes":[{"no":1,"spn":190,..}, ..]}
tool::JsonDocument AdtcJson(const tool::JsonDocument& monitorValues);

} // namespace vx30::gateway
