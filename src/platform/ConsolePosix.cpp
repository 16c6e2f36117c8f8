/*
 * On POSIX only the terminal test does anything; console setup and teardown are empty.
 */
#include "platform/Console.h"

#include <unistd.h>

namespace vx30 {

bool IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

ConsoleProgram::ConsoleProgram() = default;

ConsoleProgram::~ConsoleProgram() = default;

} // namespace vx30
