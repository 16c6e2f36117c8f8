#pragma once

#include "protocol/LiveTables.h"
#include "tool/LanguageChoice.h"
#include "views/ItemTexts.h"

#include <cstdint>
#include <string>

namespace vx30::ctl {

// What the program knows of a controller parameter: the Display and Unit
// Setting window's control for IDs 1..15 and 30..32, the trouble code and
// identity parameters the link reads. IDs 16..21 mean nothing to it.
struct ParameterMeaning {
    uint8_t Id = 0;
    const char* LanguageKey = nullptr; // the window's label in the language file, if any
    const char* Name = "";             // built-in English name
    const char* Unit = "";             // the window's unit label
    bool Writable = false;             // an Up Load sends it
    int32_t Minimum = 0;               // the control's range (writable IDs)
    int32_t Maximum = 0;
    const char* const* Choices = nullptr; // a drop-down list's items, index = value
    int32_t ChoiceCount = 0;
};

// The meaning of ID 1..32; an ID the program gives no meaning to has an
// empty name and is not writable.
const ParameterMeaning& MeaningOf(int32_t id);

// The name in the chosen language (the window's label), else the built-in one.
std::string ParameterName(const ParameterMeaning& meaning, const tool::LanguageChoice& language);

// What the value means as the window shows it: a list item ("MPH"), the
// brightness ("80 %"), the start engine hours (12345 reads 617.25), the
// characters of the identity parameters; otherwise the number. A list value
// outside its list shows as the number.
std::string ParameterValueText(const ParameterMeaning& meaning, int32_t value);

// A value for a writable parameter from the command line: a whole number in
// the control's range, or (for a list) an item's text in any case. False
// with a reason for anything the window could not be set to.
bool ParseParameterValue(const ParameterMeaning& meaning, const std::string& text, int32_t& value,
                         std::string& error);

} // namespace vx30::ctl
