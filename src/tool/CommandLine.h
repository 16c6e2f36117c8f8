#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vx30::tool {

// An option a command takes: "--port PATH" takes a value, "--all" does not.
// Only an option marked repeatable may be given more than once; its values
// are kept in the order given.
struct OptionRule {
    const char* Name; // with the leading dashes
    bool TakesValue;
    bool Repeatable = false;
};

struct ParsedArguments {
    std::vector<std::string> Positional;
    std::map<std::string, std::string> Values;                // options with a value
    std::map<std::string, std::vector<std::string>> Repeated; // repeatable options' values
    std::vector<std::string> Flags;                           // options without one, as given
    bool Help = false;                                        // --help or -h anywhere

    bool Has(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> All(const std::string& name) const;
};

// Splits a command's arguments (those after its name) into options and
// positional arguments with CLI11. An option's value follows it ("--port
// /dev/ttyS0") or is joined with "=" ("--port=/dev/ttyS0", "--port=" for an
// empty one); "--" ends the options; a word with one dash ("-5", "-") is
// positional, "-h" alone asks for help. An unknown option, an option given
// twice (--help may be), a missing value, or a value given to an option that
// takes none fails with a one-line reason.
bool ParseCommandArguments(const std::vector<std::string>& arguments,
                           const std::vector<OptionRule>& rules, ParsedArguments& parsed,
                           std::string& error);

} // namespace vx30::tool
