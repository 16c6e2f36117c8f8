#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vx30 {

// One option of a render command, as CLI11 is told about it. Every option
// of vx30-render takes a value.
struct CommandOption {
    const char* Names; // "--kind", or "-o,--output" with the short name first
    bool Repeats;      // like --byte, may be given more than once
};

// One value of the command line, in the order given.
struct GivenValue {
    size_t Option; // index into the command's options
    std::string Value;
};

// A command's arguments split by CLI11: "--name value", "--name=value" and
// "-o value"; -h or --help anywhere asks for the usage. Returns the error
// text when the line cannot be split (an unknown option, a stray argument,
// a value missing at the end), which goes before a request for help.
std::string SplitCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<CommandOption>& options,
                             std::vector<GivenValue>& values, bool& helpAsked);

// How one option's value goes into a command's options: the error text,
// empty when the value is good.
template <class Options> struct OptionReader {
    CommandOption Option;
    bool Required; // "missing -o" when not given
    std::string (*Read)(const std::string& value, Options& options);
};

// "missing --kind", "--kind is given twice": with the option's first name.
std::string MissingOptionText(const CommandOption& option);
std::string GivenTwiceText(const CommandOption& option);

// Splits the arguments and reads each value in the order given, so that the
// first wrong one is the one reported. An option that does not repeat is
// refused when given again (after its value is read, so that a wrong value
// is named first). Then checks the required options. Returns the error
// text, empty when the options are complete and valid or when help was
// asked (and nothing was read).
template <class Options>
std::string ReadCommandLine(const std::vector<std::string>& arguments,
                            const std::vector<OptionReader<Options>>& readers, Options& options,
                            bool& helpAsked) {
    std::vector<CommandOption> names;
    for (const OptionReader<Options>& reader : readers) {
        names.push_back(reader.Option);
    }
    std::vector<GivenValue> values;
    std::string error = SplitCommandLine(arguments, names, values, helpAsked);
    if (!error.empty() || helpAsked) {
        return error;
    }
    std::vector<bool> given(readers.size(), false);
    for (const GivenValue& value : values) {
        const OptionReader<Options>& reader = readers[value.Option];
        error = reader.Read(value.Value, options);
        if (!error.empty()) {
            return error;
        }
        if (given[value.Option] && !reader.Option.Repeats) {
            return GivenTwiceText(reader.Option);
        }
        given[value.Option] = true;
    }
    for (size_t i = 0; i < readers.size(); ++i) {
        if (readers[i].Required && !given[i]) {
            return MissingOptionText(readers[i].Option);
        }
    }
    return {};
}

// The -o option of every command: a file name, not empty.
template <class Options> std::string ReadOutputName(const std::string& value, Options& options) {
    if (value.empty()) {
        return "-o wants a file name";
    }
    options.Output = value;
    return {};
}

template <class Options> OptionReader<Options> OutputOption() {
    return {{"-o,--output", false}, true, ReadOutputName<Options>};
}

} // namespace vx30
