#include "platform/Console.h"

#include "platform/SystemWin32.h"

#include <io.h>
#include <mmsystem.h>

namespace vx30 {

bool IsTerminal(std::FILE* stream) {
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    if (handle == -1) {
        return false;
    }
    // Only a console has a console mode; NUL is a character device without one.
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) != 0;
}

ConsoleProgram::ConsoleProgram() {
    previousOutputCodePage_ = GetConsoleOutputCP(); // 0 without a console
    if (previousOutputCodePage_ != 0 && previousOutputCodePage_ != CP_UTF8) {
        SetConsoleOutputCP(CP_UTF8);
    }
    // The monitor's screen refresh uses terminal escapes, which a Windows 10
    // console draws only when asked to.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode)) {
        SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
    timerPeriodSet_ = timeBeginPeriod(1) == TIMERR_NOERROR;
}

ConsoleProgram::~ConsoleProgram() {
    if (timerPeriodSet_) {
        timeEndPeriod(1);
    }
    // The code page belongs to the console, which outlives the program.
    if (previousOutputCodePage_ != 0 && previousOutputCodePage_ != CP_UTF8) {
        SetConsoleOutputCP(previousOutputCodePage_);
    }
}

} // namespace vx30
