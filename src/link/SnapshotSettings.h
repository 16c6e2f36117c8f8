#pragma once

#include "protocol/LiveTables.h"
#include "protocol/ParameterSettings.h"
#include "views/ItemTexts.h"
#include "views/ParameterSnapshot.h"

#include <array>
#include <cstdint>
#include <string>

namespace vx30 {

// A parameter the Display and Unit Setting window can hold and an Up Load
// can write: its ID, English name, the control's range and, for a list,
// its items (index = value).
struct WritableParameter {
    uint8_t Id = 0;
    const char* Name = "";
    int32_t Minimum = 0;
    int32_t Maximum = 0;
    const char* const* Choices = nullptr;
    int32_t ChoiceCount = 0;
    int32_t ParameterSettings::*Setting = nullptr;
};

constexpr int WritableParameterCount = 17;

// The seventeen, by ID.
const std::array<WritableParameter, WritableParameterCount>& WritableParameters();

// What the window shows for value: the list item, the brightness ("80 %"),
// otherwise the number. A value outside a list shows as the number.
std::string WritableValueText(const WritableParameter& parameter, int32_t value);

// A snapshot of the window's settings, stamped with the controller's
// identity as the information page shows it and with time (ISO 8601).
ParameterSnapshot SnapshotOfSettings(const ParameterSettings& settings,
                                     const IdentityTexts& identity, const std::string& time);

// The seventeen writable parameters as the controller last reported them,
// put into settings. False, leaving settings as they were, while any of them
// has not been read: before the link read the controller's parameters
// (right after connecting) or after a write whose read-back did not come.
// A snapshot built then would pass the window's built-in defaults off as
// the controller's values.
bool SettingsReadFromController(const LiveTables& tables, ParameterSettings& settings);

// Puts a snapshot's writable parameters into settings. Refuses, leaving
// settings as they were, a snapshot of another model than controllerModel
// (none before the controller's identity was read) or one with a value
// outside its control's range; error then says which for people. IDs the
// window has no control for (the identity, the trouble-code counters) are
// there to read and are passed over; a writable one the snapshot lacks
// keeps its setting.
bool SettingsFromSnapshot(const ParameterSnapshot& snapshot, const std::string& controllerModel,
                          ParameterSettings& settings, std::string& error);

} // namespace vx30
