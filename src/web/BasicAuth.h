#pragma once

#include <string>
#include <string_view>

namespace vx30::web {

// HTTP Basic credentials for the page, kept as the header value a browser
// sends ("Basic " and base64 of USER:PASSWORD), so a request is checked by
// one constant-time comparison.
struct BasicCredentials {
    std::string ExpectedHeader;
};

struct PasswordFileResult {
    bool Ok = false;
    BasicCredentials Credentials;
    std::string Error;   // why it cannot be used, for a person
    std::string Warning; // e.g. a file others can read; empty when none
};

// Reads a password file: its first line is USER:PASSWORD (a line end and
// trailing CR are not part of it). Only a regular file up to 4 KiB is read.
// A file that the group or others can read is used with a warning.
PasswordFileResult ReadPasswordFile(const std::string& path);

BasicCredentials MakeCredentials(std::string_view user, std::string_view password);

// Whether an Authorization header value carries the credentials. The time
// taken does not depend on where the values differ or on their lengths.
bool Authorized(const BasicCredentials& credentials, std::string_view authorization);

} // namespace vx30::web
