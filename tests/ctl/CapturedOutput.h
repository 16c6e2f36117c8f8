#pragma once

#include "tool/CommandContext.h"

#include <cstdio>
#include <string>

namespace vx30::ctl::test {

// A command context whose stdout and stderr are temporary files, read back
// as text after the command has run.
class CapturedOutput {
public:
    explicit CapturedOutput(std::string programFolder) {
        context.ProgramFolder = std::move(programFolder);
        context.Out = std::tmpfile();
        context.Err = std::tmpfile();
    }
    ~CapturedOutput() {
        std::fclose(context.Out);
        std::fclose(context.Err);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    std::string Out() const { return ReadAll(context.Out); }
    std::string Err() const { return ReadAll(context.Err); }

    tool::CommandContext context;

private:
    static std::string ReadAll(std::FILE* file) {
        std::fflush(file);
        std::rewind(file);
        std::string text;
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            text.append(buffer, n);
        }
        return text;
    }
};

} // namespace vx30::ctl::test
