#pragma once

#include "demo/DemoFields.h"
#include "history/RecorderFields.h"
#include "link/LinkData.h"
#include "views/ItemTexts.h"

#include <cstdint>

namespace vx30 {

// Everything one controller's session holds. The session owns one instance
// and hands out references; tests make their own. Each base is owned by its
// subsystem; members keep the names the rest of the program knows them by
// (state.ParameterList, state.CommunicationState).
struct ProgramState : LinkData, RecorderFields, DemoFields {
    uint8_t LanguageIndex = 0; // 0 English, 1 Traditional Chinese, 2 Simplified Chinese

    ItemTextGrid ItemTexts;
    IdentityTexts Identity;
    double EstimatedRange = 0.0; // km
};

} // namespace vx30
