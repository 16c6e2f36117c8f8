#pragma once

#include "link/LinkFields.h"
#include "picture/CoverPictureFormat.h"
#include "protocol/LinkAddress.h"
#include "protocol/LiveTables.h"
#include "protocol/ParameterSettings.h"
#include "protocol/ProtocolConstants.h"
#include "serial/RxRing.h"
#include "serial/TxFrame.h"

#include <cstdint>

namespace vx30 {

constexpr int CoverPictureSize = PictureImageSize; // 320 x 240, one bit per pixel, 40 bytes a row

// What the link works on for one controller: the addressing bytes, the live
// tables its replies fill, the supervisor's fields, the two frame buffers,
// the cover picture it moves and the settings a parameter write sends.
struct LinkData : LinkAddress, LiveTables, LinkFields {
    vx30::TxFrame TxFrame;
    vx30::RxRing RxRing;

    uint8_t CoverPicture[CoverPictureSize] = {};
    // How the picture is shown: the loaded file's colour table, or the
    // default one for a blank or downloaded picture. Never sent.
    CoverPictureColours CoverColours;

    // What the settings window holds; a parameter write sends what differs.
    ParameterSettings Settings;
};

} // namespace vx30
