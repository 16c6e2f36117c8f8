#pragma once

#include "session/ProgramState.h"

#include <string>

namespace vx30::ctl {

enum class PictureCommandAction { Upload, Download, Default };

// Why an action ended red with the link still polling: its request went
// without the answer it waited for PictureSendLimit times in a row. Taken
// once the link is closed, from what the transfer left in the state.
std::string PictureRedText(PictureCommandAction action, const ProgramState& state);

} // namespace vx30::ctl
