#pragma once

#include "tool/CommandLine.h"
#include "web/WebServer.h"

#include <optional>
#include <string>
#include <vector>

namespace vx30::gateway {

// The page's options, which gateway and dashboard share: --http ADDR:PORT
// (the page is off without it), --http-cert and --http-key for TLS,
// --http-password-file for HTTP Basic (over TLS only).
std::vector<tool::OptionRule> WebOptionRules();

// "127.0.0.1:8080", "[::1]:8080", "0.0.0.0:80", or a port alone, which
// stays on the loopback address ("8080"). Port 0 takes any free port.
bool ParseHttpAddress(const std::string& text, std::string& address, uint16_t& port,
                      std::string& error);

struct WebOptionsRead {
    bool Ok = true;
    std::optional<web::WebServerOptions> Options; // none: no --http
    std::string Error;                            // a usage error, for a person
    bool Unreadable = false;                      // Error is a file that cannot be read
    std::string Warning;                          // a password file others can read
};

WebOptionsRead ReadWebOptions(const tool::ParsedArguments& arguments);

// How the page is reached, for the start-up line: "http://127.0.0.1:8080/".
std::string WebAddressText(const web::WebServerOptions& options, uint16_t boundPort);

} // namespace vx30::gateway
