#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vx30::ctl {

// An option a command takes: "--port PATH" takes a value, "--all" does not.
struct OptionSpec {
    const char* Name; // with the leading dashes
    bool TakesValue;
};

struct ParsedArguments {
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Values; // options with a value
    std::vector<std::string> Flags;            // options without one, as given
    bool Help = false;                         // --help or -h anywhere

    bool Has(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
};

// Splits a command's arguments into options and positional arguments. An
// option's value follows it ("--port /dev/ttyS0") or is joined with "="
// ("--port=/dev/ttyS0"); "--" ends the options. An unknown option, an
// option given twice, a missing value, or a value given to an option that
// takes none fails with a one-line reason.
bool ParseArguments(const std::vector<std::string>& arguments,
                    std::initializer_list<OptionSpec> specs, ParsedArguments& parsed,
                    std::string& error);

// A whole decimal number within low..high ("12", "-3"; not "12x", "", "1e3").
bool ParseWholeNumber(const std::string& text, int64_t low, int64_t high, int64_t& value);

// A positive number of seconds, whole or with a fraction ("10", "2.5").
bool ParseSeconds(const std::string& text, double& seconds);

// "HH:MM" as the second of the day it begins: 00:00 .. 23:59, and 24:00
// (86400, the end of the day) when endOfDayAllowed.
bool ParseClockMinute(const std::string& text, bool endOfDayAllowed, int32_t& secondOfDay);

} // namespace vx30::ctl
