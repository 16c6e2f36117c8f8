#include "link/StepDump.h"

namespace vx30 {

std::vector<std::string> StepDump(const LinkFields& fields) {
    return {
        "CommunicationState= " + std::to_string(StepNumber(fields.CommunicationState)),
        "CommunicationStep= " + std::to_string(StepNumber(fields.CommunicationStep)),
        "DecodeStep= " + std::to_string(fields.DecodeStep),
        "UploadParaStep= " + std::to_string(StepNumber(fields.UploadParaStep)),
    };
}

} // namespace vx30
