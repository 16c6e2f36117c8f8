#include "gateway/GatewayPayloads.h"

namespace vx30::gateway {

using namespace tool;

namespace {

// The controller tells no model of its own; the program knows it as the
// VX-30 (the information page's "VX-30 Information").
constexpr const char* ModelText = "VX-30";

} // namespace

JsonDocument IdentityJson(const ProgramState& state) {
    return {{"model", ModelText},
            {"firmware", state.Identity.FirmwareVersion},
            {"barcode", state.Identity.BarcodeNo},
            {"address", state.Identity.DeviceAddress}};
}

JsonDocument AdtcJson(const JsonDocument& monitorValues) {
    const JsonDocument& codes = monitorValues.at("adtc");
    return {{"count", codes.size()}, {"alert", monitorValues.at("alert")}, {"codes", codes}};
}

} // namespace vx30::gateway
