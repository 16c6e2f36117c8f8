#include "sim/SimOptions.h"

#include "sim/ListenAddress.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace vx30::sim {

namespace {

// Whole decimal numbers only; "12x", "" and "-" are refused.
bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// The text's bytes as they are, zero-filled to the field's size: a shell
// passes escape sequences and any other byte but NUL unchanged, which is
// how tests play a controller that sends them.
bool CopyText(const std::string& text, char* field, size_t size) {
    if (text.empty() || text.size() > size) {
        return false;
    }
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
    return true;
}

struct NumberOption {
    const char* Name;
    long long Low;
    long long High;
    void (*Store)(SimOptions& options, long long number);
};

const NumberOption NumberOptions[] = {
    {"--slave", 1, 254,
     [](SimOptions& o, long long n) { o.Settings.SlaveAddress = static_cast<uint8_t>(n); }},
    {"--adtc", 0, TroubleCodeSlots,
     [](SimOptions& o, long long n) { o.Settings.TroubleCodeCount = static_cast<int32_t>(n); }},
    {"--seed", 0, 4294967295LL,
     [](SimOptions& o, long long n) { o.Settings.Seed = static_cast<uint32_t>(n); }},
    {"--drop-every", 1, 1000000,
     [](SimOptions& o, long long n) { o.Faults.DropEvery = static_cast<int32_t>(n); }},
    {"--corrupt-every", 1, 1000000,
     [](SimOptions& o, long long n) { o.Faults.CorruptEvery = static_cast<int32_t>(n); }},
    {"--omit-spn", 0, 65535,
     [](SimOptions& o, long long n) { o.Faults.OmitSpn = static_cast<int32_t>(n); }},
    {"--latency", 0, 60000,
     [](SimOptions& o, long long n) { o.Faults.LatencyMs = static_cast<int32_t>(n); }},
    {"--noise", 0, 256,
     [](SimOptions& o, long long n) { o.Faults.NoiseBytes = static_cast<int32_t>(n); }},
};

// Takes a text value; what the value must be when it is not suitable.
struct TextOption {
    const char* Name;
    std::string (*Read)(const std::string& value, SimOptions& options);
};

std::string ReadPath(const std::string& value, std::string& path) {
    if (value.empty()) {
        return "a path";
    }
    path = value;
    return {};
}

// tcp://HOST:PORT; port 0 lets the system pick a free one.
std::string ReadListen(const std::string& value, std::string& address) {
    PortAddress parsed;
    std::string error;
    if (!ParseListenAddress(value, parsed, error)) {
        return "a raw TCP address such as tcp://127.0.0.1:4001 (" + error + ")";
    }
    address = value;
    return {};
}

template <size_t Size> std::string ReadBytes(const std::string& value, char (&field)[Size]) {
    if (!CopyText(value, field, Size)) {
        return "a text of 1 to " + std::to_string(Size) + " bytes";
    }
    return {};
}

const TextOption TextOptions[] = {
    {"--link", [](const std::string& v, SimOptions& o) { return ReadPath(v, o.LinkPath); }},
    {"--port", [](const std::string& v, SimOptions& o) { return ReadPath(v, o.PortPath); }},
    {"--control", [](const std::string& v, SimOptions& o) { return ReadPath(v, o.ControlPath); }},
    {"--listen",
     [](const std::string& v, SimOptions& o) { return ReadListen(v, o.ListenAddress); }},
    {"--firmware",
     [](const std::string& v, SimOptions& o) { return ReadBytes(v, o.Settings.FirmwareVersion); }},
    {"--barcode",
     [](const std::string& v, SimOptions& o) { return ReadBytes(v, o.Settings.BarcodeNumber); }},
};

struct FlagOption {
    const char* Name;
    void (*Set)(SimOptions& options);
};

const FlagOption FlagOptions[] = {
    {"--alert", [](SimOptions& o) { o.Settings.Alert = true; }},
    {"--no-pacing", [](SimOptions& o) { o.Pacing = false; }},
    {"--verbose", [](SimOptions& o) { o.Verbose = true; }},
    {"--silent", [](SimOptions& o) { o.Faults.Silent = true; }},
    {"--short-write-ack", [](SimOptions& o) { o.Faults.ShortWriteAck = true; }},
    {"--no-picture", [](SimOptions& o) { o.Settings.UserPicture = false; }},
    {"--stuck-test-mode", [](SimOptions& o) { o.Faults.StuckTestMode = true; }},
};

// Takes the value of a value option into the options; the error text when
// it does not suit, which is also the text for a value left out.
std::string ReadValue(const std::string& name, const std::string& value, SimOptions& options) {
    for (const NumberOption& option : NumberOptions) {
        if (name != option.Name) {
            continue;
        }
        long long number = 0;
        if (!ParseNumber(value, option.Low, option.High, number)) {
            return name + " needs a whole number from " + std::to_string(option.Low) + " to " +
                   std::to_string(option.High);
        }
        option.Store(options, number);
        return {};
    }
    for (const TextOption& option : TextOptions) {
        if (name == option.Name) {
            const std::string needs = option.Read(value, options);
            return needs.empty() ? needs : name + " needs " + needs;
        }
    }
    return "unknown option " + name;
}

// Sets a flag; CLI11 hands "true" for a bare one.
std::string SetFlag(const std::string& name, const std::string& value, SimOptions& options) {
    if (value != "true") {
        return name + " takes no value";
    }
    for (const FlagOption& option : FlagOptions) {
        if (name == option.Name) {
            option.Set(options);
        }
    }
    return {};
}

void DeclareOptions(CLI::App& app) {
    app.set_help_flag(); // the usage text is our own
    app.allow_extras();  // reported in our words
    // Every value is kept, so that a second one can be refused rather than
    // silently win.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("-h,--help");
    for (const NumberOption& option : NumberOptions) {
        app.add_option(option.Name);
    }
    for (const TextOption& option : TextOptions) {
        app.add_option(option.Name);
    }
    for (const FlagOption& option : FlagOptions) {
        app.add_flag(option.Name);
    }
}

// CLI11 2.1 reads "--name=" as a bare "--name" and then takes the next
// argument as its value, whatever it is. Hands it "--name=value" of a value
// option as name and value apart instead, which it takes as they are. An
// argument that is itself a value is left as it is.
std::vector<std::string> SeparateJoinedValues(const CLI::App& app,
                                              const std::vector<std::string>& arguments) {
    std::vector<std::string> separated;
    bool valueNext = false;
    for (const std::string& argument : arguments) {
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const CLI::Option* option =
            valueNext || name.rfind("--", 0) != 0 ? nullptr : app.get_option_no_throw(name);
        const bool takesValue = option != nullptr && option->get_expected_min() > 0;
        valueNext = takesValue && equals == std::string::npos;
        if (takesValue && equals != std::string::npos) {
            separated.push_back(name);
            separated.push_back(argument.substr(equals + 1));
        } else {
            separated.push_back(argument);
        }
    }
    return separated;
}

// An option as it stands on the command line, in the order given.
struct GivenOption {
    std::string Name;
    std::string Value;
    bool Flag;
};

// Splits the arguments with CLI11. The error text when the line cannot be
// split: an unknown option or a stray argument, or a value missing at the
// end (in the words of the option's own rule); these go before --help.
std::string SplitArguments(const std::vector<std::string>& arguments,
                           std::vector<GivenOption>& given, SimOptions& options) {
    CLI::App app;
    DeclareOptions(app);
    const std::vector<std::string> separated = SeparateJoinedValues(app, arguments);
    std::vector<std::string> lastFirst(separated.rbegin(), separated.rend()); // as CLI11 takes them
    try {
        app.parse(lastFirst);
    } catch (const CLI::ArgumentMismatch&) {
        // A value option takes the next argument whatever it is, so only
        // the last one can go without.
        return ReadValue(separated.back(), {}, options);
    } catch (const CLI::ParseError& error) {
        return error.what();
    }
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        return "unknown option " + extras.front().substr(0, extras.front().find('='));
    }
    std::map<const CLI::Option*, size_t> taken;
    for (const CLI::Option* option : app.parse_order()) {
        given.push_back({option->get_name(), option->results()[taken[option]++],
                         option->get_expected_min() == 0});
    }
    return {};
}

// Takes the options in the order given, so that the first wrong one is the
// one reported; an option given again is refused after its value is read.
std::string ReadGivenOptions(const std::vector<GivenOption>& given, SimOptions& options) {
    std::set<std::string> seen;
    for (const GivenOption& option : given) {
        const std::string error = option.Flag ? SetFlag(option.Name, option.Value, options)
                                              : ReadValue(option.Name, option.Value, options);
        if (!error.empty()) {
            return error;
        }
        if (!seen.insert(option.Name).second) {
            return option.Name + " is given twice";
        }
    }
    return {};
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
           "                       (on Windows a COM port such as COM6, always needed)\n"
           "  --listen tcp://HOST:PORT\n"
           "                       serve a TCP port as a raw serial device server does\n"
           "                       (PORT 0: a free one; the address is printed); one\n"
           "                       client at a time, a second is refused (POSIX only)\n"
           "  --control PATH       make PATH a FIFO that takes one command a line:\n"
           "                       add SPN FMI [OCCURRENCES [LAMPS]], clear SPN FMI,\n"
           "                       clear-all, set ID VALUE (removed on exit)\n"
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
    std::vector<GivenOption> given;
    error = SplitArguments(std::vector<std::string>(argv, argv + argc), given, options);
    if (!error.empty()) {
        return false;
    }
    const auto help = std::find_if(given.begin(), given.end(), [](const GivenOption& option) {
        return option.Name == "--help";
    });
    if (help != given.end()) {
        options.Help = true;
        return true;
    }
    error = ReadGivenOptions(given, options);
    if (error.empty() && !options.LinkPath.empty() && !options.PortPath.empty()) {
        error = "--link makes a link to the pseudo-terminal; it cannot go with --port";
    }
    if (error.empty() && !options.ListenAddress.empty() &&
        (!options.LinkPath.empty() || !options.PortPath.empty())) {
        error = "--listen serves a TCP port; it cannot go with --port or --link";
    }
    return error.empty();
}

} // namespace vx30::sim
