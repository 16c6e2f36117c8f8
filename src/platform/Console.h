#pragma once

#include <cstdio>

namespace vx30 {

// Whether stream shows on a terminal or console a person watches, rather
// than going to a file or a pipe. On Windows the C library calls the NUL
// device a terminal too; this does not.
bool IsTerminal(std::FILE* stream);

// What a console program sets up for its run and puts back at the end. On
// Windows: the console shows UTF-8 output as the program's texts are
// written, it draws terminal escapes (the monitor's screen refresh), and
// sleeps and timers run to the millisecond instead of the
// default 15.6 ms steps, which a 10 ms tick loop needs. Nothing elsewhere.
class ConsoleProgram {
public:
    ConsoleProgram();
    ~ConsoleProgram();
    ConsoleProgram(const ConsoleProgram&) = delete;
    ConsoleProgram& operator=(const ConsoleProgram&) = delete;

private:
    unsigned int previousOutputCodePage_ = 0;
    bool timerPeriodSet_ = false;
};

} // namespace vx30
