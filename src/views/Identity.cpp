#include "views/Identity.h"

#include "protocol/ProtocolConstants.h"

namespace vx30 {

namespace {

const ParameterEntry& Parameter(const LiveTables& tables, uint8_t id) {
    return tables.ParameterList[id - 1];
}

// Appends the four bytes of a value, low byte first; false once a zero byte
// has ended the text.
bool AppendCharacters(std::string& text, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        const auto byte = static_cast<unsigned char>((bits >> shift) & 0xFF);
        if (byte == 0) {
            return false;
        }
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return true;
}

std::string CharactersOf(const LiveTables& tables, const uint8_t* ids, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (!AppendCharacters(text, Parameter(tables, ids[i]).value)) {
            break;
        }
    }
    return text;
}

} // namespace

IdentityUpdate IdentityFromParameters(const LiveTables& tables) {
    IdentityUpdate update;
    if (Parameter(tables, ParameterId::FirmwareVersion).valid) {
        const uint8_t ids[] = {ParameterId::FirmwareVersion};
        update.FirmwareVersion = CharactersOf(tables, ids, 1);
    }
    const uint8_t barcodeIds[] = {ParameterId::Barcode1, ParameterId::Barcode2,
                                  ParameterId::Barcode3};
    bool barcodeValid = true;
    for (uint8_t id : barcodeIds) {
        barcodeValid = barcodeValid && Parameter(tables, id).valid;
    }
    if (barcodeValid) {
        update.BarcodeNo = CharactersOf(tables, barcodeIds, 3);
    }
    if (Parameter(tables, ParameterId::DeviceAddress).valid) {
        update.DeviceAddress = std::to_string(Parameter(tables, ParameterId::DeviceAddress).value);
    }
    return update;
}

void ApplyIdentity(IdentityTexts& texts, const IdentityUpdate& update) {
    if (update.FirmwareVersion) {
        texts.FirmwareVersion = *update.FirmwareVersion;
    }
    if (update.BarcodeNo) {
        texts.BarcodeNo = *update.BarcodeNo;
    }
    if (update.DeviceAddress) {
        texts.DeviceAddress = *update.DeviceAddress;
    }
}

void ShowIdentity(IdentityTexts& texts, const LiveTables& tables) {
    ApplyIdentity(texts, IdentityFromParameters(tables));
}

} // namespace vx30
