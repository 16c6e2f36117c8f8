// The Windows serial port: the device control block the setting texts
// give, and what CreateFileW opens that is no serial port. Talking through
// a port is tested end to end under Wine (scripts/test-windows), where
// COM5 is a pseudo-terminal of the Linux simulator.

#include "platform/SerialPort.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

namespace vx30 {
namespace {

SerialSettingTexts Texts(const std::string& port) {
    SerialSettingTexts texts;
    texts.PortName = port;
    return texts;
}

TEST(SerialSettingsWin32, TextsMapExactlyOntoTheDeviceControlBlock) {
    struct Case {
        const char* baud;
        const char* data;
        const char* parity;
        const char* stop;
        DWORD rate;
        BYTE size;
        BYTE parityMode;
        BYTE stopBits;
    } cases[] = {
        {"38400", "8", "No parity", "1 stop bit", 38400, 8, NOPARITY, ONESTOPBIT},
        {"9600", "7", "Even", "2 stop bits", 9600, 7, EVENPARITY, TWOSTOPBITS},
        {"19200", "5", "Odd", "1.5 stop bits", 19200, 5, ODDPARITY, ONE5STOPBITS},
        {"38400", "8", "Mark", "1 stop bit", 38400, 8, MARKPARITY, ONESTOPBIT},
        // Compared exactly: other spellings fall back to none and one.
        {"38400", "8", "even", "2 Stop Bits", 38400, 8, NOPARITY, ONESTOPBIT},
        {"38400", "8", "Space", "", 38400, 8, NOPARITY, ONESTOPBIT},
    };
    for (const Case& c : cases) {
        // Leftovers a port may carry from another program.
        DCB settings{};
        settings.fOutxCtsFlow = TRUE;
        settings.fOutX = TRUE;
        settings.fInX = TRUE;
        settings.fNull = TRUE;
        settings.fAbortOnError = TRUE;
        settings.fRtsControl = RTS_CONTROL_HANDSHAKE;
        SerialSettingTexts texts;
        texts.BaudRateText = c.baud;
        texts.DataBitsText = c.data;
        texts.ParityText = c.parity;
        texts.StopBitsText = c.stop;
        SerialError error;
        ASSERT_TRUE(ApplySerialSettings(settings, texts, error)) << c.parity;
        EXPECT_EQ(settings.DCBlength, sizeof(DCB));
        EXPECT_EQ(settings.BaudRate, c.rate) << c.baud;
        EXPECT_EQ(settings.ByteSize, c.size) << c.data;
        EXPECT_EQ(settings.Parity, c.parityMode) << c.parity;
        EXPECT_EQ(settings.fParity != 0, c.parityMode != NOPARITY) << c.parity;
        EXPECT_EQ(settings.StopBits, c.stopBits) << c.stop;
        EXPECT_TRUE(settings.fBinary);
        EXPECT_FALSE(settings.fOutxCtsFlow || settings.fOutxDsrFlow || settings.fOutX ||
                     settings.fInX || settings.fDsrSensitivity);
        EXPECT_FALSE(settings.fNull || settings.fErrorChar || settings.fAbortOnError);
        EXPECT_EQ(settings.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
    }
}

TEST(SerialSettingsWin32, TextsWithoutALineSettingAreRefused) {
    struct Case {
        const char* baud;
        const char* data;
    } cases[] = {{"12345", "8"}, {"", "8"}, {"38400 ", "8"}, {"38400", "9"}, {"38400", ""}};
    for (const Case& c : cases) {
        DCB settings{};
        SerialSettingTexts texts;
        texts.BaudRateText = c.baud;
        texts.DataBitsText = c.data;
        SerialError error;
        EXPECT_FALSE(ApplySerialSettings(settings, texts, error)) << c.baud << "/" << c.data;
        EXPECT_EQ(error.ErrorNumber, ERROR_INVALID_PARAMETER);
    }
}

// What a user may type into the port box that opens, but is no port: it is
// named so, and nothing is sent to it.
TEST(SerialPortWin32, WhatIsNoSerialPortIsSaidToBeNone) {
    support::TempFolder folder;
    folder.Write("file.txt", "x");
    const std::vector<std::string> paths = {"NUL", "\\\\.\\NUL", folder.File("file.txt"),
                                            folder.Path()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        SerialPort port;
        EXPECT_FALSE(port.Open(Texts(path)));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.LastError().Operation, NotASerialPort) << SerialErrorText(port.LastError());
        EXPECT_EQ(SerialErrorText(path, port.LastError()), path + " is not a serial port");
    }
    EXPECT_EQ(folder.Read("file.txt"), "x");
}

TEST(SerialPortWin32, AMissingPortFailsItsOpenWithTheSystemsReason) {
    SerialPort port;
    EXPECT_FALSE(port.Open(Texts("COM250")));
    ASSERT_NE(port.LastError().Operation, nullptr);
    EXPECT_EQ(std::string(port.LastError().Operation), "open");
    EXPECT_NE(port.LastError().ErrorNumber, 0);
    const std::string text = SerialErrorText("COM250", port.LastError());
    EXPECT_EQ(text.rfind("COM250: open: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("COM250: open: ").size()) << text;
}

TEST(SerialPortWin32, ClosedPortFailsEveryCallAndClosesTwiceHarmlessly) {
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
}

} // namespace
} // namespace vx30
