#include "ctl/ParameterAssignments.h"

#include "ctl/ParameterTable.h"
#include "protocol/LiveTables.h"
#include "tool/OptionValues.h"

namespace vx30::ctl {

using namespace tool;

bool ParseParameterAssignments(const std::vector<std::string>& words,
                               std::vector<ParameterAssignment>& assignments, std::string& error) {
    assignments.clear();
    for (const std::string& word : words) {
        const size_t equals = word.find('=');
        int64_t id = 0;
        if (equals == std::string::npos ||
            !ParseWholeNumber(word.substr(0, equals), 1, ParameterCount, id)) {
            error = "\"" + word + "\" is not ID=VALUE with an ID from 1 to 32";
            return false;
        }
        ParameterAssignment assignment;
        assignment.Id = static_cast<int32_t>(id);
        const ParameterMeaning& meaning = MeaningOf(assignment.Id);
        if (!meaning.Writable) {
            error = "parameter " + std::to_string(id) +
                    (meaning.Name[0] != '\0' ? std::string(" (") + meaning.Name + ")" : "") +
                    " cannot be written";
            return false;
        }
        if (!ParseParameterValue(meaning, word.substr(equals + 1), assignment.Value, error)) {
            return false;
        }
        for (const ParameterAssignment& earlier : assignments) {
            if (earlier.Id == assignment.Id) {
                error = "parameter " + std::to_string(id) + " is given twice";
                return false;
            }
        }
        assignments.push_back(assignment);
    }
    return true;
}

} // namespace vx30::ctl
