#include "platform/SerialPort.h"

#include "platform/SystemWin32.h"

#include <algorithm>

namespace vx30 {

namespace {

struct SpeedEntry {
    const char* text;
    DWORD baud;
};

// The rates a PC serial port offers; the settings window lists the three
// the controller can use. The same table as on POSIX systems.
constexpr SpeedEntry SpeedTable[] = {
    {"1200", 1200},   {"2400", 2400},   {"4800", 4800},     {"9600", 9600},     {"19200", 19200},
    {"38400", 38400}, {"57600", 57600}, {"115200", 115200}, {"230400", 230400},
};

const SpeedEntry* FindSpeed(const std::string& text) {
    for (const SpeedEntry& entry : SpeedTable) {
        if (text == entry.text) {
            return &entry;
        }
    }
    return nullptr;
}

HANDLE HandleOf(intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

// A bare device name such as "COM12" opens only as \\.\COM12 (COM1 to COM9
// would open either way); a path is taken as it is.
std::string DeviceName(const std::string& portName) {
    if (portName.empty() || portName.find_first_of("\\/:") != std::string::npos) {
        return portName;
    }
    return "\\\\.\\" + portName;
}

// The errors of the communications calls on a handle that is no serial
// port: NUL, a printer port, a console.
bool NotACommDevice(DWORD error) {
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_PARAMETER ||
           error == ERROR_BAD_COMMAND;
}

bool IsFolder(const std::string& path) {
    std::wstring wide;
    if (!win32::ToWide(path, wide)) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

std::string SerialErrorText(const SerialError& error) {
    if (error.Operation == nullptr) {
        return "no error";
    }
    std::string text = error.Operation;
    if (error.ErrorNumber != 0) {
        text += ": ";
        text += win32::ErrorText(static_cast<DWORD>(error.ErrorNumber));
    }
    return text;
}

std::string SerialErrorText(const std::string& path, const SerialError& error) {
    if (error.Operation == NotASerialPort) {
        return path + " is " + NotASerialPort;
    }
    return path + ": " + SerialErrorText(error);
}

bool ApplySerialSettings(DCB& settings, const SerialSettingTexts& texts, SerialError& error) {
    const SpeedEntry* speed = FindSpeed(texts.BaudRateText);
    if (speed == nullptr) {
        error = {"unsupported baud rate", ERROR_INVALID_PARAMETER};
        return false;
    }
    BYTE size = 0;
    if (texts.DataBitsText == "8") {
        size = 8;
    } else if (texts.DataBitsText == "7") {
        size = 7;
    } else if (texts.DataBitsText == "6") {
        size = 6;
    } else if (texts.DataBitsText == "5") {
        size = 5;
    } else {
        error = {"unsupported data bits", ERROR_INVALID_PARAMETER};
        return false;
    }
    settings.DCBlength = sizeof(DCB);
    settings.BaudRate = speed->baud;
    settings.ByteSize = size;
    // The protocol is binary: no character is special, nothing is dropped
    // or replaced, no software or hardware flow control, and a line error
    // does not stop further reads and writes (ClearCommError counts it).
    settings.fBinary = TRUE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fDsrSensitivity = FALSE;
    settings.fTXContinueOnXoff = TRUE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fErrorChar = FALSE;
    settings.fNull = FALSE;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    settings.fAbortOnError = FALSE;
    settings.Parity = NOPARITY;
    if (texts.ParityText == "Even") {
        settings.Parity = EVENPARITY;
    } else if (texts.ParityText == "Odd") {
        settings.Parity = ODDPARITY;
    } else if (texts.ParityText == "Mark") {
        settings.Parity = MARKPARITY;
    }
    settings.fParity = settings.Parity != NOPARITY ? TRUE : FALSE;
    settings.StopBits = ONESTOPBIT;
    if (texts.StopBitsText == "1.5 stop bits") {
        settings.StopBits = ONE5STOPBITS;
    } else if (texts.StopBitsText == "2 stop bits") {
        settings.StopBits = TWOSTOPBITS;
    }
    return true;
}

SerialPort::~SerialPort() {
    Close();
}

void SerialPort::SetWriteGraceMilliseconds(int32_t ms) {
    writeGraceMilliseconds_ = ms;
    if (native_ != -1) {
        ApplyTimeouts();
    }
}

bool SerialPort::Fail(const char* operation, int errorNumber) {
    error_ = {operation, errorNumber};
    return false;
}

bool SerialPort::ApplyTimeouts() {
    // Reads return at once with what is queued. A write may take its bytes'
    // sending time (a millisecond per byte is more than enough at 9600 baud
    // and up) plus the grace; what is not sent by then fails the write.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier =
        std::max<DWORD>(1, static_cast<DWORD>(1000 / std::max<int32_t>(1, bytesPerSecond_)) + 1);
    timeouts.WriteTotalTimeoutConstant =
        static_cast<DWORD>(std::max<int32_t>(1, writeGraceMilliseconds_));
    return SetCommTimeouts(HandleOf(native_), &timeouts) != 0;
}

bool SerialPort::Open(const SerialSettingTexts& texts) {
    if (native_ != -1) {
        DCB current{};
        current.DCBlength = sizeof current;
        if (GetCommState(HandleOf(native_), &current)) {
            return Fail("port already open", ERROR_BUSY);
        }
        Close(); // a handle to a device that has gone away
    }
    error_ = {};
    const SpeedEntry* speed = FindSpeed(texts.BaudRateText);

    // A folder would otherwise fail the open as "access denied", which
    // names the wrong mistake.
    if (IsFolder(texts.PortName)) {
        return Fail(NotASerialPort, 0);
    }
    std::wstring name;
    if (!win32::ToWide(DeviceName(texts.PortName), name)) {
        return Fail("open", static_cast<int>(GetLastError()));
    }
    // No sharing: a serial port has one owner at a time, and a second open
    // fails with ERROR_ACCESS_DENIED.
    win32::Handle port(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!port.Valid()) {
        return Fail("open", static_cast<int>(GetLastError()));
    }
    if (GetFileType(port.Get()) != FILE_TYPE_CHAR) {
        return Fail(NotASerialPort, 0); // a regular file or a pipe
    }
    DCB settings{};
    settings.DCBlength = sizeof settings;
    if (!GetCommState(port.Get(), &settings)) {
        const DWORD error = GetLastError();
        if (NotACommDevice(error)) {
            return Fail(NotASerialPort, 0);
        }
        return Fail("read settings", static_cast<int>(error));
    }
    if (!ApplySerialSettings(settings, texts, error_)) {
        return false;
    }
    if (!SetCommState(port.Get(), &settings)) {
        return Fail("write settings", static_cast<int>(GetLastError()));
    }
    // Queues of a few kilobytes, as a USB adapter's driver keeps anyway; a
    // driver that sizes its own refuses nothing that matters here.
    SetupComm(port.Get(), 4096, 4096);

    native_ = reinterpret_cast<intptr_t>(port.Release());
    bytesPerSecond_ = static_cast<int32_t>(speed->baud / 10);
    if (!ApplyTimeouts()) {
        const DWORD error = GetLastError();
        CloseHandle(HandleOf(native_));
        native_ = -1;
        return Fail("write settings", static_cast<int>(error));
    }
    portName_ = texts.PortName;
    return true;
}

bool SerialPort::QueueStatus(SerialQueueStatus& status) {
    if (native_ == -1) {
        return Fail("port closed", ERROR_INVALID_HANDLE);
    }
    // A pulled USB adapter leaves a handle on which this fails, as the
    // ioctls fail on a hung-up terminal on Linux. It also clears a line
    // error (parity, framing, overrun), which is only counted.
    DWORD errors = 0;
    COMSTAT queues{};
    if (!ClearCommError(HandleOf(native_), &errors, &queues)) {
        return Fail("queue status", static_cast<int>(GetLastError()));
    }
    status.OutputQueued = static_cast<int32_t>(queues.cbOutQue);
    status.InputQueued = static_cast<int32_t>(queues.cbInQue);
    return true;
}

bool SerialPort::Write(const uint8_t* bytes, int32_t n) {
    if (native_ == -1) {
        return Fail("port closed", ERROR_INVALID_HANDLE);
    }
    if (n <= 0) {
        return true;
    }
    // One synchronous call, bounded by the write time-outs: a line that does
    // not drain returns it with fewer bytes written.
    DWORD written = 0;
    if (!WriteFile(HandleOf(native_), bytes, static_cast<DWORD>(n), &written, nullptr)) {
        return Fail("write", static_cast<int>(GetLastError()));
    }
    if (written < static_cast<DWORD>(n)) {
        return Fail("write", ERROR_TIMEOUT);
    }
    return true;
}

bool SerialPort::Read(uint8_t* buffer, int32_t n, int32_t& received) {
    received = 0;
    if (native_ == -1) {
        return Fail("port closed", ERROR_INVALID_HANDLE);
    }
    if (n <= 0) {
        return true;
    }
    DWORD got = 0;
    if (!ReadFile(HandleOf(native_), buffer, static_cast<DWORD>(n), &got, nullptr)) {
        return Fail("read", static_cast<int>(GetLastError()));
    }
    received = static_cast<int32_t>(got);
    return true;
}

bool SerialPort::PurgeInput() {
    if (native_ == -1) {
        return Fail("port closed", ERROR_INVALID_HANDLE);
    }
    if (!PurgeComm(HandleOf(native_), PURGE_RXABORT | PURGE_RXCLEAR)) {
        return Fail("purge input", static_cast<int>(GetLastError()));
    }
    return true;
}

void SerialPort::Close() {
    if (native_ == -1) {
        return;
    }
    // Dropping unsent output keeps the close from waiting on a line that
    // does not drain.
    PurgeComm(HandleOf(native_), PURGE_TXABORT | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_RXCLEAR);
    CloseHandle(HandleOf(native_));
    native_ = -1;
}

} // namespace vx30
