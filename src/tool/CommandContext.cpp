#include "tool/CommandContext.h"

#include "tool/ExitCodes.h"
#include "tool/OptionValues.h"
#include "views/PrintableText.h"

#include <cerrno>
#include <cstring>

namespace vx30::tool {

void Complain(const CommandContext& context, const std::string& message) {
    std::fprintf(context.Err, "vx30ctl: %s\n", PrintableText(message).c_str());
    std::fflush(context.Err);
}

int UsageError(const CommandContext& context, const std::string& command,
               const std::string& message) {
    std::fprintf(context.Err, "vx30ctl %s: %s (see vx30ctl %s --help)\n", command.c_str(),
                 PrintableText(message).c_str(), command.c_str());
    std::fflush(context.Err);
    return ExitUsage;
}

bool WriteAll(std::FILE* stream, const std::string& text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) {
        return false;
    }
    return std::fflush(stream) == 0;
}

void ComplainOutputFailed(const CommandContext& context, int errorNumber) {
    if (errorNumber != EPIPE) {
        Complain(context, std::string("cannot write the output: ") + std::strerror(errorNumber));
    }
}

bool WriteOutput(const CommandContext& context, const std::string& text) {
    if (WriteAll(context.Out, text)) {
        return true;
    }
    ComplainOutputFailed(context, errno);
    return false;
}

bool ReadLinkOptions(const ParsedArguments& arguments, LinkOptions& options, std::string& error) {
    const auto port = arguments.Value("--port");
    if (!port || port->empty()) {
        error = "--port PATH is required";
        return false;
    }
    options.PortPath = *port;
    if (const auto slave = arguments.Value("--slave")) {
        int64_t address = 0;
        if (!ParseWholeNumber(*slave, 1, 254, address)) {
            error = "--slave takes a slave address from 1 to 254";
            return false;
        }
        options.SlaveAddress = static_cast<uint8_t>(address);
    }
    return true;
}

} // namespace vx30::tool
