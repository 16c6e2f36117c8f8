/*
 * Tests the POSIX SerialPort against a pseudo-terminal whose controller end plays the remote
 * device, and tests ApplySerialSettings on bare termios structs. The port tests cover raw 38400
 * 8N1 defaults, exclusive opening, error steps and their texts, byte-exact reads and writes,
 * purging, a vanished peer, and a write that times out. Since transfers through a pseudo-terminal
 * are asynchronous, the tests wait for queued input or received bytes with one-second deadlines
 * instead of expecting them at once.
 */
#include "platform/SerialPort.h"
#include "serial/SerialPoll.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vx30 {
namespace {

// The controller end of a pseudo-terminal; the port under test opens the
// other end by its path, as it would open /dev/ttyUSB0.
class PseudoTerminal {
public:
    PseudoTerminal() {
        // The controller end is non-blocking and does not become the controlling terminal. grantpt
        // and unlockpt must both succeed before the other end can be opened, and path_ stays empty
        // if any step fails.
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            path_ = ptsname(master_);
        }
    }
    ~PseudoTerminal() { CloseMaster(); }

    const std::string& Path() const { return path_; }
    int Master() const { return master_; }

    // Setting master_ to -1 makes a second call, including the destructor's, do nothing. Closing
    // early makes the peer vanish for the port.
    void CloseMaster() {
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

    void Send(const std::vector<uint8_t>& bytes) {
        // A short or failed write fails the test.
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads until n bytes came or a second passed.
    std::vector<uint8_t> Receive(size_t n) {
        std::vector<uint8_t> bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        // Each poll waits at most 50 ms, so the deadline is checked often. Reads returning nothing
        // are skipped, and the result may hold fewer than n bytes.
        while (bytes.size() < n && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{master_, POLLIN, 0};
            if (poll(&wait, 1, 50) > 0) {
                uint8_t buffer[256];
                const ssize_t got = ::read(master_, buffer, sizeof buffer);
                if (got > 0) {
                    bytes.insert(bytes.end(), buffer, buffer + got);
                }
            }
        }
        return bytes;
    }

private:
    int master_ = -1;
    std::string path_;
};

// Only PortName is set. The other fields keep their defaults, which the first test expects to give
// 38400, 8 data bits, no parity and one stop bit.
SerialSettingTexts Texts(const std::string& path) {
    SerialSettingTexts texts;
    texts.PortName = path;
    return texts;
}

// Pseudo-terminals pass bytes on asynchronously; wait until they are queued.
int32_t WaitForInput(SerialPort& port, int32_t n) {
    // Returns -1 when the status read fails, otherwise the last InputQueued count, which can be
    // below n once the second has passed. It checks every 2 ms.
    SerialQueueStatus status;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!port.QueueStatus(status)) {
            return -1;
        }
        if (status.InputQueued >= n) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status.InputQueued;
}

TEST(SerialPort, OpensRaw38400EightNoneOne) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.Path().empty());
    SerialPort port;
    ASSERT_TRUE(port.Open(Texts(pty.Path()))) << SerialErrorText(port.LastError());
    EXPECT_TRUE(port.IsOpen());

    // These checks cover a raw line: 8 data bits, no parity, one stop bit, no hardware or software
    // flow control, no line editing, echo, signals or CR translation, and no output processing.
    termios settings{};
    ASSERT_EQ(tcgetattr(port.Descriptor(), &settings), 0);
    EXPECT_EQ(cfgetispeed(&settings), B38400);
    EXPECT_EQ(cfgetospeed(&settings), B38400);
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
}

// The first open shuts out a second SerialPort on the same path, which fails with a nonzero error
// number. Closing the first releases the path.
TEST(SerialPort, SecondOpenOfTheSameDeviceFails) {
    PseudoTerminal pty;
    SerialPort first;
    ASSERT_TRUE(first.Open(Texts(pty.Path())));
    SerialPort second;
    EXPECT_FALSE(second.Open(Texts(pty.Path())));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_NE(second.LastError().ErrorNumber, 0);

    // Opening an open port again leaves it alone.
    EXPECT_FALSE(first.Open(Texts(pty.Path())));
    EXPECT_TRUE(first.IsOpen());

    first.Close();
    EXPECT_TRUE(second.Open(Texts(pty.Path()))) << SerialErrorText(second.LastError());
}

TEST(SerialPort, OpenFailuresNameTheirStep) {
    struct Case {
        std::string path;
        std::string baud;
        std::string operation;
    } cases[] = {
        {"/nonexistent/ttyUSB9", "38400", "open"},
        {"/dev/null", "38400", "not a serial port"},
        {"", "12345", "unsupported baud rate"},
    };
    PseudoTerminal pty;
    // Not const: the empty path is replaced by the pseudo-terminal's path, so the bad baud rate is
    // tried on a real terminal and fails at its own step.
    for (Case& c : cases) {
        if (c.path.empty()) {
            c.path = pty.Path();
        }
        SerialSettingTexts texts = Texts(c.path);
        texts.BaudRateText = c.baud;
        SerialPort port;
        EXPECT_FALSE(port.Open(texts)) << c.path;
        EXPECT_FALSE(port.IsOpen()) << c.path;
        ASSERT_NE(port.LastError().Operation, nullptr) << c.path;
        EXPECT_EQ(std::string(port.LastError().Operation), c.operation) << c.path;
    }
    // The refused baud rate left no lock or exclusive flag behind.
    SerialPort port;
    // The refused baud rate opened the device, so this fresh open shows the failure undid all of
    // it.
    EXPECT_TRUE(port.Open(Texts(pty.Path()))) << SerialErrorText(port.LastError());
}

// A path mistyped or mixed up with a file: the message names the mistake,
// not the ioctl that tripped over it.
TEST(SerialPort, APathThatIsNoTerminalIsNotASerialPort) {
    // A regular file, a FIFO, /dev/null and /dev/zero all open but are no terminals. Operation is
    // compared to NotASerialPort as a pointer, so the port must store that constant itself.
    support::TempFolder folder;
    folder.Write("settings.ini", "[x]\n");
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
    for (const std::string& path : {folder.File("settings.ini"), folder.File("fifo"),
                                    std::string("/dev/null"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        SerialPort port;
        EXPECT_FALSE(port.Open(Texts(path)));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.LastError().Operation, NotASerialPort);
        EXPECT_EQ(SerialErrorText(path, port.LastError()), path + " is not a serial port");
    }
    // Other failures keep their step and the system's reason.
    SerialPort port;
    // A directory already fails at open, and its text takes the form path, step and the system's
    // reason.
    EXPECT_FALSE(port.Open(Texts(folder.Path())));
    EXPECT_EQ(SerialErrorText(folder.Path(), port.LastError()),
              folder.Path() + ": open: Is a directory");
}

TEST(SerialPort, WritesAndReadsThroughThePseudoTerminal) {
    PseudoTerminal pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(Texts(pty.Path())));

    const uint8_t request[8] = {0x06, 0x08, 0x00, 0x00, 0x12, 0x34, 0xEC, 0xCB};
    // The controller end receives the request byte for byte.
    ASSERT_TRUE(port.Write(request, 8));
    EXPECT_EQ(pty.Receive(8), std::vector<uint8_t>(request, request + 8));

    // Bytes a terminal would translate (CR, XON, XOFF, 0xFF) pass unchanged.
    const std::vector<uint8_t> reply = {0x0D, 0x0A, 0x11, 0x13, 0xFF, 0x00, 0x7F, 0x03};
    pty.Send(reply);
    // WaitForInput returns only once all eight bytes are queued, so the read that follows can get
    // them at once.
    ASSERT_EQ(WaitForInput(port, 8), 8);
    uint8_t buffer[16] = {};
    int32_t received = 0;
    ASSERT_TRUE(port.Read(buffer, 8, received));
    EXPECT_EQ(received, 8);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), reply);

    // Nothing queued: a read returns at once with nothing.
    ASSERT_TRUE(port.Read(buffer, 4, received));
    EXPECT_EQ(received, 0);
}

TEST(SerialPort, PurgeDropsQueuedInput) {
    PseudoTerminal pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(Texts(pty.Path())));
    // Forty bytes are queued first, so the zero afterwards shows the purge dropped them.
    pty.Send(std::vector<uint8_t>(40, 0x55));
    ASSERT_EQ(WaitForInput(port, 40), 40);
    ASSERT_TRUE(port.PurgeInput());
    SerialQueueStatus status;
    ASSERT_TRUE(port.QueueStatus(status));
    EXPECT_EQ(status.InputQueued, 0);
}

TEST(SerialPort, VanishedPeerFailsTheStatusReadAndThePollCloses) {
    PseudoTerminal pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(Texts(pty.Path())));
    SerialQueueStatus status;
    ASSERT_TRUE(port.QueueStatus(status));

    // Once the controller end closes, the status read fails with EIO. Read and Write fail too, but
    // the port itself stays open.
    pty.CloseMaster();
    EXPECT_FALSE(port.QueueStatus(status));
    EXPECT_EQ(port.LastError().ErrorNumber, EIO);
    uint8_t buffer[4];
    int32_t received = 0;
    EXPECT_FALSE(port.Read(buffer, 4, received));
    EXPECT_FALSE(port.Write(buffer, 4));
    EXPECT_TRUE(port.IsOpen()); // only the poll closes

    RxRing ring;
    TxFrame frame;
    frame.Length = 4;
    // With a frame pending, the poll hits the failing device and closes the port. The next poll
    // returns false on the closed port.
    EXPECT_FALSE(SerialPoll(port, ring, frame));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(SerialPoll(port, ring, frame));
}

TEST(SerialPort, WriteToALineThatNeverDrainsGivesUp) {
    PseudoTerminal pty;
    SerialPort port;
    ASSERT_TRUE(port.Open(Texts(pty.Path())));
    // Nobody reads the master: fill the line until the driver refuses more.
    // The pseudo-terminal moves bytes on behind the writer's back, so keep
    // going until a pause frees no more room.
    const std::vector<uint8_t> block(4096, 0xAA);
    // Up to 100 rounds, each writing until write refuses and then pausing 20 ms. The loop stops at
    // the first round after the first that writes nothing at all.
    for (int round = 0; round < 100; ++round) {
        size_t written = 0;
        while (::write(port.Descriptor(), block.data(), block.size()) > 0) {
            written += block.size();
        }
        if (written == 0 && round > 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // With a 50 ms grace, a 10-byte write into the full line fails with ETIMEDOUT well within two
    // seconds.
    port.SetWriteGraceMilliseconds(50);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.Write(block.data(), 10));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(port.LastError().ErrorNumber, ETIMEDOUT);
    EXPECT_LT(waited, std::chrono::seconds(2));
}

// Every call on a port never opened returns false, and closing twice does no harm, both before any
// open and after one.
TEST(SerialPort, ClosedPortFailsEveryCallAndClosesTwiceHarmlessly) {
    SerialPort port;
    SerialQueueStatus status;
    uint8_t buffer[2] = {};
    int32_t received = 0;
    EXPECT_FALSE(port.QueueStatus(status));
    EXPECT_FALSE(port.Write(buffer, 2));
    EXPECT_FALSE(port.Read(buffer, 2, received));
    EXPECT_FALSE(port.PurgeInput());
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());

    PseudoTerminal pty;
    ASSERT_TRUE(port.Open(Texts(pty.Path())));
    port.Close();
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialSettings, TextsMapExactly) {
    struct Case {
        const char* baud;
        const char* data;
        const char* parity;
        const char* stop;
        speed_t speed;
        tcflag_t size;
        tcflag_t parityFlags;
        bool twoStopBits;
    } cases[] = {
        {"38400", "8", "No parity", "1 stop bit", B38400, CS8, 0, false},
        {"9600", "7", "Even", "2 stop bits", B9600, CS7, PARENB, true},
        {"19200", "8", "Odd", "1.5 stop bits", B19200, CS8, PARENB | PARODD, true},
        {"38400", "8", "Mark", "1 stop bit", B38400, CS8, PARENB | PARODD | CMSPAR, false},
        // Compared exactly: other spellings fall back to none and one.
        {"38400", "8", "even", "2 Stop Bits", B38400, CS8, 0, false},
        {"38400", "8", "Space", "", B38400, CS8, 0, false},
    };
    for (const Case& c : cases) {
        termios settings{};
        // These flags start set so the test can show ApplySerialSettings clears hardware and
        // software flow control and stray stop and parity bits. It must also set CLOCAL.
        settings.c_cflag = CRTSCTS | CSTOPB | PARENB; // leftovers a port may carry
        settings.c_iflag = IXON | IXOFF;
        SerialSettingTexts texts;
        texts.BaudRateText = c.baud;
        texts.DataBitsText = c.data;
        texts.ParityText = c.parity;
        texts.StopBitsText = c.stop;
        SerialError error;
        ASSERT_TRUE(ApplySerialSettings(settings, texts, error)) << c.parity;
        EXPECT_EQ(cfgetospeed(&settings), c.speed) << c.baud;
        EXPECT_EQ(settings.c_cflag & CSIZE, c.size) << c.data;
        EXPECT_EQ(settings.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags) << c.parity;
        EXPECT_EQ((settings.c_cflag & CSTOPB) != 0, c.twoStopBits) << c.stop;
        EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(settings.c_iflag & (IXON | IXOFF), 0u);
        EXPECT_NE(settings.c_cflag & CLOCAL, 0u);
    }
}

// Each case lacks a usable baud rate or data size: unknown, empty, a trailing space, 9 bits, or
// empty. Each is refused with EINVAL.
TEST(SerialSettings, TextsWithoutALineSettingAreRefused) {
    struct Case {
        const char* baud;
        const char* data;
    } cases[] = {{"12345", "8"}, {"", "8"}, {"38400 ", "8"}, {"38400", "9"}, {"38400", ""}};
    for (const Case& c : cases) {
        termios settings{};
        SerialSettingTexts texts;
        texts.BaudRateText = c.baud;
        texts.DataBitsText = c.data;
        SerialError error;
        EXPECT_FALSE(ApplySerialSettings(settings, texts, error)) << c.baud << "/" << c.data;
        EXPECT_EQ(error.ErrorNumber, EINVAL);
    }
}

} // namespace
} // namespace vx30
