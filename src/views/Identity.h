#pragma once

#include "protocol/LiveTables.h"
#include "views/ItemTexts.h"

#include <optional>
#include <string>

namespace vx30 {

// The three identity texts a full parameter read yields. A text is absent
// when its parameters are not all valid: that box keeps what it shows.
struct IdentityUpdate {
    std::optional<std::string> FirmwareVersion; // ID 24
    std::optional<std::string> BarcodeNo;       // IDs 25, 26, 27
    std::optional<std::string> DeviceAddress;   // ID 28
};

// Texts of the controller's identity from ParameterList. Characters are taken
// low byte first; a zero byte ends a text. The controller sends ASCII; a byte
// above 0x7F is read as Latin-1 and given in UTF-8.
IdentityUpdate IdentityFromParameters(const LiveTables& tables);

// Replaces the boxes that have a new text and keeps the others.
void ApplyIdentity(IdentityTexts& texts, const IdentityUpdate& update);

// Both of the above: what the link runs when a full parameter read completes.
void ShowIdentity(IdentityTexts& texts, const LiveTables& tables);

} // namespace vx30
