#include "gateway/WebOptions.h"

#include "tool/OptionValues.h"

namespace vx30::gateway {

using namespace tool;

namespace {

constexpr const char* LoopbackAddress = "127.0.0.1";

} // namespace

std::vector<OptionRule> WebOptionRules() {
    return {{"--http", true},
            {"--http-cert", true},
            {"--http-key", true},
            {"--http-password-file", true}};
}

bool ParseHttpAddress(const std::string& text, std::string& address, uint16_t& port,
                      std::string& error) {
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            error = "--http takes [IPV6]:PORT with the port (got \"" + text + "\")";
            return false;
        }
        address = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
        if (text.find(':') != colon) {
            error = "--http: an IPv6 address goes in brackets, [::1]:8080 (got \"" + text + "\")";
            return false;
        }
        address = text.substr(0, colon);
        portText = text.substr(colon + 1);
    } else {
        address = LoopbackAddress;
        portText = text;
    }
    int64_t number = 0;
    if (address.empty() || !ParseWholeNumber(portText, 0, 65535, number)) {
        error = "--http takes ADDRESS:PORT, such as 127.0.0.1:8080 (got \"" + text + "\")";
        return false;
    }
    port = static_cast<uint16_t>(number);
    return true;
}

WebOptionsRead ReadWebOptions(const ParsedArguments& arguments) {
    WebOptionsRead read;
    const auto http = arguments.Value("--http");
    const auto cert = arguments.Value("--http-cert");
    const auto key = arguments.Value("--http-key");
    const auto passwords = arguments.Value("--http-password-file");
    if (!http) {
        if (cert || key || passwords) {
            read.Ok = false;
            read.Error =
                "--http-cert, --http-key and --http-password-file need --http ADDRESS:PORT";
        }
        return read;
    }
    web::WebServerOptions options;
    if (!ParseHttpAddress(*http, options.Address, options.Port, read.Error)) {
        read.Ok = false;
        return read;
    }
    if (cert.has_value() != key.has_value()) {
        read.Ok = false;
        read.Error = "--http-cert and --http-key go together";
        return read;
    }
    if (cert) {
        options.CertificateFile = *cert;
        options.KeyFile = *key;
    }
    if (passwords) {
        // A password sent in the clear is as good as none.
        if (!cert) {
            read.Ok = false;
            read.Error = "--http-password-file needs TLS: --http-cert and --http-key";
            return read;
        }
        web::PasswordFileResult file = web::ReadPasswordFile(*passwords);
        if (!file.Ok) {
            read.Ok = false;
            read.Unreadable = true;
            read.Error = file.Error;
            return read;
        }
        options.Credentials = file.Credentials;
        read.Warning = file.Warning;
    }
    read.Options = std::move(options);
    return read;
}

std::string WebAddressText(const web::WebServerOptions& options, uint16_t boundPort) {
    const bool v6 = options.Address.find(':') != std::string::npos;
    return std::string(options.CertificateFile.empty() ? "http://" : "https://") +
           (v6 ? "[" + options.Address + "]" : options.Address) + ":" + std::to_string(boundPort) +
           "/";
}

} // namespace vx30::gateway
