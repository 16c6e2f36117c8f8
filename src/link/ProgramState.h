#pragma once

#include "demo/DemoFields.h"
#include "history/RecorderFields.h"
#include "link/LinkFields.h"
#include "picture/CoverPictureFormat.h"
#include "protocol/LinkAddress.h"
#include "protocol/LiveTables.h"
#include "protocol/ParameterSettings.h"
#include "protocol/TxFrame.h"
#include "serial/RxRing.h"
#include "views/ItemTexts.h"

#include <cstdint>

namespace vx30 {

constexpr int CoverPictureSize = 9600; // 320 x 240, one bit per pixel, 40 bytes a row

// Everything that exists once per running program. The main window (or
// vx30ctl) owns one instance and passes it by reference; tests make their
// own. Each base is owned by its subsystem; members keep the names the rest
// of the program knows them by (state.ParameterList, state.CommunicationState).
struct ProgramState : LinkAddress, LiveTables, LinkFields, RecorderFields, DemoFields {
    uint8_t LanguageIndex = 0; // 0 English, 1 Traditional Chinese, 2 Simplified Chinese

    vx30::TxFrame TxFrame;
    vx30::RxRing RxRing;

    uint8_t CoverPicture[CoverPictureSize] = {};
    // How the picture is shown: the loaded file's colour table, or the
    // default one for a blank or downloaded picture. Never sent.
    CoverPictureColours CoverColours;

    // What the settings window holds; a parameter write sends what differs.
    ParameterSettings Settings;

    ItemTextGrid ItemTexts;
    IdentityTexts Identity;
    double EstimatedRange = 0.0; // km
};

} // namespace vx30
