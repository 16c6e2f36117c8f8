#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vx30 {

struct SampleDayOptions {
    uint32_t Seed = 1;
    std::string Output;
};

// Reads the sample-day command's arguments (after the word "sample-day").
// Returns the error text, empty when the options are complete and valid.
// helpAsked is set when -h or --help is among them.
std::string ParseSampleDayOptions(const std::vector<std::string>& arguments,
                                  SampleDayOptions& options, bool& helpAsked);

const char* SampleDayCommandUsage();

// vx30-render sample-day ...: returns the exit code.
int RunSampleDayCommand(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err);

} // namespace vx30
