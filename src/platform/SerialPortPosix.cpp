#include "platform/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace vx30 {

namespace {

struct SpeedEntry {
    const char* text;
    speed_t speed;
    int32_t baud;
};

// The rates a PC serial port offers; the settings window lists the three
// the controller can use.
constexpr SpeedEntry SpeedTable[] = {
    {"1200", B1200, 1200},    {"2400", B2400, 2400},       {"4800", B4800, 4800},
    {"9600", B9600, 9600},    {"19200", B19200, 19200},    {"38400", B38400, 38400},
    {"57600", B57600, 57600}, {"115200", B115200, 115200}, {"230400", B230400, 230400},
};

const SpeedEntry* FindSpeed(const std::string& text) {
    for (const SpeedEntry& entry : SpeedTable) {
        if (text == entry.text) {
            return &entry;
        }
    }
    return nullptr;
}

int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetLowLatency(int descriptor) {
    // Drivers that keep a latency timer (FTDI) otherwise hold back received
    // bytes for up to 16 ms; most others refuse the request, which is fine.
    serial_struct serial{};
    if (ioctl(descriptor, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        ioctl(descriptor, TIOCSSERIAL, &serial);
    }
}

} // namespace

int SerialPort::Fd() const {
    return static_cast<int>(native_);
}

std::string SerialErrorText(const SerialError& error) {
    if (error.Operation == nullptr) {
        return "no error";
    }
    std::string text = error.Operation;
    if (error.ErrorNumber != 0) {
        text += ": ";
        text += std::strerror(error.ErrorNumber);
    }
    return text;
}

std::string SerialErrorText(const std::string& path, const SerialError& error) {
    if (error.Operation == NotASerialPort) {
        return path + " is " + NotASerialPort;
    }
    return path + ": " + SerialErrorText(error);
}

bool ApplySerialSettings(termios& settings, const SerialSettingTexts& texts, SerialError& error) {
    const SpeedEntry* speed = FindSpeed(texts.BaudRateText);
    if (speed == nullptr) {
        error = {"unsupported baud rate", EINVAL};
        return false;
    }
    tcflag_t size = 0;
    if (texts.DataBitsText == "8") {
        size = CS8;
    } else if (texts.DataBitsText == "7") {
        size = CS7;
    } else if (texts.DataBitsText == "6") {
        size = CS6;
    } else if (texts.DataBitsText == "5") {
        size = CS5;
    } else {
        error = {"unsupported data bits", EINVAL};
        return false;
    }

    // The protocol is binary: no line editing, echo, signals or translation,
    // and no software or hardware flow control.
    cfmakeraw(&settings);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    settings.c_cflag |= CLOCAL | CREAD | size;
    if (texts.ParityText == "Even") {
        settings.c_cflag |= PARENB;
    } else if (texts.ParityText == "Odd") {
        settings.c_cflag |= PARENB | PARODD;
    } else if (texts.ParityText == "Mark") {
        settings.c_cflag |= PARENB | PARODD | CMSPAR;
    }
    // One and a half stop bits exist only for five-bit bytes on a real UART;
    // termios has no setting for it, and two is the nearest.
    if (texts.StopBitsText == "1.5 stop bits" || texts.StopBitsText == "2 stop bits") {
        settings.c_cflag |= CSTOPB;
    }
    // With O_NONBLOCK, VMIN 1 makes an empty queue EAGAIN, so that a read
    // of 0 bytes can only mean the other end hung up.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, speed->speed);
    cfsetospeed(&settings, speed->speed);
    return true;
}

SerialPort::~SerialPort() {
    Close();
}

void SerialPort::SetWriteGraceMilliseconds(int32_t ms) {
    writeGraceMilliseconds_ = ms;
}

bool SerialPort::Fail(const char* operation, int errorNumber) {
    error_ = {operation, errorNumber};
    return false;
}

bool SerialPort::Open(const SerialSettingTexts& texts) {
    if (native_ != -1) {
        termios current{};
        if (tcgetattr(Fd(), &current) == 0) {
            return Fail("port already open", EBUSY);
        }
        Close(); // a handle to a device that has gone away
    }
    error_ = {};
    const SpeedEntry* speed = FindSpeed(texts.BaudRateText);

    const int descriptor =
        ::open(texts.PortName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return Fail("open", errno);
    }
    // Only a character device can be a terminal; a regular file or a FIFO
    // would otherwise get as far as the settings and fail there with a
    // reason that names an ioctl rather than the mistake.
    struct stat info {};
    if (fstat(descriptor, &info) != 0) {
        const int statError = errno;
        ::close(descriptor);
        return Fail("open", statError);
    }
    if (!S_ISCHR(info.st_mode)) {
        ::close(descriptor);
        return Fail(NotASerialPort, 0);
    }
    // TIOCEXCL keeps out later opens except root's; flock covers root and
    // every other program that takes the same lock.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int lockError = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(descriptor);
        return Fail("lock", lockError);
    }
    termios settings{};
    if (tcgetattr(descriptor, &settings) != 0) {
        const int attributeError = errno;
        ::close(descriptor);
        // /dev/null and other character devices that are no terminal.
        if (attributeError == ENOTTY) {
            return Fail(NotASerialPort, 0);
        }
        return Fail("read settings", attributeError);
    }
    if (ioctl(descriptor, TIOCEXCL) != 0) {
        const int exclusiveError = errno;
        ::close(descriptor);
        return Fail("exclusive access", exclusiveError);
    }
    if (!ApplySerialSettings(settings, texts, error_)) {
        ioctl(descriptor, TIOCNXCL);
        ::close(descriptor);
        return false;
    }
    if (tcsetattr(descriptor, TCSANOW, &settings) != 0) {
        const int settingError = errno;
        ioctl(descriptor, TIOCNXCL);
        ::close(descriptor);
        return Fail("write settings", settingError);
    }
    SetLowLatency(descriptor);

    native_ = descriptor;
    bytesPerSecond_ = speed->baud / 10;
    portName_ = texts.PortName;
    return true;
}

bool SerialPort::QueueStatus(SerialQueueStatus& status) {
    if (native_ == -1) {
        return Fail("port closed", EBADF);
    }
    // A pulled USB adapter or a closed pseudo-terminal master leaves a
    // hung-up terminal, on which these ioctls fail with EIO.
    int output = 0;
    int input = 0;
    if (ioctl(Fd(), TIOCOUTQ, &output) != 0) {
        return Fail("output queue", errno);
    }
    if (ioctl(Fd(), FIONREAD, &input) != 0) {
        return Fail("input queue", errno);
    }
    // Linux keeps no sticky line error that blocks further I/O, so there is
    // nothing to clear here; parity and framing errors only count up.
    status.OutputQueued = output;
    status.InputQueued = input;
    return true;
}

bool SerialPort::Write(const uint8_t* bytes, int32_t n) {
    if (native_ == -1) {
        return Fail("port closed", EBADF);
    }
    if (n <= 0) {
        return true;
    }
    const int64_t sendingTime = static_cast<int64_t>(n) * 1000 / bytesPerSecond_;
    const int64_t deadline = SteadyMilliseconds() + sendingTime + writeGraceMilliseconds_;
    int32_t written = 0;
    while (written < n) {
        const ssize_t result = ::write(Fd(), bytes + written, static_cast<size_t>(n - written));
        if (result > 0) {
            written += static_cast<int32_t>(result);
            continue;
        }
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return Fail("write", errno);
        }
        const int64_t left = deadline - SteadyMilliseconds();
        if (left <= 0) {
            return Fail("write", ETIMEDOUT);
        }
        pollfd wait{Fd(), POLLOUT, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) {
            return Fail("write", errno);
        }
        if (ready > 0 && (wait.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            return Fail("write", EIO);
        }
    }
    return true;
}

bool SerialPort::Read(uint8_t* buffer, int32_t n, int32_t& received) {
    received = 0;
    if (native_ == -1) {
        return Fail("port closed", EBADF);
    }
    while (received < n) {
        const ssize_t result = ::read(Fd(), buffer + received, static_cast<size_t>(n - received));
        if (result > 0) {
            received += static_cast<int32_t>(result);
            continue;
        }
        if (result == 0) {
            // End of file on a terminal: the other end hung up.
            return Fail("read", EIO);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break; // the queue held less than it said; take what there is
        }
        return Fail("read", errno);
    }
    return true;
}

bool SerialPort::PurgeInput() {
    if (native_ == -1) {
        return Fail("port closed", EBADF);
    }
    if (tcflush(Fd(), TCIFLUSH) != 0) {
        return Fail("purge input", errno);
    }
    return true;
}

void SerialPort::Close() {
    if (native_ == -1) {
        return;
    }
    // Dropping unsent output keeps close() from waiting out the driver's
    // closing time on a line that does not drain.
    tcflush(Fd(), TCIOFLUSH);
    ioctl(Fd(), TIOCNXCL);
    ::close(Fd());
    native_ = -1;
}

} // namespace vx30
