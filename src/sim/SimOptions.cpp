#include "sim/SimOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vx30::sim {

namespace {

// Whole decimal numbers only; "12x", "" and "-" are refused.
bool ParseNumber(const char* text, long long low, long long high, long long& value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// The text's bytes as they are, zero-filled to the field's size: a shell
// passes escape sequences and any other byte but NUL unchanged, which is
// how tests play a controller that sends them.
bool CopyText(const char* text, char* field, size_t size) {
    if (text == nullptr || *text == '\0' || std::strlen(text) > size) {
        return false;
    }
    std::memset(field, 0, size);
    std::memcpy(field, text, std::strlen(text));
    return true;
}

} // namespace

std::string SimUsage() {
    return "Usage: vx30-sim [options]\n"
           "A VX-30 controller on a pseudo-terminal: prints the terminal's path on the\n"
           "first line of standard output and answers requests until interrupted.\n"
           "\n"
           "  --link PATH          also make PATH a symbolic link to the terminal\n"
           "                       (an existing file that is no link is left alone)\n"
           "  --port PATH          serve a real serial device at 38400 8N1 instead\n"
           "  --slave N            slave address, 1..254 (default 6)\n"
           "  --adtc N             trouble codes held, 0..100 (default 5)\n"
           "  --alert              parameter 29 signals an alert for the newest code\n"
           "  --seed N             seed for engine jitter and noise (default 1)\n"
           "  --firmware TEXT      firmware version, 1..4 bytes taken as given (default 2.10)\n"
           "  --barcode TEXT       bar code, 1..12 bytes taken as given (default VX3024060017)\n"
           "  --no-pacing          reply at once instead of at 3840 bytes/s\n"
           "  --verbose            log requests and replies on standard error\n"
           "\n"
           "Faults:\n"
           "  --silent             never answer\n"
           "  --drop-every N       leave every N-th reply unsent\n"
           "  --corrupt-every N    spoil the CRC of every N-th reply\n"
           "  --omit-spn SPN       leave SPN out of every J1939 item reply\n"
           "  --short-write-ack    take one parameter fewer than a write sends and\n"
           "                       acknowledge that count\n"
           "  --no-picture         hold no user picture (marker 0,0)\n"
           "  --latency MS         wait MS milliseconds before each reply, 0..60000\n"
           "  --noise N            send N random bytes, 0..256, ahead of every reply\n"
           "  --stuck-test-mode    never confirm leaving test mode\n"
           "  --help               show this text\n";
}

bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error) {
    for (int i = 0; i < argc; ++i) {
        const std::string name = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long number = 0;
        auto numberArgument = [&](long long low, long long high) {
            if (!ParseNumber(value, low, high, number)) {
                error = name + " needs a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high);
                return false;
            }
            ++i;
            return true;
        };
        auto pathArgument = [&](std::string& path) {
            if (value == nullptr || *value == '\0') {
                error = name + " needs a path";
                return false;
            }
            path = value;
            ++i;
            return true;
        };

        if (name == "--help" || name == "-h") {
            options.Help = true;
        } else if (name == "--link") {
            if (!pathArgument(options.LinkPath)) {
                return false;
            }
        } else if (name == "--port") {
            if (!pathArgument(options.PortPath)) {
                return false;
            }
        } else if (name == "--slave") {
            if (!numberArgument(1, 254)) {
                return false;
            }
            options.Settings.SlaveAddress = static_cast<uint8_t>(number);
        } else if (name == "--adtc") {
            if (!numberArgument(0, TroubleCodeSlots)) {
                return false;
            }
            options.Settings.TroubleCodeCount = static_cast<int32_t>(number);
        } else if (name == "--alert") {
            options.Settings.Alert = true;
        } else if (name == "--seed") {
            if (!numberArgument(0, 4294967295LL)) {
                return false;
            }
            options.Settings.Seed = static_cast<uint32_t>(number);
        } else if (name == "--firmware" || name == "--barcode") {
            const bool firmware = name == "--firmware";
            char* field =
                firmware ? options.Settings.FirmwareVersion : options.Settings.BarcodeNumber;
            const size_t size = firmware ? sizeof options.Settings.FirmwareVersion
                                         : sizeof options.Settings.BarcodeNumber;
            if (!CopyText(value, field, size)) {
                error = name + " needs a text of 1 to " + std::to_string(size) + " bytes";
                return false;
            }
            ++i;
        } else if (name == "--no-pacing") {
            options.Pacing = false;
        } else if (name == "--verbose") {
            options.Verbose = true;
        } else if (name == "--silent") {
            options.Faults.Silent = true;
        } else if (name == "--drop-every") {
            if (!numberArgument(1, 1000000)) {
                return false;
            }
            options.Faults.DropEvery = static_cast<int32_t>(number);
        } else if (name == "--corrupt-every") {
            if (!numberArgument(1, 1000000)) {
                return false;
            }
            options.Faults.CorruptEvery = static_cast<int32_t>(number);
        } else if (name == "--omit-spn") {
            if (!numberArgument(0, 65535)) {
                return false;
            }
            options.Faults.OmitSpn = static_cast<int32_t>(number);
        } else if (name == "--short-write-ack") {
            options.Faults.ShortWriteAck = true;
        } else if (name == "--no-picture") {
            options.Settings.UserPicture = false;
        } else if (name == "--latency") {
            if (!numberArgument(0, 60000)) {
                return false;
            }
            options.Faults.LatencyMs = static_cast<int32_t>(number);
        } else if (name == "--noise") {
            if (!numberArgument(0, 256)) {
                return false;
            }
            options.Faults.NoiseBytes = static_cast<int32_t>(number);
        } else if (name == "--stuck-test-mode") {
            options.Faults.StuckTestMode = true;
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (!options.LinkPath.empty() && !options.PortPath.empty()) {
        error = "--link makes a link to the pseudo-terminal; it cannot go with --port";
        return false;
    }
    return true;
}

} // namespace vx30::sim
